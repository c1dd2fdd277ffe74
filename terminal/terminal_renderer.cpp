#include "terminal/terminal_renderer.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/ascii.h"
#include "console/cp437.h"
#include "console/xterm_palette.h"
#include "terminal/frame_writer.h"
#include "terminal/scroll_detection.h"
#include "terminal/terminal_palette.h"

namespace terminal {

namespace {

constexpr std::string_view begin_sync = "\x1b[?2026h";
constexpr std::string_view end_sync = "\x1b[?2026l";
constexpr std::string_view hide_cursor_bytes = "\x1b[?25l";
constexpr std::string_view show_cursor_bytes = "\x1b[?25h";

bool contains_ignoring_case(std::string_view text, std::string_view word) {
    const auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                [](char a, char b) { return console::ascii_lower(a) == console::ascii_lower(b); });
    return it != text.end();
}

using console::xterm_cube_levels;

int nearest_cube_step(std::uint8_t value) {
    int best = 0;
    for (int step = 1; step < 6; ++step) {
        const int here = value - xterm_cube_levels[static_cast<std::size_t>(step)];
        const int there = value - xterm_cube_levels[static_cast<std::size_t>(best)];
        if (here * here < there * there) best = step;
    }
    return best;
}

TerminalColour terminal_colour(Rgb rgb, ColourMode mode) {
    switch (mode) {
    case ColourMode::true_colour:
        return (TerminalColour{rgb.red} << 16) | (TerminalColour{rgb.green} << 8) | rgb.blue;
    case ColourMode::xterm_256:
        return nearest_xterm_256(rgb);
    case ColourMode::ansi_16:
        return nearest_ansi_16(rgb);
    case ColourMode::terminal_palette:
        break;  // by the text colour, whatever its colour
    }
    return 0;
}

std::array<TerminalColour, 16> terminal_colours(const Palette& dac, ColourMode mode) {
    std::array<TerminalColour, 16> colours{};
    for (int colour = 0; colour < 16; ++colour) {
        colours[static_cast<std::size_t>(colour)] = mode == ColourMode::terminal_palette
                                                        ? ansi_of_text_colour(colour)
                                                        : terminal_colour(text_colour_rgb(dac, colour), mode);
    }
    return colours;
}

}  // namespace

ColourMode choose_colour_mode(std::string_view colorterm, std::string_view term) {
    if (contains_ignoring_case(colorterm, "truecolor") || contains_ignoring_case(colorterm, "24bit") ||
        contains_ignoring_case(term, "truecolor") || contains_ignoring_case(term, "24bit") ||
        contains_ignoring_case(term, "direct")) {
        return ColourMode::true_colour;
    }
    if (contains_ignoring_case(term, "256color")) return ColourMode::xterm_256;
    return ColourMode::ansi_16;
}

std::uint8_t nearest_xterm_256(Rgb colour) {
    // The cube is a product of levels, so its nearest point is the nearest level per component.
    const int red = nearest_cube_step(colour.red);
    const int green = nearest_cube_step(colour.green);
    const int blue = nearest_cube_step(colour.blue);
    const Rgb cube{xterm_cube_levels[static_cast<std::size_t>(red)], xterm_cube_levels[static_cast<std::size_t>(green)],
                   xterm_cube_levels[static_cast<std::size_t>(blue)]};
    // The grey nearest to a colour is the ramp step nearest to its mean.
    const int mean = (colour.red + colour.green + colour.blue + 1) / 3;
    const int step = std::clamp((mean - 8 + 5) / 10, 0, 23);
    const std::uint8_t level = console::xterm_grey_level(step);
    const Rgb grey{level, level, level};
    if (console::rgb_distance_squared(colour, grey) < console::rgb_distance_squared(colour, cube)) {
        return static_cast<std::uint8_t>(console::xterm_grey_first + step);
    }
    return static_cast<std::uint8_t>(console::xterm_cube_first + red * 36 + green * 6 + blue);
}

std::uint8_t nearest_ansi_16(Rgb colour) {
    // At a tie the lower text colour wins, which for every 24-bit colour is the one the lower ANSI
    // number would give: none is nearest to two colours that the swap puts the other way round.
    return ansi_of_text_colour(console::nearest_text_colour(colour, console::ColourDistance::by_components));
}

PageLooks page_looks(const DisplayState& state, ColourMode mode) {
    const std::array<TerminalColour, 16> colours = terminal_colours(state.dac, mode);
    PageLooks looks;
    for (std::size_t cell = 0; cell < looks.size(); ++cell) {
        const std::uint8_t code = state.text_page[cell * console::cell_bytes];
        const std::uint8_t attribute = state.text_page[cell * console::cell_bytes + 1];
        unsigned foreground = attribute & 0x0FU;
        unsigned background = (attribute >> 4) & 0x07U;
        if ((attribute & 0x80U) != 0) {
            if (state.bright_background) {
                background += 8;
            } else if (!state.blink_visible) {
                foreground = background;
            }
        }
        const char32_t glyph = console::cp437_to_unicode[code];
        CellLook& look = looks[cell];
        look.background = colours[background];
        if (glyph != U' ' && colours[foreground] != look.background) {
            look.glyph = glyph;
            look.foreground = colours[foreground];
        }
    }
    return looks;
}

