// Fuzz target for the manifest reader: the input is the text of a manifest, read as if from a
// temporary directory (made once per process) that holds a few screen files for it to name:
// a.txt, b.ans, c.bin (two lines) and long.bin (26 lines, too long for a page).
//
// Whatever the text: either errors or a presentation, never both; every message names the
// manifest and a line; a presentation's screens lie past its records at offsets that 32-bit
// ranges can hold, and, when it is small enough to build here, the file built from it holds
// its menus and items.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "authoring/manifest.h"
#include "player/records.h"
#include "testing/presentation_fixture.h"

namespace {

// Larger presentations are checked by their ranges alone, so that an input cannot make this
// target build a file of gigabytes.
constexpr std::size_t most_built_bytes = 1 << 20;

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

struct Workspace {
    testing_support::TemporaryDirectory directory;
    std::filesystem::path manifest = directory.path() / "deck.toml";

    Workspace() {
        const auto& path = directory.path();
        testing_support::write_file(path / "a.txt", bytes_of("first line\n\tsecond line\n"));
        testing_support::write_file(path / "b.ans", bytes_of("\x1b[1;31mA\x1b[0mB\r\n\x1b[5;44mC"));
        testing_support::write_file(path / "c.bin", authoring::ScreenImage(320, 'c'));
        testing_support::write_file(path / "long.bin", authoring::ScreenImage(4160, 'l'));
    }
};

// Made once per process; removed at exit, or by check before it aborts.
const Workspace& workspace() {
    static const Workspace made;
    return made;
}

void check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "manifest fuzz: %s\n", property);
    std::error_code ignored;
    std::filesystem::remove_all(workspace().directory.path(), ignored);
    std::abort();
}

// "PATH:LINE: ..."
bool names_manifest_and_line(const std::string& message, const std::string& manifest) {
    if (message.compare(0, manifest.size(), manifest) != 0 || message.size() <= manifest.size() + 1 ||
        message[manifest.size()] != ':') {
        return false;
    }
    std::size_t at = manifest.size() + 1;
    const std::size_t digits = at;
    while (at < message.size() && std::isdigit(static_cast<unsigned char>(message[at]))) ++at;
    return at > digits && message.compare(at, 2, ": ") == 0;
}

void check_built(const authoring::PresentationBuilder& presentation, std::size_t size) {
    const std::optional<std::vector<std::uint8_t>> built = presentation.build();
    check(built.has_value(), "a presentation the manifest accepted does not build");
    const std::vector<std::uint8_t>& file = *built;
    check(file.size() == size, "the built file is not as long as its records and screens");
    const auto header = player::decode_header(
        std::span(file).subspan<player::PresentationHeader::file_offset, player::PresentationHeader::stored_size>());
    check(header.menu_count == presentation.menus.size(), "the built file counts other menus");
    std::size_t at = player::PresentationHeader::file_offset + player::PresentationHeader::stored_size;
    for (const authoring::MenuSpec& menu : presentation.menus) {
        const auto record = player::decode_menu(std::span(file).subspan(at).first<player::MenuRecord::stored_size>());
        check(record.item_count == menu.items.size(), "a built menu counts other items");
        at += player::MenuRecord::stored_size + menu.items.size() * player::ItemRecord::stored_size;
    }
}

void check_presentation(const authoring::PresentationBuilder& presentation) {
    check(presentation.menus.size() <= 255, "more than 255 menus");
    const std::size_t records = presentation.records_size();
    std::size_t size = records;
    for (const authoring::MenuSpec& menu : presentation.menus) check(menu.items.size() <= 255, "more than 255 items");
    for (authoring::ScreenId id = 0; id < presentation.screen_count(); ++id) {
        const std::optional<player::ScreenRange> laid_out = presentation.range_of(id);
        check(laid_out.has_value(), "a screen the manifest accepted has no range in 32-bit offsets");
        const player::ScreenRange range = *laid_out;
        check(range.start >= 0 && static_cast<std::size_t>(range.start) >= records, "a screen inside the records");
        check(std::int64_t{range.end} - range.start == static_cast<std::int64_t>(presentation.screen(id).size()),
              "a screen's range cannot hold it in 32-bit offsets");
        size = std::max(size, static_cast<std::size_t>(range.end));
    }
    if (size <= most_built_bytes) check_built(presentation, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Workspace& work = workspace();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const authoring::ManifestBuild build = authoring::read_manifest_text(text, work.manifest);

    check(build.errors.empty() == build.presentation.has_value(), "errors and a presentation, or neither");
    const std::string manifest = work.manifest.string();
    for (const std::string& error : build.errors) {
        check(names_manifest_and_line(error, manifest), "an error that names no manifest and line");
    }
    for (const std::string& warning : build.warnings) {
        check(names_manifest_and_line(warning, manifest), "a warning that names no manifest and line");
    }
    if (build.presentation) check_presentation(*build.presentation);
    return 0;
}
