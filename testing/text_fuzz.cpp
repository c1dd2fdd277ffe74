// Fuzz target for text going in and out of screens: .txt screens imported into code page 437
// cells, and the player's exports printed as UTF-8. The first byte is the attribute, the rest
// the text. Whatever the bytes: the import is whole lines of 80 cells in the attribute, no more
// than the 65535 the player scrolls (for an attribute of FFh and a text that starts with an FFh
// byte, the text is also put after 65534 empty lines), with its notes in order and counted.
// Printed as an export, a screen image and the .txt export of its characters print the same
// text, which imports again without a problem into the same characters, but for 00h and FFh,
// which print as blanks.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/text_import.h"
#include "tools/export_text.h"

namespace {

constexpr std::size_t line_bytes = 160;
constexpr std::size_t columns = 80;
constexpr std::size_t max_lines = 65535;

void check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "text fuzz: %s\n", property);
    std::abort();
}

void check_notes(const authoring::TextNotes& notes, std::size_t lines_read) {
    check(notes.first.size() == std::min(notes.count, authoring::TextNotes::most_kept),
          "the notes kept are not the first of those counted");
    for (std::size_t i = 0; i < notes.first.size(); ++i) {
        const authoring::TextNote& note = notes.first[i];
        check(note.line >= 1 && note.line <= lines_read, "a note is about a line the text does not hold");
        check(!note.text.empty() && !note.located().empty(), "an empty note");
        if (i > 0) {
            const authoring::TextNote& before = notes.first[i - 1];
            check(before.line < note.line || (before.line == note.line && before.column < note.column),
                  "the notes are not in the order of the text");
        }
    }
}

authoring::TextImport check_import(std::string_view text, std::uint8_t attribute) {
    authoring::TextImport imported = authoring::import_text(text, attribute);
    const std::vector<std::uint8_t>& image = imported.image;
    check(image.size() % line_bytes == 0, "the import is not whole lines");
    check(image.size() / line_bytes <= max_lines, "the import runs past line 65535");
    for (std::size_t at = 1; at < image.size(); at += 2) check(image[at] == attribute, "a cell not in the attribute");
    // A line for each LF, one more for a last line without one; a problem can be about the
    // line after the last the screen holds.
    std::size_t lines_read = 1;
    for (const char c : text) lines_read += c == '\n';
    check_notes(imported.problems, lines_read);
    check_notes(imported.cut_lines, lines_read);
    return imported;
}

// The characters of a screen image; 00h and FFh as the blanks they print as.
std::vector<std::uint8_t> printed_characters(std::span<const std::uint8_t> image) {
    std::vector<std::uint8_t> characters;
    for (std::size_t at = 0; at < image.size(); at += 2)
        characters.push_back(image[at] == 0x00 || image[at] == 0xFF ? ' ' : image[at]);
    return characters;
}

// The image's characters as the player's .txt export holds them: 80 a line, each full line
// ended by CR LF, the last short one by nothing.
std::vector<std::uint8_t> text_export_of(std::span<const std::uint8_t> image) {
    std::vector<std::uint8_t> text;
    for (std::size_t at = 0; at + 1 < image.size(); at += 2) {
        text.push_back(image[at]);
        if (text.size() % (columns + 2) == columns) text.insert(text.end(), {'\r', '\n'});
    }
    return text;
}

// The screen image printed, as the text export prints it and imported again.
void check_export(std::span<const std::uint8_t> image, std::uint8_t attribute) {
    const std::string printed = tools::export_as_utf8(image, tools::ExportForm::screen_image);
    const std::vector<std::uint8_t> text = text_export_of(image);
    // A last short line holding an LF byte is read as lines, as an edited file would be.
    const std::size_t last_line = text.size() / (columns + 2) * (columns + 2);
    if (image.size() % 2 == 0 &&
        std::find(text.begin() + static_cast<std::ptrdiff_t>(last_line), text.end(), '\n') == text.end()) {
        check(tools::export_as_utf8(text, tools::ExportForm::text) == printed,
              "a screen image and its text export print differently");
    }
    const authoring::TextImport again = check_import(printed, attribute);
    check(again.problems.count == 0, "printed text does not import");
    check(again.cut_lines.count == 0, "printed text is cut");
    std::vector<std::uint8_t> expected = printed_characters(image.first(image.size() / line_bytes * line_bytes));
    if (image.size() % line_bytes != 0) {
        // The last, short line, padded with blanks.
        const std::vector<std::uint8_t> rest =
            printed_characters(image.subspan(image.size() / line_bytes * line_bytes));
        expected.insert(expected.end(), rest.begin(), rest.end());
        expected.resize((expected.size() + columns - 1) / columns * columns, ' ');
    }
    check(printed_characters(again.image) == expected, "printed text imports as other characters");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t attribute = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const authoring::TextImport imported = check_import(text, attribute);
    if (attribute == 0xFF && text.starts_with('\xFF')) {
        // The text after 65534 empty lines: its first line is the screen's last. A screen that
        // long takes most of a second to make in a sanitized build, so only a few inputs ask, and
        // no seed does: the replay would make it from every mutation of that seed.
        const std::size_t own_lines = imported.image.size() / line_bytes;
        const authoring::TextImport deep =
            check_import(std::string(max_lines - 1, '\n') + std::string(text), attribute);
        check(deep.image.size() / line_bytes == std::min(max_lines, max_lines - 1 + own_lines),
              "the text after 65534 lines is not cut at line 65535");
        const authoring::TextNotes& problems = deep.problems;
        check(own_lines <= 1 || (problems.count > 0 && (problems.first.size() == authoring::TextNotes::most_kept ||
                                                        problems.first.back().line == max_lines + 1)),
              "the text that runs past line 65535 is not a problem there");
        return 0;
    }

    check_export(imported.image, attribute);
    // The bytes themselves as either export.
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    check_export(bytes, attribute);
    check_import(tools::export_as_utf8(bytes, tools::ExportForm::text), attribute);
    return 0;
}
