#include "testing/render_bound.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "console/utf8.h"

namespace testing_support {

namespace {

using terminal::CellLook;
using terminal::ColourMode;
using terminal::default_colour;
using terminal::PageLooks;
using terminal::TerminalColour;

constexpr int columns = console::screen_columns;
constexpr int rows = console::screen_rows;
constexpr std::size_t sync_brackets = 16;  // CSI ? 2026 h and l
constexpr std::size_t first_frame_clear = 22;
constexpr std::size_t cursor_mode = 6;  // CSI ? 25 h or l

std::size_t digits(unsigned value) {
    std::size_t count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

std::size_t digits(int value) { return digits(static_cast<unsigned>(value)); }

// CSI n <final>, a count of 1 left out.
std::size_t counted(int count) { return 3 + (count == 1 ? 0 : digits(count)); }

std::size_t absolute_move(int column, int row) {
    if (column == 1 && row == 1) return 3;
    return 3 + digits(row) + (column == 1 ? 0 : 1 + digits(column));
}

std::size_t colour_parameter(TerminalColour colour, bool background, ColourMode mode) {
    if (colour == default_colour) return 2;
    switch (mode) {
    case ColourMode::true_colour:
        return 7 + digits((colour >> 16) & 0xFFU) + digits((colour >> 8) & 0xFFU) + digits(colour & 0xFFU);
    case ColourMode::xterm_256:
        return 5 + digits(colour);
    case ColourMode::ansi_16:
    case ColourMode::terminal_palette:
        return background && colour >= 8 ? 3 : 2;
    }
    return 0;
}

// In the terminal's palette, an OSC 4 ; n ; rgb:RR/GG/BB ST for each entry that changes (every
// one on a first frame).
std::size_t palette_cost(const terminal::DisplayState* before, const terminal::DisplayState& after, ColourMode mode) {
    if (mode != ColourMode::terminal_palette) return 0;
    std::size_t cost = 0;
    for (int index = 0; index < 16; ++index) {
        const int colour = terminal::ansi_of_text_colour(index);
        const terminal::Rgb now = terminal::text_colour_rgb(after.dac, colour);
        if (before != nullptr && terminal::text_colour_rgb(before->dac, colour) == now) continue;
        cost += 19 + digits(index);
    }
    return cost;
}

struct Pen {
    TerminalColour foreground;
    TerminalColour background;
    int column;  // 0: not known
    int row;
    int erase_column = 0;  // after an erase, the cursor may stand at its start instead
};

std::size_t move_cost_from(const Pen& pen, int column, int row) {
    const std::size_t absolute = absolute_move(column, row);
    if (pen.row == 0) return absolute;
    if (pen.row == row && pen.column == column) return 0;
    const int down = row - pen.row;
    const std::size_t vertical = down > 0   ? std::min<std::size_t>(static_cast<std::size_t>(down), counted(down))
                                 : down < 0 ? counted(-down)
                                            : 0;
    std::size_t horizontal = column == 1 ? 1 : counted(column);
    if (pen.column != 0) {
        const int right = column - pen.column;
        if (right == 0) horizontal = 0;
        if (right > 0)
            horizontal =
                std::min(horizontal, down == 0 ? std::min<std::size_t>(counted(right), right) : counted(right));
        if (right < 0) horizontal = std::min<std::size_t>(horizontal, std::min<std::size_t>(counted(-right), -right));
    }
    return std::min(absolute, vertical + horizontal);
}

std::size_t move_cost(const Pen& pen, int column, int row) {
    std::size_t cost = move_cost_from(pen, column, row);
    if (pen.erase_column != 0) {
        Pen at_start = pen;
        at_start.column = pen.erase_column;
        cost = std::min(cost, move_cost_from(at_start, column, row));
    }
    return cost;
}

struct Pass {
    std::size_t bytes = 0;
    Pen end{};
};

Pass cells_cost(const PageLooks& shown, const PageLooks& wanted, ColourMode mode, Pen pen, bool erase) {
    Pass pass;
    for (std::size_t index = 0; index < wanted.size(); ++index) {
        if (shown[index] == wanted[index]) continue;
        const int column = static_cast<int>(index % columns) + 1;
        const int row = static_cast<int>(index / columns) + 1;
        const CellLook& look = wanted[index];
        pass.bytes += move_cost(pen, column, row);
        const bool foreground = !look.blank() && pen.foreground != look.foreground;
        const bool background = pen.background != look.background;
        if (foreground || background) {
            pass.bytes += 3 + (foreground && background ? 1 : 0);
            if (foreground) pass.bytes += colour_parameter(look.foreground, false, mode);
            if (background) pass.bytes += colour_parameter(look.background, true, mode);
        }
        if (foreground) pen.foreground = look.foreground;
        pen.background = look.background;
        int run = 1;
        if (look.blank()) {
            // Up to the last changed blank of the stretch of blanks in this background.
            for (int extent = 1; column + extent <= columns && wanted[index + static_cast<std::size_t>(extent)] == look;
                 ++extent) {
                if (shown[index + static_cast<std::size_t>(extent)] != look) run = extent + 1;
            }
            pass.bytes += erase ? std::min<std::size_t>(static_cast<std::size_t>(run), counted(run))
                                : static_cast<std::size_t>(run);
        } else {
            std::string glyph;
            console::append_utf8(glyph, look.glyph);
            pass.bytes += glyph.size();
        }
        index += static_cast<std::size_t>(run - 1);
        pen.column = column + run <= columns ? column + run : 0;
        pen.row = row;
        pen.erase_column = look.blank() && erase ? column : 0;
    }
    pass.end = pen;
    return pass;
}

bool same_row(const PageLooks& a, int row_a, const PageLooks& b, int row_b) {
    const auto first_a = a.begin() + (row_a - 1) * columns;
    return std::equal(first_a, first_a + columns, b.begin() + (row_b - 1) * columns);
}

PageLooks shifted(const PageLooks& shown, int top, int bottom, int distance) {
    PageLooks result = shown;
    for (int row = top; row <= bottom; ++row) {
        const int source = row + distance;
        for (int column = 0; column < columns; ++column) {
            result[static_cast<std::size_t>((row - 1) * columns + column)] =
                source >= top && source <= bottom ? shown[static_cast<std::size_t>((source - 1) * columns + column)]
                                                  : CellLook{};
        }
    }
    return result;
}

}  // namespace

std::size_t frame_byte_bound(const terminal::DisplayState* before, const terminal::DisplayState& after, ColourMode mode,
                             const terminal::TerminalState& start) {
    const PageLooks wanted = terminal::page_looks(after, mode);
    const bool fresh = before == nullptr;
    const PageLooks shown = fresh ? PageLooks{} : terminal::page_looks(*before, mode);
    const Pen pen = fresh ? Pen{default_colour, default_colour, 1, 1}
                          : Pen{start.foreground, start.background, start.cursor_column, start.cursor_row};
    const bool erase = start.background_colour_erase;

    Pass best = cells_cost(shown, wanted, mode, pen, erase);
    std::array<std::array<bool, rows + 1>, rows + 1> equal{};
    for (int row = 1; row <= rows; ++row) {
        for (int source = 1; source <= rows; ++source) equal[row][source] = same_row(wanted, row, shown, source);
    }
    for (int top = 1; top < rows; ++top) {
        for (int bottom = top + 1; bottom <= rows; ++bottom) {
            for (int distance = -(bottom - top); distance <= bottom - top; ++distance) {
                if (distance == 0) continue;
                bool gains = false;
                for (int row = top; row <= bottom && !gains; ++row) {
                    const int source = row + distance;
                    gains = source >= top && source <= bottom && equal[row][source] && !equal[row][row];
                }
                if (!gains) continue;
                // SGR 0 (taken to keep the foreground), the region, the line operation, the reset.
                const std::size_t scroll = (pen.background == default_colour ? 0 : 3) + 4 + digits(top) +
                                           digits(bottom) + counted(std::abs(distance)) + 3;
                if (scroll >= best.bytes) continue;
                Pass pass = cells_cost(shifted(shown, top, bottom, distance), wanted, mode,
                                       Pen{pen.foreground, default_colour, 1, 1}, erase);
                pass.bytes += scroll;
                if (pass.bytes < best.bytes) best = pass;
            }
        }
    }

    const bool drew = best.bytes > 0;
    const bool was_visible = !fresh && start.cursor_visible;
    std::size_t cursor = 0;
    if (after.cursor_visible) {
        cursor += move_cost(best.end, after.cursor_column, after.cursor_row);
        if (!was_visible || drew) cursor += cursor_mode;
        if (was_visible && drew) cursor += cursor_mode;
    } else if (was_visible) {
        cursor += cursor_mode;
    }
    const std::size_t palette = palette_cost(before, after, mode);
    if (!fresh && !drew && cursor == 0 && palette == 0) return 0;
    return sync_brackets + palette + (fresh ? first_frame_clear : 0) + best.bytes + cursor;
}

}  // namespace testing_support
