// Fuzz target for the ANSI art reader and every other art reader, whose images must be as
// whole as the ANSI reader's (a .bin without a SAUCE record is taken byte for byte, so it alone
// may end inside a line). Whatever the bytes: the image is whole lines of 160 bytes,
// no more than the 65535 the player can scroll, and its line count says how many; warnings are
// sentences, never empty; the SAUCE record is the one read_sauce finds. The iCE-colour switch
// changes nothing but backgrounds (attribute bit 7 of erased cells, and the background a colour
// beyond the 16 comes nearest to, with how many such colours are approximated): set the other
// way round, the same art gives the same lines, characters, foregrounds and other warnings.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "authoring/ansi_art.h"
#include "authoring/art_formats.h"

namespace {

constexpr std::size_t line_bytes = 160;
constexpr std::size_t max_lines = 65535;

void check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "ANSI art fuzz: %s\n", property);
    std::abort();
}

void check_import(const authoring::ArtImport& art, std::span<const std::uint8_t> file) {
    check(art.image.size() % line_bytes == 0, "the image is not whole lines");
    check(art.lines == art.image.size() / line_bytes, "the line count is not the image's");
    check(art.lines <= max_lines, "the image runs past line 65535");
    for (const std::string& warning : art.warnings) check(!warning.empty(), "an empty warning");
    const auto sauce = authoring::read_sauce(file);
    check(art.sauce.has_value() == sauce.has_value(), "the SAUCE record is not read_sauce's");
    if (sauce)
        check(art.sauce->data_size == sauce->data_size && sauce->data_size <= file.size(),
              "the art's size is not read_sauce's");
}

// The art's SAUCE record, which must be the one read_sauce finds.
bool sauce_of(const authoring::ArtImport& art, std::span<const std::uint8_t> file) {
    check(art.sauce.has_value() == authoring::read_sauce(file).has_value(), "the SAUCE record is not read_sauce's");
    return art.sauce.has_value();
}

// The warnings but the one that counts colours approximated.
std::vector<std::string> other_warnings(const authoring::ArtImport& art) {
    std::vector<std::string> others;
    for (const std::string& warning : art.warnings) {
        if (warning.find("colours are not among the PC's 16") == std::string::npos) others.push_back(warning);
    }
    return others;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const authoring::ArtImport art = authoring::import_ansi(file);
    check_import(art, file);

    const authoring::ArtImport switched = authoring::import_ansi(file, !art.ice_colours);
    check_import(switched, file);
    check(switched.ice_colours != art.ice_colours, "the iCE-colour override is not taken");
    check(switched.lines == art.lines && other_warnings(switched) == other_warnings(art),
          "the iCE-colour switch changes the lines or the warnings");
    // Through pointers: an image may be 10 MB, and the fuzzer build instruments every call.
    const std::uint8_t* const cells = art.image.data();
    const std::uint8_t* const switched_cells = switched.image.data();
    unsigned differing = 0;
    for (std::size_t at = 0; at < art.image.size(); at += 2) {
        differing |= (cells[at] ^ switched_cells[at]) | ((cells[at + 1] ^ switched_cells[at + 1]) & 0x0F);
    }
    check(differing == 0, "the iCE-colour switch changes more than backgrounds");

    // A .bin without a SAUCE record is the screen image itself, byte for byte.
    const authoring::ArtImport binary = authoring::import_art(authoring::ArtFormat::bin, file).value();
    if (sauce_of(binary, file)) {
        check(binary.image.size() == binary.lines * line_bytes, "the binary reader's image is not whole lines");
        check(binary.lines <= max_lines, "the binary reader's image runs past line 65535");
    } else {
        check(std::equal(binary.image.begin(), binary.image.end(), file.begin(), file.end()),
              "a .bin without SAUCE is not taken byte for byte");
        check(binary.lines == file.size() / line_bytes, "a .bin's line count is not its whole lines");
    }

    using authoring::ArtFormat;
    for (const ArtFormat format : {ArtFormat::asc, ArtFormat::pcb, ArtFormat::avt, ArtFormat::tnd, ArtFormat::xb,
                                   ArtFormat::adf, ArtFormat::idf}) {
        const posix::Result<authoring::ArtImport> imported = authoring::import_art(format, file);
        if (!imported) {
            check(!imported.problem().empty(), "an art reader refuses a file without saying why");
            continue;
        }
        const authoring::ArtImport& other = imported.value();
        check(other.image.size() == other.lines * line_bytes, "an art reader's image is not whole lines");
        check(other.lines <= max_lines, "an art reader's image runs past line 65535");
        static_cast<void>(sauce_of(other, file));
        for (const std::string& warning : other.warnings) check(!warning.empty(), "an art reader's empty warning");
    }
    return 0;
}
