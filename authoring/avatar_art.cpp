#include "authoring/avatar_art.h"

#include <string>

#include "authoring/ansi_art.h"

namespace authoring {

namespace {

constexpr std::uint8_t clear_screen = 0x0C;  // ^L
constexpr std::uint8_t repeat = 0x19;        // ^Y
constexpr std::uint8_t command = 0x16;       // ^V
constexpr std::uint8_t cleared_attribute = 3;

// The bytes a ^V command takes, itself included, before any pattern it repeats.
std::size_t command_size(std::uint8_t code) {
    switch (code) {
    case 0x01:
        return 3;
    case 0x08:
        return 4;
    case 0x0A:
    case 0x0B:
        return 7;
    case 0x0C:
        return 5;
    case 0x0D:
        return 6;
    case 0x19:
        return 3;
    default:
        return 2;
    }
}

std::string control_name(std::uint8_t code) { return std::string("^") + static_cast<char>('@' + (code & 0x1F)); }

}  // namespace

ArtImport import_avatar(std::span<const std::uint8_t> file, std::optional<bool> ice_colours_override, ArtWidth kept) {
    Oddity skipped;
    CharacterArt format;
    format.controls = "\x0C\x16\x19";
    format.codes = [&](std::span<const std::uint8_t> rest, ArtPainter& painter) -> std::size_t {
        const std::uint8_t byte = rest[0];
        if (byte == clear_screen) {
            painter.erase_display(2);
            painter.pen.set_attribute(cleared_attribute);
            return 1;
        }
        if (byte == repeat) {
            if (rest.size() < 3) return rest.size();
            if (painter.may_repeat(rest[2])) {
                for (unsigned count = 0; count < rest[2]; ++count) painter.put(rest[1]);
            }
            return 3;
        }
        if (byte != command) return 0;
        if (rest.size() < 2) return rest.size();
        const std::uint8_t code = rest[1];
        std::size_t size = command_size(code);
        if (code == 0x19 && rest.size() >= 3) size += rest[2] + 1U;  // the pattern and its count
        if (rest.size() < size) return rest.size();
        const std::size_t row = painter.row();
        const std::size_t column = painter.column();
        switch (code) {
        case 0x01:
            painter.pen.set_attribute(rest[2]);
            break;
        case 0x02:
            painter.pen.blink = true;
            break;
        case 0x03:
            if (row > 0) painter.move_to(row - 1, column);
            break;
        case 0x04:
            painter.move_to(row + 1, column);
            break;
        case 0x05:
            if (column > 0) painter.move_to(row, column - 1);
            break;
        case 0x06:
            painter.move_to(row, column + 1);
            break;
        case 0x07:
            painter.erase_line(0);
            break;
        case 0x08:
            painter.move_to(rest[2] > 0 ? rest[2] - 1U : 0, rest[3] > 0 ? rest[3] - 1U : 0);
            break;
        case 0x0C:
            painter.pen.set_attribute(rest[2]);
            if (painter.may_repeat(std::size_t{rest[3]} * rest[4])) painter.fill(rest[3], rest[4], ' ', rest[2]);
            break;
        case 0x0D:
            painter.pen.set_attribute(rest[2]);
            if (painter.may_repeat(std::size_t{rest[4]} * rest[5])) painter.fill(rest[4], rest[5], rest[3], rest[2]);
            break;
        case 0x19: {
            const std::span<const std::uint8_t> pattern = rest.subspan(3, rest[2]);
            if (!painter.may_repeat(pattern.size() * rest[size - 1])) break;
            for (unsigned count = 0; count < rest[size - 1]; ++count) {
                for (const std::uint8_t character : pattern) painter.put(character);
            }
            break;
        }
        default:
            skipped.note("^V" + control_name(code));
            break;
        }
        return size;
    };
    ArtImport result = import_character_art(file, format, ice_colours_override, kept);
    if (skipped.count > 0) {
        result.warnings.push_back(std::to_string(skipped.count) +
                                  " Avatar commands that move what is drawn are skipped (the first: " + skipped.first +
                                  ")");
    }
    return result;
}

}  // namespace authoring
