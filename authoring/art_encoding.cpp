#include "authoring/art_encoding.h"

#include <algorithm>

#include "authoring/line_stand_in.h"
#include "authoring/shade_stand_in.h"
#include "authoring/text_import.h"
#include "console/cp437.h"
#include "console/utf8.h"

namespace authoring {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr char32_t no_break_space = 0xA0;
constexpr std::uint8_t end_of_file = 0x1A;
constexpr std::uint8_t bell = 0x07;

bool has_cp437_form(char32_t code_point) {
    return code_point == no_break_space || console::unicode_to_cp437(code_point).has_value();
}

// Bytes that are a glyph of their own only in code page 437.
bool cp437_only(std::uint8_t byte, std::string_view controls) {
    if (byte == 0x7F) return true;
    if (byte >= 0x20) return false;
    if (byte == '\t' || byte == '\n' || byte == '\r' || byte == 0x1B || byte == end_of_file) return false;
    return controls.find(static_cast<char>(byte)) == std::string_view::npos;
}

std::string hex_byte(std::uint8_t byte) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 15], 'h'};
}

// The first byte that says the art is not UTF-8.
struct Mismatch {
    std::size_t offset;
    std::string what;
};

}  // namespace

std::optional<std::uint8_t> character_stand_in(char32_t code_point) {
    if (const std::optional<std::uint8_t> line = line_stand_in(code_point)) return line;
    return shade_stand_in(code_point);
}

std::size_t operating_system_command_end(std::span<const std::uint8_t> art, std::size_t start) {
    for (std::size_t at = start + 2; at < art.size(); ++at) {
        if (art[at] == bell) return at + 1;
        if (art[at] == end_of_file) return 0;
        if (art[at] == 0x1B && at + 1 < art.size() && art[at + 1] == '\\') return at + 2;
    }
    return 0;
}

ArtEncoding art_encoding(std::span<const std::uint8_t> art, const std::optional<Sauce>& sauce,
                         std::string_view controls, bool escapes) {
    ArtEncoding result;
    if (sauce && !sauce->font_name.empty()) {
        if (!names_code_page_437(*sauce)) {
            result.note = "the SAUCE record names the font \"" + sauce->font_name +
                          "\"; its bytes are read as code page 437, the only character set the player has";
        }
        return result;
    }
    const bool marked =
        art.size() >= byte_order_mark.size() &&
        std::equal(byte_order_mark.begin(), byte_order_mark.end(), art.begin(),
                   [](char mark, std::uint8_t byte) { return static_cast<std::uint8_t>(mark) == byte; });
    std::size_t at = marked ? byte_order_mark.size() : 0;
    std::size_t wide_characters = 0;
    std::size_t malformed = 0;
    std::optional<Mismatch> mismatch;
    Oddity stood_in;      // lines and blocks code page 437 lacks, drawn as its nearest
    Oddity without_form;  // other characters it lacks, drawn as "?"
    while (at < art.size()) {
        const std::uint8_t byte = art[at];
        if (byte == end_of_file) break;
        if (escapes && byte == 0x1B && at + 1 < art.size() && art[at + 1] == ']') {
            // Never drawn, so what it holds says nothing.
            at = operating_system_command_end(art, at);
            if (at == 0) break;
            continue;
        }
        if (byte < 0x80) {
            if (!mismatch && cp437_only(byte, controls)) {
                mismatch = Mismatch{at, "the control code " + hex_byte(byte) + " at offset " + std::to_string(at) +
                                            " is a glyph only in code page 437"};
            }
            ++at;
            continue;
        }
        const console::Utf8Character character = console::decode_utf8(art.subspan(at));
        if (character.status != console::Utf8Character::Status::valid) {
            ++malformed;
            if (!mismatch) {
                mismatch = Mismatch{at, "the byte " + hex_byte(byte) + " at offset " + std::to_string(at) +
                                            " starts no UTF-8 character"};
            }
            ++at;
            continue;
        }
        if (!has_cp437_form(character.code_point)) {
            if (const std::optional<std::uint8_t> stand_in = character_stand_in(character.code_point)) {
                stood_in.note(described_character(character.code_point) + " as \"" + console::cp437_utf8(*stand_in) +
                              "\"");
            } else {
                without_form.note(described_character(character.code_point));
            }
        }
        ++wide_characters;
        at += character.length;
    }
    if (mismatch) {
        // Code page 437 art holds the odd well-formed pair by chance; art that holds more of
        // them than malformed bytes was meant as UTF-8, and its author would ask why not.
        if (marked || wide_characters > malformed) {
            result.note = "the art looks like UTF-8, but " + mismatch->what + "; its bytes are read as code page 437";
        }
        return result;
    }
    if (wide_characters == 0 && !marked) return result;
    // Code page 437 art read as UTF-8 by chance gives characters from all over Unicode, most of
    // which code page 437 lacks; UTF-8 art, the odd one among the many it has.
    if (without_form.count > 0 && without_form.count * 2 >= wide_characters) {
        result.note = "the art is UTF-8, but " + without_form.first +
                      " has no code page 437 form; its bytes are read as code page 437";
        return result;
    }
    result.utf8 = true;
    result.skip = marked ? byte_order_mark.size() : 0;
    if (stood_in.count == 0 && without_form.count == 0) {
        result.note = "the art is read as UTF-8 (it is valid UTF-8, every character has a code page 437 form)";
        return result;
    }
    result.note = "the art is read as UTF-8 (it is valid UTF-8)";
    if (stood_in.count > 0) {
        *result.note +=
            "; " + std::to_string(stood_in.count) +
            " box-drawing and block characters that code page 437 lacks are drawn as its nearest (the first: " +
            stood_in.first + ")";
    }
    if (without_form.count > 0) {
        *result.note +=
            "; " + std::to_string(without_form.count) +
            " other characters that code page 437 lacks are drawn as \"?\" (the first: " + without_form.first + ")";
    }
    return result;
}

}  // namespace authoring
