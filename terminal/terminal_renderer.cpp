#include "terminal/terminal_renderer.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "console/cp437.h"
#include "console/utf8.h"
#include "console/xterm_palette.h"
#include "terminal/terminal_palette.h"

namespace terminal {

namespace {

constexpr std::string_view begin_sync = "\x1b[?2026h";
constexpr std::string_view end_sync = "\x1b[?2026l";
constexpr std::string_view hide_cursor_bytes = "\x1b[?25l";
constexpr std::string_view show_cursor_bytes = "\x1b[?25h";

// A colour as the terminal is told it: 0xRRGGBB in true colour, else the palette index.
using TerminalColour = std::uint32_t;
constexpr TerminalColour no_colour = 0xFFFFFFFFU;

struct ResolvedCell {
    char32_t glyph = 0;
    TerminalColour foreground = 0;
    TerminalColour background = 0;
    bool operator==(const ResolvedCell&) const = default;
};

bool contains_ignoring_case(std::string_view text, std::string_view word) {
    const auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

int distance_squared(Rgb a, Rgb b) {
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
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

// The VGA's 16 text colours, in ANSI order.
constexpr std::array<Rgb, 16> make_ansi_references() {
    std::array<Rgb, 16> references{};
    for (int colour = 0; colour < 16; ++colour) {
        const std::size_t entry = console::attribute_palette[static_cast<std::size_t>(colour)] * 3U;
        references[ansi_of_text_colour(colour)] = {dac_component_8bit(console::standard_palette[entry]),
                                                   dac_component_8bit(console::standard_palette[entry + 1]),
                                                   dac_component_8bit(console::standard_palette[entry + 2])};
    }
    return references;
}

constexpr std::array<Rgb, 16> ansi_references = make_ansi_references();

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

// Every cell of the page as the terminal should show it.
std::vector<ResolvedCell> resolve(const DisplayState& state, ColourMode mode) {
    const std::array<TerminalColour, 16> colours = terminal_colours(state.dac, mode);
    std::vector<ResolvedCell> cells(console::text_page_bytes / console::cell_bytes);
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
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
        cells[cell] = {console::cp437_to_unicode[code], colours[foreground], colours[background]};
    }
    return cells;
}

void append_number(std::string& out, unsigned value) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) out.push_back(digits[--count]);
}

void append_cursor_move(std::string& out, int column, int row) {
    out += "\x1b[";
    append_number(out, static_cast<unsigned>(row));
    out.push_back(';');
    append_number(out, static_cast<unsigned>(column));
    out.push_back('H');
}

// One SGR parameter group for a foreground (or, with background set, a background) colour.
void append_colour_parameters(std::string& out, TerminalColour colour, bool background, ColourMode mode) {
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
        append_number(out, (colour < 8 ? 30U : 90U - 8U) + colour + (background ? 10U : 0U));
        break;
    }
}

// Tracks what the terminal's cursor and SGR state are while a frame is written.
class FrameWriter {
public:
    explicit FrameWriter(ColourMode mode) : mode_(mode) {}

    void start_at(int column, int row) {
        next_column_ = column;
        next_row_ = row;
    }

    void cell(std::string& out, int column, int row, const ResolvedCell& cell) {
        move_to(out, column, row);
        const bool set_foreground = cell.foreground != foreground_;
        const bool set_background = cell.background != background_;
        if (set_foreground || set_background) {
            out += "\x1b[";
            if (set_foreground) append_colour_parameters(out, cell.foreground, false, mode_);
            if (set_foreground && set_background) out.push_back(';');
            if (set_background) append_colour_parameters(out, cell.background, true, mode_);
            out.push_back('m');
            foreground_ = cell.foreground;
            background_ = cell.background;
        }
        console::append_utf8(out, cell.glyph);
        // Past the last page column the terminal's own width decides where the cursor stands.
        next_column_ = column < console::screen_columns ? column + 1 : 0;
    }

    void move_to(std::string& out, int column, int row) {
        if (column != next_column_ || row != next_row_) append_cursor_move(out, column, row);
        next_column_ = column;
        next_row_ = row;
    }

private:
    ColourMode mode_;
    int next_column_ = 0;  // where the terminal's cursor stands; 0: not known
    int next_row_ = 0;
    TerminalColour foreground_ = no_colour;  // SGR state is not known at the start of a frame
    TerminalColour background_ = no_colour;
};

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

Rgb text_colour_rgb(const Palette& dac, int colour) {
    const std::size_t entry = console::attribute_palette[static_cast<std::size_t>(colour) & 0x0FU] * 3U;
    return {dac_component_8bit(dac[entry]), dac_component_8bit(dac[entry + 1]), dac_component_8bit(dac[entry + 2])};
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
    if (distance_squared(colour, grey) < distance_squared(colour, cube)) {
        return static_cast<std::uint8_t>(console::xterm_grey_first + step);
    }
    return static_cast<std::uint8_t>(console::xterm_cube_first + red * 36 + green * 6 + blue);
}

