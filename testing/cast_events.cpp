#include "testing/cast_events.h"

#include <fstream>

namespace testing_support {

namespace {

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The JSON string that starts at `at` (its opening quote); false where it is not one.
bool unquote(const std::string& line, std::size_t at, std::string& text, std::size_t& end) {
    if (at >= line.size() || line[at] != '"') return false;
    for (++at; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] != '\\') {
            text += line[at];
            continue;
        }
        if (++at >= line.size()) return false;
        if (line[at] == 'u') {
            if (at + 4 >= line.size() || !is_hex(line[at + 1]) || !is_hex(line[at + 2]) || !is_hex(line[at + 3]) ||
                !is_hex(line[at + 4])) {
                return false;
            }
            const unsigned long code = std::stoul(line.substr(at + 1, 4), nullptr, 16);
            if (code > 0x7F) return false;  // the writer escapes only ASCII controls
            text += static_cast<char>(code);
            at += 4;
        } else if (line[at] == '"' || line[at] == '\\') {
            text += line[at];
        } else {
            return false;
        }
    }
    end = at;
    return at < line.size();
}

}  // namespace

Cast read_cast(const std::filesystem::path& path) {
    Cast cast;
    std::ifstream file(path);
    if (!std::getline(file, cast.header)) {
        cast.error = "no header";
        return cast;
    }
    for (std::string line; std::getline(file, line);) {
        CastEvent event;
        const std::size_t point = line.find('.');
        const std::size_t comma = line.find(", \"o\", ");
        std::size_t end = 0;
        if (line.size() < 2 || line[0] != '[' || point == std::string::npos || comma == std::string::npos ||
            comma != point + 7 || !unquote(line, comma + 7, event.output, end) || line.substr(end) != "\"]") {
            cast.error = "not an event: " + line;
            return cast;
        }
        event.at_us = std::stoull(line.substr(1, point - 1)) * 1'000'000 + std::stoull(line.substr(point + 1, 6));
        cast.events.push_back(event);
    }
    return cast;
}

std::string page_difference(const VtModel& model, const terminal::PageLooks& looks) {
    for (int row = 1; row <= model.rows(); ++row) {
        for (int column = 1; column <= model.columns(); ++column) {
            const terminal::CellLook& look =
                looks.at(static_cast<std::size_t>((row - 1) * model.columns() + column - 1));
            const VtCell& cell = model.cell(column, row);
            const std::string where = std::to_string(column) + "," + std::to_string(row) + ": ";
            if (cell.glyph != look.glyph) return where + "glyph";
            if (model.seen(cell.background) != look.background) return where + "background";
            if (!look.blank() && model.seen(cell.foreground) != look.foreground) return where + "foreground";
        }
    }
    return "";
}

}  // namespace testing_support
