#include "web/screen_text.h"

#include <array>
#include <vector>

#include "console/cp437.h"
#include "console/screen_geometry.h"

namespace web {

namespace {

using console::screen_columns;
using console::screen_rows;

constexpr std::size_t most_changed_rows = 4;

struct Cell {
    std::uint8_t character;
    std::uint8_t attribute;
    bool operator==(const Cell&) const = default;
};

Cell cell_at(const console::TextPage& page, int row, int column) {
    const std::size_t at = static_cast<std::size_t>(row) * console::line_bytes + static_cast<std::size_t>(column) * 2;
    return {page[at], page[at + 1]};
}

bool is_blank(std::uint8_t character) { return character == 0x00 || character == 0x20 || character == 0xFF; }

// Row `row`'s characters from `from` up to `to` as UTF-8, without trailing blanks.
std::string row_text(const console::TextPage& page, int row, int from, int to) {
    std::string text;
    std::size_t kept = 0;
    for (int column = from; column < to; ++column) {
        const std::uint8_t character = cell_at(page, row, column).character;
        text += console::cp437_utf8(character);
        if (!is_blank(character)) kept = text.size();
    }
    text.resize(kept);
    return text;
}

bool row_changed(const console::TextPage& before, const console::TextPage& after, int row) {
    for (int column = 0; column < screen_columns; ++column) {
        if (cell_at(before, row, column) != cell_at(after, row, column)) return true;
    }
    return false;
}

}  // namespace

std::string screen_text(const console::TextPage& page) {
    std::string text;
    for (int row = 0; row < screen_rows; ++row) {
        if (row > 0) text += '\n';
        text += row_text(page, row, 0, screen_columns);
    }
    return text;
}

std::optional<std::string> selected_item(const console::TextPage& before, const console::TextPage& after) {
    std::vector<int> changed;
    std::vector<int> unchanged;
    for (int row = 0; row < screen_rows; ++row) (row_changed(before, after, row) ? changed : unchanged).push_back(row);
    if (changed.size() < 2 || changed.size() > most_changed_rows) return std::nullopt;
    int column = screen_columns;
    for (const int row : changed) {
        for (int at = 0; at < column; ++at) {
            if (cell_at(before, row, at) != cell_at(after, row, at)) column = at;
        }
    }
    const auto in_unchanged_row = [&](Cell cell) {
        for (const int row : unchanged) {
            if (cell_at(after, row, column) == cell) return true;
        }
        return false;
    };
    std::optional<int> selected;
    for (const int row : changed) {
        if (in_unchanged_row(cell_at(after, row, column))) continue;
        if (selected) return std::nullopt;
        selected = row;
    }
    if (!selected) return std::nullopt;
    const std::uint8_t attribute = cell_at(after, *selected, column).attribute;
    int end = column;
    while (end < screen_columns && cell_at(after, *selected, end).attribute == attribute) ++end;
    std::string text = row_text(after, *selected, column, end);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    return text.substr(first);
}

}  // namespace web