std::uint8_t nearest_ansi_16(Rgb colour) {
    std::uint8_t best = 0;
    for (std::uint8_t index = 1; index < 16; ++index) {
        if (distance_squared(colour, ansi_references[index]) < distance_squared(colour, ansi_references[best])) {
            best = index;
        }
    }
    return best;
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
    for (std::size_t offset = 1; offset < state.text_page.size(); offset += 2) {
        const std::uint8_t attribute = state.text_page[offset];
        if ((attribute & 0x80U) != 0 && (attribute & 0x0FU) != ((attribute >> 4) & 0x07U)) return true;
    }
    return false;
}

std::string render_frame(const DisplayState* previous, const DisplayState& current, ColourMode mode,
                         const RenderOptions& options) {
    const std::vector<ResolvedCell> now = resolve(current, mode);
    std::vector<ResolvedCell> before;
    if (previous != nullptr) before = resolve(*previous, mode);

    // After every frame a visible cursor stands at its cell, so that is where the next one starts.
    FrameWriter writer(mode);
    if (previous != nullptr && previous->cursor_visible) {
        writer.start_at(previous->cursor_column, previous->cursor_row);
    }
    std::string cells;
    for (std::size_t cell = 0; cell < now.size(); ++cell) {
        if (previous != nullptr && before[cell] == now[cell]) continue;
        writer.cell(cells, static_cast<int>(cell % console::screen_columns) + 1,
                    static_cast<int>(cell / console::screen_columns) + 1, now[cell]);
    }
    const bool drew = !cells.empty();
    const bool cursor_changed = previous == nullptr || previous->cursor_visible != current.cursor_visible ||
                                (current.cursor_visible && (previous->cursor_column != current.cursor_column ||
                                                            previous->cursor_row != current.cursor_row));
    // In the terminal's palette a change of the DAC is one of palette entries, not of cells.
    const std::string palette = mode == ColourMode::terminal_palette
                                    ? render_palette(previous != nullptr ? &previous->dac : nullptr, current.dac)
                                    : std::string();
    if (!drew && !cursor_changed && palette.empty()) return {};

    // The cursor is hidden while cells are drawn, so terminals without synchronized output do
    // not show it running across the screen.
    const bool was_visible = previous != nullptr && previous->cursor_visible;
    std::string out(options.synchronized_output ? begin_sync : std::string_view());
    out += palette;
    if (previous == nullptr) {
        out += hide_cursor_bytes;
        out += "\x1b[?7l\x1b[0m\x1b[2J";
    } else if (drew && was_visible) {
        out += hide_cursor_bytes;
    }
    out += cells;
    if (current.cursor_visible) {
        writer.move_to(out, current.cursor_column, current.cursor_row);
        if (!was_visible || drew) out += show_cursor_bytes;
    } else if (was_visible && !drew) {
        out += hide_cursor_bytes;
    }
    if (options.synchronized_output) out += end_sync;
    return out;
}

std::size_t changed_cell_count(const DisplayState* previous, const DisplayState& current, ColourMode mode) {
    const std::vector<ResolvedCell> now = resolve(current, mode);
    if (previous == nullptr) return now.size();
    const std::vector<ResolvedCell> before = resolve(*previous, mode);
    std::size_t changed = 0;
    for (std::size_t cell = 0; cell < now.size(); ++cell) changed += before[cell] == now[cell] ? 0 : 1;
    return changed;
}

std::string render_size_notice(int columns, int rows, const RenderOptions& options) {
    std::string message = "textdeck needs a terminal of at least ";
    append_number(message, console::screen_columns);
    message += " x ";
    append_number(message, console::screen_rows);
    message += " characters; this one is ";
    append_number(message, static_cast<unsigned>(std::max(columns, 0)));
    message += " x ";
    append_number(message, static_cast<unsigned>(std::max(rows, 0)));
    message += ".";

    // Word-wrapped to the width there is; auto-wrap is off, so nothing may run past the edge.
    const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < message.size()) {
        std::size_t end = std::min(message.size(), start + width);
        if (end < message.size()) {
            const std::size_t space = message.rfind(' ', end);
            if (space != std::string::npos && space > start) end = space;
        }
        lines.push_back(message.substr(start, end - start));
        start = end;
        while (start < message.size() && message[start] == ' ') ++start;
    }

    std::string out(options.synchronized_output ? begin_sync : std::string_view());
    out += hide_cursor_bytes;
    out += "\x1b[0m\x1b[2J";
    const int first_row = std::max(1, (rows - static_cast<int>(lines.size())) / 2 + 1);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const int column = std::max(1, (columns - static_cast<int>(lines[line].size())) / 2 + 1);
        append_cursor_move(out, column, first_row + static_cast<int>(line));
        out += lines[line];
    }
    if (options.synchronized_output) out += end_sync;
    return out;
}

}  // namespace terminal
