/*
 * Writes the web player as separate files into a directory, and makes the script text that hands
 * it a presentation. write_web_player reads the built script and program, fills the font into the
 * script through fill_marks, and writes the script, the program and a script that carries the
 * program as base64. Reading and filling come before anything is written, so a missing build file
 * or mark leaves the directory untouched.
 */
#include "tools/web_player.h"

#include <algorithm>
#include <vector>

#include "console/utf8.h"
#include "raster/font_file.h"
#include "raster/psf_font.h"
#include "tools/base64.h"
#include "tools/input_limits.h"
#include "tools/web_page.h"
#include "tools/whole_file.h"

namespace tools {

namespace {

// The web build's script, whose font mark write_web_player fills, and its program.
constexpr std::string_view built_script = "textdeck-player.js";
constexpr std::string_view built_program = "textdeck.wasm";

// One UTF-16 code unit, as \uXXXX.
void append_unicode_escape(std::string& text, char16_t unit) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    text += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) text += digits[(unit >> shift) & 0xF];
}

// A JavaScript string literal of the UTF-8 text, in ASCII; bytes that are not UTF-8 stand as
// U+FFFD.
std::string javascript_string(std::string_view text) {
    std::string literal = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const console::Utf8Character character = console::decode_utf8(text.substr(at));
        const bool valid = character.status == console::Utf8Character::Status::valid;
        const char32_t code = valid ? character.code_point : U'\uFFFD';
        // An invalid sequence still advances by at least one byte and never past the end of the
        // text.
        at += valid ? character.length : std::clamp<std::size_t>(character.length, 1, text.size() - at);
        // The angle brackets are escaped too, so that a name holding "</script>" cannot end a
        // script element the literal stands in.
        if (code >= 0x20 && code < 0x7F && code != '"' && code != '\\' && code != '<' && code != '>') {
            literal += static_cast<char>(code);
        } else if (code > 0xFFFF) {
            append_unicode_escape(literal, static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            append_unicode_escape(literal, static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            append_unicode_escape(literal, static_cast<char16_t>(code));
        }
    }
    return literal + "\"";
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

posix::Result<std::vector<std::uint8_t>> read_built(std::string_view name) {
    const std::filesystem::path path = web_build_file(name);
    std::error_code missing;
    // Checked before reading so that the problem can say how to get the file; a failed check
    // counts as a missing file.
    if (!std::filesystem::exists(path, missing)) {
        return posix::Problem{"there is no " + path.string() +
                              ": textdeck was built without Emscripten, which makes it; install it (Debian: "
                              "apt-get install emscripten) and build textdeck again"};
    }
    return read_file_whole(path, page_template_limit);
}

}  // namespace

posix::Result<void> write_web_player(const std::filesystem::path& directory) {
    const posix::Result<raster::Font> font = raster::read_font_file(raster::default_font_path);
    if (!font) return posix::Problem{font.problem()};
    return write_web_player(directory, font.value());
}

posix::Result<void> write_web_player(const std::filesystem::path& directory, const raster::Font& font) {
    const posix::Result<std::vector<std::uint8_t>> script = read_built(built_script);
    if (!script) return posix::Problem{script.problem()};
    const posix::Result<std::vector<std::uint8_t>> program = read_built(built_program);
    if (!program) return posix::Problem{program.problem()};
    const TemplateMark font_mark[] = {{"@@TEXTDECK_FONT@@", base64(raster::write_psf1(font))}};
    const posix::Result<std::string> filled = fill_marks(
        std::string_view(reinterpret_cast<const char*>(script.value().data()), script.value().size()), font_mark);
    if (!filled) return posix::Problem{web_build_file(built_script).string() + ": " + filled.problem()};

    std::error_code error;
    // A directory that already exists is no error here.
    std::filesystem::create_directories(directory, error);
    if (error) return posix::Problem{"cannot make the directory " + directory.string() + ": " + error.message()};
    const std::filesystem::path inputs[] = {web_build_file(built_script), web_build_file(built_program)};
    // Each entry goes to the file name at the same index in web_player_files. The assertion below
    // compares only the counts, so a reordering on either side must be made on both.
    const std::vector<std::uint8_t> contents[] = {
        bytes_of(filled.value()),
        program.value(),
        bytes_of("textdeck.supplyProgram(\"" + base64(program.value()) + "\");\n"),
    };
    static_assert(std::size(contents) == web_player_files.size());
    // The first failed write ends the loop, and the files written before it stay.
    for (std::size_t n = 0; n < web_player_files.size(); ++n) {
        if (const posix::Result<void> written =
                write_file_whole(directory / web_player_files[n], contents[n], 0644, inputs);
            !written) {
            return written;
        }
    }
    return {};
}

// The name needs escaping, but base64 holds no quote or backslash and goes in as it is: "A.DAT"
// with the bytes 1, 2, 3 gives textdeck.supply("A.DAT", "AQID"); and a line end.
std::string presentation_script(std::string_view name, std::span<const std::uint8_t> bytes) {
    return "textdeck.supply(" + javascript_string(name) + ", \"" + base64(bytes) + "\");\n";
}

}  // namespace tools
