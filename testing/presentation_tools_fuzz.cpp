// Fuzz target for what textdeck-make reads presentation files with: inspect and unpack, with
// build after it. Whatever the bytes: inspect lists the file and counts one "warning: " line
// for each warning it returns; a file unpack takes comes back from its manifest and screen
// files, built again, with the same records byte for byte and every byte a range reads inside
// the file at its place; a file it refuses ends inside its records, as the record walk says.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/manifest.h"
#include "testing/temporary_directory.h"
#include "tools/inspect.h"
#include "tools/record_walk.h"
#include "tools/unpack.h"

namespace {

using player::ScreenRange;

void check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "presentation tools fuzz: %s\n", property);
    std::abort();
}

void check_inspect(std::span<const std::uint8_t> file) {
    std::ostringstream listing;
    const int warnings = tools::inspect_presentation(file, listing);
    check(warnings >= 0, "inspect counts fewer than no warnings");
    std::istringstream lines(listing.str());
    int warning_lines = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t text = line.find_first_not_of(' ');
        warning_lines += text != std::string::npos && line.compare(text, 9, "warning: ") == 0;
    }
    check(warning_lines == warnings, "inspect's warning lines are not the warnings it counts");
}

// The ranges whose bytes the player reads, as unpack keeps them.
std::vector<ScreenRange> read_ranges(const tools::RecordWalk& walk) {
    std::vector<ScreenRange> ranges = {walk.header.frame.frame_screen, walk.header.intro_item.screen,
                                       walk.header.exit_item.screen};
    for (const tools::WalkedMenu& menu : walk.menus) {
        ranges.push_back(menu.record.background);
        for (const player::ItemRecord& item : menu.items) {
            if (item.action != player::ItemAction::open_menu) ranges.push_back(item.screen);
        }
    }
    return ranges;
}

bool same_bytes(std::span<const std::uint8_t> file, std::span<const std::uint8_t> rebuilt, std::size_t start,
                std::size_t end) {
    if (end <= start) return true;
    return end <= rebuilt.size() && std::equal(file.begin() + static_cast<std::ptrdiff_t>(start),
                                               file.begin() + static_cast<std::ptrdiff_t>(end),
                                               rebuilt.begin() + static_cast<std::ptrdiff_t>(start));
}

void check_unpack(std::span<const std::uint8_t> file) {
    const tools::RecordWalk walk = tools::walk_records(file);
    const posix::Result<tools::Unpacked> unpacked = tools::unpack_presentation(file);
    check(unpacked.ok() == !walk.cut.has_value(), "unpack takes a file the walk finds cut, or refuses a whole one");
    if (!unpacked) {
        check(!unpacked.problem().empty(), "unpack refuses without saying why");
        return;
    }
    const testing_support::TemporaryDirectory directory;
    for (const tools::UnpackedScreen& screen : unpacked.value().screens) {
        std::ofstream out(directory.path() / screen.file_name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(screen.bytes.data()),
                  static_cast<std::streamsize>(screen.bytes.size()));
        check(out.good(), "a screen file cannot be written");
    }
    const authoring::ManifestBuild build =
        authoring::read_manifest_text(unpacked.value().manifest, directory.path() / "presentation.toml");
    if (!build.errors.empty()) {
        std::fprintf(stderr, "%s\n%s\n", build.errors.front().c_str(), unpacked.value().manifest.c_str());
        check(false, "the unpacked manifest does not build");
    }
    const std::optional<std::vector<std::uint8_t>> rebuilt = build.presentation->build();
    check(rebuilt.has_value(), "the unpacked presentation does not build");
    check(same_bytes(file, *rebuilt, 0, walk.records_end), "the rebuilt records are not the file's");
    for (const ScreenRange& range : read_ranges(walk)) {
        const auto start = static_cast<std::size_t>(std::max<std::int64_t>(range.start, 0));
        const auto end = static_cast<std::size_t>(std::clamp<std::int64_t>(range.end, 0, std::int64_t(file.size())));
        check(same_bytes(file, *rebuilt, start, end), "a range's bytes in the rebuilt file are not the file's");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    check_inspect(file);
    check_unpack(file);
    return 0;
}
