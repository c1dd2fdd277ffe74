#include "authoring/pcboard_art.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "authoring/ansi_art.h"

namespace authoring {

namespace {

// Session macros: they pause, beep or page, and change nothing on a still picture.
constexpr std::array<std::string_view, 11> session_macros = {"BEEP", "MORE", "PAUSE",    "WAIT",   "POFF", "PON",
                                                             "QOFF", "QON",  "AUTOMORE", "HANGUP", "DELAY"};
constexpr std::size_t longest_macro = 24;

int hex_digit(std::uint8_t byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    return -1;
}

bool macro_character(std::uint8_t byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == ':' || byte == '#' || byte == '-';
}

// The name between "@" and the closing "@" at the start of `rest`, when it is one.
std::optional<std::string> macro_at(std::span<const std::uint8_t> rest) {
    std::string name;
    for (std::size_t at = 1; at < rest.size() && at <= longest_macro + 1; ++at) {
        if (rest[at] == '@') {
            if (name.empty()) return std::nullopt;
            return name;
        }
        if (!macro_character(rest[at])) return std::nullopt;
        name.push_back(static_cast<char>(rest[at]));
    }
    return std::nullopt;
}

}  // namespace

ArtImport import_pcboard(std::span<const std::uint8_t> file, std::optional<bool> ice_colours_override, ArtWidth kept) {
    Oddity unknown_macros;
    CharacterArt format;
    format.codes = [&](std::span<const std::uint8_t> rest, ArtPainter& painter) -> std::size_t {
        if (rest[0] != '@') return 0;
        if (rest.size() >= 4 && rest[1] == 'X' && hex_digit(rest[2]) >= 0 && hex_digit(rest[3]) >= 0) {
            painter.pen.set_attribute(static_cast<std::uint8_t>(hex_digit(rest[2]) * 16 + hex_digit(rest[3])));
            return 4;
        }
        const std::optional<std::string> macro = macro_at(rest);
        if (!macro) return 0;
        const std::size_t taken = macro->size() + 2;
        if (*macro == "CLS") {
            painter.erase_display(2);
            return taken;
        }
        if (*macro == "CLREOL") {
            painter.erase_line(0);
            return taken;
        }
        const std::string name = macro->substr(0, macro->find(':'));
        if (name == "POS" && macro->size() > 4) {
            std::size_t column = 0;
            for (const char digit : macro->substr(4)) {
                if (digit < '0' || digit > '9') return 0;
                column = std::min<std::size_t>(column * 10 + static_cast<std::size_t>(digit - '0'), 65535);
            }
            const std::size_t target = std::min(column, painter.width());
            if (painter.column() + 1 < target && painter.may_repeat(target - painter.column() - 1)) {
                while (painter.column() + 1 < target) painter.put(' ');
            }
            return taken;
        }
        for (const std::string_view session : session_macros) {
            if (name == session) return taken;
        }
        unknown_macros.note("@" + *macro + "@");
        return 0;
    };
    ArtImport result = import_character_art(file, format, ice_colours_override, kept);
    if (unknown_macros.count > 0) {
        result.warnings.push_back(std::to_string(unknown_macros.count) +
                                  " PCBoard macros stand for what the board fills in and are drawn as written (the "
                                  "first: " +
                                  unknown_macros.first + ")");
    }
    return result;
}

}  // namespace authoring
