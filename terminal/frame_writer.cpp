#include "terminal/frame_writer.h"

#include <algorithm>
#include <cstdlib>

#include "console/utf8.h"

namespace terminal {

namespace {

constexpr int columns = console::screen_columns;
// Writing unchanged cells again beats a cursor move only over a few cells.
constexpr int longest_rewrite = 4;

std::size_t cell_index(int column, int row) { return static_cast<std::size_t>((row - 1) * columns + column - 1); }

// CSI n <final>, with a count of 1 left out.
void append_counted(std::string& out, int count, char final_byte) {
    out += "\x1b[";
    if (count != 1) append_number(out, static_cast<unsigned>(count));
    out.push_back(final_byte);
}

// One SGR parameter group for a foreground (or, with background set, a background) colour.
void append_colour_parameters(std::string& out, TerminalColour colour, bool background, ColourMode mode) {
    if (colour == default_colour) {
        out += background ? "49" : "39";
        return;
    }
    switch (mode) {
    case ColourMode::true_colour:
        out += background ? "48;2;" : "38;2;";
        append_number(out, (colour >> 16) & 0xFFU);
        out.push_back(';');
        append_number(out, (colour >> 8) & 0xFFU);
        out.push_back(';');
        append_number(out, colour & 0xFFU);
        break;
    case ColourMode::xterm_256:
        out += background ? "48;5;" : "38;5;";
        append_number(out, colour);
        break;
    case ColourMode::ansi_16:
    case ColourMode::terminal_palette:
        append_number(out, transcript::ansi_colour_parameter(colour, background));
        break;
    }
}

// Sets the colours a cell needs that the terminal does not have: a blank needs only its
// background.
void set_colours(TerminalState& terminal, const CellLook& look, ColourMode mode, std::string& out) {
    const bool foreground = !look.blank() && terminal.foreground != look.foreground;
    const bool background = terminal.background != look.background;
    if (!foreground && !background) return;
    out += "\x1b[";
    if (foreground) append_colour_parameters(out, look.foreground, false, mode);
    if (foreground && background) out.push_back(';');
    if (background) append_colour_parameters(out, look.background, true, mode);
    out.push_back('m');
    if (foreground) terminal.foreground = look.foreground;
    terminal.background = look.background;
}

// The cell's look comes out of the terminal's current colours.
bool colours_fit(const TerminalState& terminal, const CellLook& look) {
    return terminal.background == look.background && (look.blank() || terminal.foreground == look.foreground);
}

void append_glyph(std::string& out, const CellLook& look) {
    if (look.blank()) {
        out.push_back(' ');
    } else {
        console::append_utf8(out, look.glyph);
    }
}

void keep(std::string& best, std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
}

// The shortest bytes that take the cursor from (from_column, from_row) (0: not known) to a
// cell: absolute, or a vertical part (LF, CUD, CUU) and a horizontal one (CR, CHA, CUF, CUB,
// BS, or the unchanged cells on the way written again in the colours the terminal has).
std::string cheapest_move(const TerminalState& terminal, int from_column, int from_row, int column, int row) {
    std::string best;
    append_cursor_position(best, column, row);
    if (from_row == 0) return best;
    if (from_row == row && from_column == column) return {};

    std::string vertical;
    const int down = row - from_row;
    if (down > 0) {
        // LF moves down without scrolling: it never starts on a bottom margin, which is the
        // last page row or below (or, in a band shift, the band's bottom below the cursor).
        std::string counted;
        append_counted(counted, down, 'B');
        vertical =
            down <= static_cast<int>(counted.size()) ? std::string(static_cast<std::size_t>(down), '\n') : counted;
    } else if (down < 0) {
        append_counted(vertical, -down, 'A');
    }

    std::string horizontal;
    append_counted(horizontal, column, 'G');
    if (column == 1) horizontal = "\r";
    if (from_column != 0) {
        if (from_column == column) horizontal.clear();
        const int right = column - from_column;
        if (right > 0) {
            std::string counted;
            append_counted(counted, right, 'C');
            keep(horizontal, std::move(counted));
            if (down == 0 && right <= longest_rewrite) {
                std::string rewritten;
                bool fits = true;
                for (int at = from_column; at < column && fits; ++at) {
                    const CellLook& look = terminal.shown[cell_index(at, row)];
                    fits = colours_fit(terminal, look);
                    append_glyph(rewritten, look);
                }
                if (fits) keep(horizontal, std::move(rewritten));
            }
        } else if (right < 0) {
            std::string counted;
            append_counted(counted, -right, 'D');
            keep(horizontal, std::move(counted));
            keep(horizontal, std::string(static_cast<std::size_t>(-right), '\b'));
        }
    }
    // CR first, as lines are ended.
    keep(best, horizontal == "\r" ? horizontal + vertical : vertical + horizontal);
    return best;
}

void write_cell(TerminalState& terminal, int column, int row, const CellLook& look, ColourMode mode, std::string& out) {
    write_cursor_move(terminal, column, row, out);
    set_colours(terminal, look, mode, out);
    append_glyph(out, look);
    terminal.shown[cell_index(column, row)] = look;
    // Past the last page column the terminal's own width decides where the cursor stands.
    terminal.cursor_column = column < columns ? column + 1 : 0;
}

// The next cell from `index` on that looks different, or page_cells.
std::size_t next_change(const TerminalState& terminal, const PageLooks& wanted, std::size_t index) {
    while (index < page_cells && terminal.shown[index] == wanted[index]) ++index;
    return index;
}

// The cost of the move from a cursor position to the next change, none when there is none.
std::size_t move_cost(const TerminalState& terminal, int from_column, int row, std::size_t next) {
    if (next >= page_cells) return 0;
    return cheapest_move(terminal, from_column, row, static_cast<int>(next % columns) + 1,
                         static_cast<int>(next / columns) + 1)
        .size();
}

}  // namespace

void append_cursor_position(std::string& out, int column, int row) {
    out += "\x1b[";
    if (column != 1 || row != 1) append_number(out, static_cast<unsigned>(row));
    if (column != 1) {
        out.push_back(';');
        append_number(out, static_cast<unsigned>(column));
    }
    out.push_back('H');
}

void write_cursor_move(TerminalState& terminal, int column, int row, std::string& out) {
    out += cheapest_move(terminal, terminal.cursor_column, terminal.cursor_row, column, row);
    terminal.cursor_column = column;
    terminal.cursor_row = row;
}

void write_band_shift(TerminalState& terminal, const BandShift& shift, std::string& out) {
    if (terminal.background != default_colour) {
        const bool keep_foreground = terminal.foreground != unknown_colour && terminal.foreground != default_colour;
        out += keep_foreground ? "\x1b[49m" : "\x1b[m";
        if (!keep_foreground) terminal.foreground = default_colour;
        terminal.background = default_colour;
    }
    out += "\x1b[";
    append_number(out, static_cast<unsigned>(shift.top));
    out.push_back(';');
    append_number(out, static_cast<unsigned>(shift.bottom));
    out.push_back('r');
    terminal.cursor_column = 1;
    terminal.cursor_row = 1;
    write_cursor_move(terminal, 1, shift.top, out);
    append_counted(out, std::abs(shift.rows), shift.rows > 0 ? 'M' : 'L');
    out += "\x1b[r";
    terminal.cursor_column = 1;
    terminal.cursor_row = 1;

    const PageLooks before = terminal.shown;
    for (int row = shift.top; row <= shift.bottom; ++row) {
        const int source = row + shift.rows;
        for (int column = 1; column <= columns; ++column) {
            terminal.shown[cell_index(column, row)] =
                source >= shift.top && source <= shift.bottom ? before[cell_index(column, source)] : CellLook{};
        }
    }
}

void write_changed_cells(TerminalState& terminal, const PageLooks& wanted, ColourMode mode, std::string& out) {
    for (std::size_t index = next_change(terminal, wanted, 0); index < page_cells;
         index = next_change(terminal, wanted, index)) {
        const int column = static_cast<int>(index % columns) + 1;
        const int row = static_cast<int>(index / columns) + 1;
        const CellLook& look = wanted[index];
        if (!look.blank()) {
            write_cell(terminal, column, row, look, mode, out);
            ++index;
            continue;
        }
        // The blanks in this background from here on, and the last of them that changed.
        int end = column;
        int last_changed = column;
        while (end < columns && wanted[index + static_cast<std::size_t>(end - column + 1)] == look) {
            ++end;
            if (terminal.shown[cell_index(end, row)] != look) last_changed = end;
        }
        const int count = last_changed - column + 1;
        const std::size_t after = next_change(terminal, wanted, cell_index(last_changed, row) + 1);
        std::string erase;
        append_counted(erase, count, 'X');
        const bool erase_is_cheaper =
            terminal.background_colour_erase &&
            erase.size() + move_cost(terminal, column, row, after) <
                static_cast<std::size_t>(count) +
                    move_cost(terminal, last_changed < columns ? last_changed + 1 : 0, row, after);
        if (erase_is_cheaper) {
            write_cursor_move(terminal, column, row, out);
            set_colours(terminal, look, mode, out);
            out += erase;
            for (int at = column; at <= last_changed; ++at) terminal.shown[cell_index(at, row)] = look;
        } else {
            for (int at = column; at <= last_changed; ++at) write_cell(terminal, at, row, look, mode, out);
        }
        index = cell_index(last_changed, row) + 1;
    }
}

}  // namespace terminal