DisplayState display_state(const Display& display, bool blink_visible) {
    DisplayState state;
    state.text_page = display.text_page;
    state.dac = display.dac;
    state.bright_background = display.bright_background;
    state.blink_visible = blink_visible;
    state.cursor_column = display.cursor_column;
    state.cursor_row = display.cursor_row;
    state.cursor_visible = console::cursor_visible(display) && display.cursor_column >= 1 &&
                           display.cursor_column <= console::screen_columns && display.cursor_row >= 1 &&
                           display.cursor_row <= console::screen_rows;
    return state;
}

bool has_blinking_cells(const DisplayState& state) {
    if (state.bright_background) return false;
    // True colour tells every colour apart that a coarser mode does.
    DisplayState other = state;
    other.blink_visible = !state.blink_visible;
    return page_looks(state, ColourMode::true_colour) != page_looks(other, ColourMode::true_colour);
}

namespace {

// What a terminal holds after the first frame's clear: blanks in its default colours, the
// cursor homed by the scroll region's reset.
TerminalState cleared(const TerminalState& terminal) {
    TerminalState state;
    state.known = true;
    state.foreground = default_colour;
    state.background = default_colour;
    state.cursor_column = 1;
    state.cursor_row = 1;
    state.background_colour_erase = terminal.background_colour_erase;
    return state;
}

// How many times the terminal's own scrolling is tried on one frame.
constexpr int most_band_shifts = 3;

// The band shifts and cell writes that bring the terminal to `wanted` in the fewest bytes: a
// band shift is kept when the frame with it is shorter, and then another is looked for.
std::string write_page(TerminalState& terminal, const PageLooks& wanted, ColourMode mode) {
    std::string shifts;
    TerminalState best_state = terminal;
    std::string best;
    write_changed_cells(best_state, wanted, mode, best);
    for (int round = 0; round < most_band_shifts; ++round) {
        bool improved = false;
        TerminalState shifted_best;
        std::string shift_best;
        for (const BandShift& shift : find_band_shifts(terminal.shown, wanted)) {
            TerminalState trial = terminal;
            std::string bytes;
            write_band_shift(trial, shift, bytes);
            const std::size_t shift_bytes = bytes.size();
            TerminalState after_shift = trial;
            write_changed_cells(trial, wanted, mode, bytes);
            if (shifts.size() + bytes.size() < best.size()) {
                best = shifts + bytes;
                best_state = trial;
                shifted_best = after_shift;
                shift_best = bytes.substr(0, shift_bytes);
                improved = true;
            }
        }
        if (!improved) break;
        terminal = shifted_best;
        shifts += shift_best;
    }
    terminal = best_state;
    return best;
}

}  // namespace

std::string render_frame(TerminalState& terminal, const DisplayState& current, ColourMode mode,
                         const RenderOptions& options) {
    const PageLooks wanted = page_looks(current, mode);
    const bool fresh = !terminal.known;
    const bool was_visible = !fresh && terminal.cursor_visible;
    TerminalState state = fresh ? cleared(terminal) : terminal;
    // In the terminal's palette a change of the DAC is one of palette entries, not of cells.
    std::string palette;
    if (mode == ColourMode::terminal_palette) {
        palette = render_palette(state.palette ? &*state.palette : nullptr, current.dac);
        state.palette = current.dac;
    }
    const std::string cells = write_page(state, wanted, mode);
    const bool drew = !cells.empty();
    const bool cursor_in_place = !current.cursor_visible || (state.cursor_column == current.cursor_column &&
                                                             state.cursor_row == current.cursor_row);
    if (!fresh && !drew && palette.empty() && was_visible == current.cursor_visible && cursor_in_place) return {};

    // The cursor is hidden while cells are drawn, so terminals without synchronized output do
    // not show it running across the screen.
    std::string out(options.synchronized_output ? begin_sync : std::string_view());
    out += palette;
    if (fresh) {
        out += hide_cursor_bytes;
        out += "\x1b[?7l\x1b[0m\x1b[2J\x1b[r";
    } else if (drew && was_visible) {
        out += hide_cursor_bytes;
    }
    out += cells;
    if (current.cursor_visible) {
        write_cursor_move(state, current.cursor_column, current.cursor_row, out);
        if (!was_visible || drew) out += show_cursor_bytes;
    } else if (was_visible && !drew) {
        out += hide_cursor_bytes;
    }
    if (options.synchronized_output) out += end_sync;
    state.cursor_visible = current.cursor_visible;
    terminal = state;
    return out;
}

std::string render_frame(const DisplayState* previous, const DisplayState& current, ColourMode mode,
                         const RenderOptions& options) {
    TerminalState terminal;
    if (previous != nullptr) {
        terminal.known = true;
        terminal.shown = page_looks(*previous, mode);
        terminal.cursor_visible = previous->cursor_visible;
        if (previous->cursor_visible) {
            terminal.cursor_column = previous->cursor_column;
            terminal.cursor_row = previous->cursor_row;
        }
        if (mode == ColourMode::terminal_palette) terminal.palette = previous->dac;
    }
    return render_frame(terminal, current, mode, options);
}

std::size_t changed_cell_count(const DisplayState* previous, const DisplayState& current, ColourMode mode) {
    if (previous == nullptr) return page_cells;
    const PageLooks now = page_looks(current, mode);
    const PageLooks before = page_looks(*previous, mode);
    std::size_t changed = 0;
    for (std::size_t cell = 0; cell < now.size(); ++cell) changed += before[cell] == now[cell] ? 0 : 1;
    return changed;
}

namespace {

// "1 row", "5 rows".
std::string count_of(int count, std::string_view unit) {
    std::string out;
    append_number(out, static_cast<unsigned>(count));
    out += ' ';
    out += unit;
    if (count != 1) out += 's';
    return out;
}

// Word-wrapped to the width; a word longer than the width is cut where the width ends.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + width);
        if (end < text.size()) {
            const std::size_t space = text.rfind(' ', end);
            if (space != std::string_view::npos && space > start) end = space;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end;
        while (start < text.size() && text[start] == ' ') ++start;
    }
    return lines;
}

// The notice's lines for the terminal's size, the longest telling that fits: what is needed and
// what there is, then how to go on. An empty line is a gap.
std::vector<std::string> size_notice_lines(int columns, int rows) {
    const auto size_text = [](int width, int height) {
        std::string out;
        append_number(out, static_cast<unsigned>(std::max(width, 0)));
        out += " x ";
        append_number(out, static_cast<unsigned>(std::max(height, 0)));
        return out;
    };
    const std::string needed = size_text(console::screen_columns, console::screen_rows);
    const std::string there = size_text(columns, rows);
    std::string growth;
    if (columns < console::screen_columns) growth = count_of(console::screen_columns - columns, "column") + " wider";
    if (rows < console::screen_rows) {
        if (!growth.empty()) growth += " and ";
        growth += count_of(console::screen_rows - rows, "row") + " taller";
    }
    const std::string problem =
        "textdeck needs a terminal of at least " + needed + " characters; this one is " + there + ".";
    const std::string way_on = "Make the window " + growth + " to go on, or press Ctrl-C to leave.";
    const std::string short_problem = "Needs " + needed + "; this is " + there + ".";
    const std::string short_way_on = "Make it " + growth + ", or Ctrl-C to leave.";
    const std::string shortest_way_on = "Enlarge it, or Ctrl-C to leave.";
    const std::vector<std::vector<std::string_view>> tellings = {
        {problem, "", way_on},
        {problem, way_on},
        {short_problem, short_way_on},
        {short_problem, shortest_way_on},
    };
    const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
    const std::size_t height = static_cast<std::size_t>(std::max(rows, 1));
    std::vector<std::string> lines;
    for (const std::vector<std::string_view>& telling : tellings) {
        lines.clear();
        for (const std::string_view paragraph : telling) {
            if (paragraph.empty()) lines.emplace_back();
            for (std::string& line : wrapped(paragraph, width)) lines.push_back(std::move(line));
        }
        if (lines.size() <= height) return lines;
    }
    lines.resize(height);  // the shortest telling, as much of it as there is room for
    return lines;
}

}  // namespace

std::string render_size_notice(int columns, int rows, const RenderOptions& options) {
    const std::vector<std::string> lines = size_notice_lines(columns, rows);
    std::string out(options.synchronized_output ? begin_sync : std::string_view());
    out += hide_cursor_bytes;
    out += "\x1b[0m\x1b[2J";
    // Auto-wrap is off, and nothing is written past the edges: the lines fit both ways.
    const int first_row = std::max(1, (rows - static_cast<int>(lines.size())) / 2 + 1);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        if (lines[line].empty()) continue;
        const int column = std::max(1, (columns - static_cast<int>(lines[line].size())) / 2 + 1);
        append_cursor_position(out, column, first_row + static_cast<int>(line));
        out += lines[line];
    }
    if (options.synchronized_output) out += end_sync;
    return out;
}

}  // namespace terminal
