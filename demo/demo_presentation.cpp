#include "demo/demo_presentation.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/record_encoder.h"

namespace demo {

namespace {

using authoring::ItemSpec;
using authoring::MenuSpec;
using authoring::ScreenId;
using authoring::ScreenImage;
using player::ItemAction;

constexpr int columns = 80;
constexpr int page_rows = 25;

// The header switches bit 7 to bright backgrounds, so backgrounds 8..15 are all usable.
constexpr std::uint8_t colour(int foreground, int background) {
    return static_cast<std::uint8_t>((background << 4) | foreground);
}

enum Colour : int {
    black, blue, green, cyan, red, magenta, brown, light_grey,
    dark_grey, light_blue, light_green, light_cyan, light_red, light_magenta, yellow, white
};

namespace glyph {
constexpr std::uint8_t shade_light = 0xB0, shade_medium = 0xB1, shade_dark = 0xB2, block = 0xDB,
                       lower_half = 0xDC, upper_half = 0xDF, single_h = 0xC4,
                       double_h = 0xCD, double_v = 0xBA, small_dot = 0xFA;
}  // namespace glyph

struct BoxStyle {
    std::uint8_t top_left, top, top_right, side, bottom_left, bottom_right;
};
constexpr BoxStyle single_box{0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
constexpr BoxStyle double_box{0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};
constexpr BoxStyle double_top_box{0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE};
constexpr BoxStyle double_side_box{0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD};

struct Cell {
    std::uint8_t character;
    std::uint8_t attribute;
};

// Text markup of the screens drawn here: "|00".."|15" set the foreground, "|B0".."|BF" the
// background (8..F bright), "|--" returns to the attribute the text began with, "||" is a bar.
// Labels and titles use the same codes, as the player's pipe writer reads them.
std::vector<Cell> render(std::string_view markup, std::uint8_t attribute) {
    const auto hex = [](char c) { return c >= 'A' ? c - 'A' + 10 : c - '0'; };
    std::vector<Cell> cells;
    std::uint8_t current = attribute;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        const char c = markup[i];
        if (c != '|') {
            cells.push_back({static_cast<std::uint8_t>(c), current});
            continue;
        }
        assert(i + 1 < markup.size());
        if (markup[i + 1] == '|') {
            cells.push_back({'|', current});
            ++i;
            continue;
        }
        assert(i + 2 < markup.size());
        const char first = markup[i + 1];
        const char second = markup[i + 2];
        if (first == '-') {
            current = attribute;
        } else if (first == 'R') {
            // The player's random codes, met here only when measuring labels.
        } else if (first == 'B') {
            current = static_cast<std::uint8_t>((current & 0x0F) | (hex(second) << 4));
        } else {
            const int foreground = (first - '0') * 10 + (second - '0');
            assert(foreground >= 0 && foreground <= 15);
            current = static_cast<std::uint8_t>((current & 0xF0) | foreground);
        }
        i += 2;
    }
    return cells;
}

int visible_width(std::string_view markup) { return static_cast<int>(render(markup, 0).size()); }

std::string repeated(std::uint8_t character, int count) {
    return std::string(static_cast<std::size_t>(count < 0 ? 0 : count), static_cast<char>(character));
}

std::string padded(std::string text, int width) {
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

// Blanks after markup up to a visible width.
std::string padded_markup(std::string markup, int width) {
    return markup + repeated(' ', width - visible_width(markup));
}

constexpr std::array<std::string_view, 16> colour_names{
    "black", "blue", "green", "cyan", "red", "magenta", "brown", "light grey",
    "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white"};

// A screen image of whole lines under construction; coordinates are 1-based and clipped.
class Canvas {
public:
    explicit Canvas(int rows, std::uint8_t attribute = colour(light_grey, black))
        : rows_(rows), cells_(static_cast<std::size_t>(rows) * columns * 2) {
        fill(1, 1, columns, rows, ' ', attribute);
    }

    int rows() const { return rows_; }

    void put(int column, int row, std::uint8_t character, std::uint8_t attribute) {
        if (!inside(column, row)) return;
        cells_[offset(column, row)] = character;
        cells_[offset(column, row) + 1] = attribute;
    }
    std::uint8_t attribute_at(int column, int row) const {
        return inside(column, row) ? cells_[offset(column, row) + 1] : 0;
    }

    void fill(int column, int row, int width, int height, std::uint8_t character, std::uint8_t attribute) {
        for (int r = row; r < row + height; ++r) {
            for (int c = column; c < column + width; ++c) put(c, r, character, attribute);
        }
    }
    // New colours over the characters already there, as a shadow falls.
    void recolour(int column, int row, int width, int height, std::uint8_t attribute) {
        for (int r = row; r < row + height; ++r) {
            for (int c = column; c < column + width; ++c) {
                if (inside(c, r)) cells_[offset(c, r) + 1] = attribute;
            }
        }
    }

    void write(int column, int row, std::string_view markup, std::uint8_t attribute) {
        for (const Cell& cell : render(markup, attribute)) put(column++, row, cell.character, cell.attribute);
    }
    void centre(int row, std::string_view markup, std::uint8_t attribute, int left = 1, int right = columns) {
        write(left + (right - left + 1 - visible_width(markup)) / 2, row, markup, attribute);
    }

    void box(const BoxStyle& style, int column, int row, int width, int height, std::uint8_t attribute) {
        const int right = column + width - 1;
        const int bottom = row + height - 1;
        for (int c = column + 1; c < right; ++c) {
            put(c, row, style.top, attribute);
            put(c, bottom, style.top, attribute);
        }
        for (int r = row + 1; r < bottom; ++r) {
            put(column, r, style.side, attribute);
            put(right, r, style.side, attribute);
        }
        put(column, row, style.top_left, attribute);
        put(right, row, style.top_right, attribute);
        put(column, bottom, style.bottom_left, attribute);
        put(right, bottom, style.bottom_right, attribute);
    }
    // A box filled with blanks, with a dark shadow two columns wide to its right and one row below.
    void window(const BoxStyle& style, int column, int row, int width, int height, std::uint8_t border,
                std::uint8_t inside_attribute) {
        fill(column, row, width, height, ' ', inside_attribute);
        box(style, column, row, width, height, border);
        recolour(column + width, row + 1, 2, height, colour(dark_grey, black));
        recolour(column + 2, row + height, width, 1, colour(dark_grey, black));
    }

    ScreenImage image() const { return cells_; }

private:
    bool inside(int column, int row) const { return column >= 1 && column <= columns && row >= 1 && row <= rows_; }
    static std::size_t offset(int column, int row) {
        return (static_cast<std::size_t>(row - 1) * columns + static_cast<std::size_t>(column - 1)) * 2;
    }

    int rows_;
    std::vector<std::uint8_t> cells_;
};

// A fixed scatter of stars: the same picture on every build.
// Up to most_per_row - 1 stars a row.
void scatter_stars(Canvas& canvas, int first_row, int last_row, std::uint32_t seed, std::uint32_t most_per_row = 3) {
    std::uint32_t state = seed;
    const auto next = [&state](std::uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 16) % below;
    };
    constexpr std::array<std::uint8_t, 4> stars{glyph::small_dot, 0xF9, '.', '*'};
    constexpr std::array<std::uint8_t, 4> shades{dark_grey, light_grey, white, light_cyan};
    for (int row = first_row; row <= last_row; ++row) {
        for (std::uint32_t n = next(most_per_row); n > 0; --n) {
            const int column = 1 + static_cast<int>(next(columns));
            const std::uint8_t background = canvas.attribute_at(column, row) & 0xF0;
            canvas.put(column, row, stars[next(4)], static_cast<std::uint8_t>(background | shades[next(4)]));
        }
    }
}

// --- The logo: "TEXTDECK" in a font of 6 x 8 pixels, two pixels to a cell with half blocks. ---

struct Letter {
    char name;
    std::array<std::string_view, 8> pixels;
};

constexpr int letter_width = 6;
constexpr int logo_width = 8 * letter_width + 7;
constexpr int logo_rows = 4;

constexpr std::array<Letter, 6> logo_font{{
    {'T', {"######", "######", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "  ##  "}},
    {'E', {"######", "######", "##    ", "##### ", "##### ", "##    ", "######", "######"}},
    {'X', {"##  ##", "##  ##", " #### ", "  ##  ", "  ##  ", " #### ", "##  ##", "##  ##"}},
    {'D', {"##### ", "######", "##  ##", "##  ##", "##  ##", "##  ##", "######", "##### "}},
    {'C', {" #####", "######", "##    ", "##    ", "##    ", "##    ", "######", " #####"}},
    {'K', {"##  ##", "## ## ", "####  ", "###   ", "###   ", "####  ", "## ## ", "##  ##"}},
}};

const Letter& letter(char name) {
    for (const Letter& candidate : logo_font) {
        if (candidate.name == name) return candidate;
    }
    assert(false);
    return logo_font[0];
}

// One foreground a cell row, top to bottom, over the backgrounds already on the canvas.
void draw_logo(Canvas& canvas, int column, int row, const std::array<std::uint8_t, logo_rows>& shades) {
    constexpr std::string_view word = "TEXTDECK";
    for (std::size_t i = 0; i < word.size(); ++i) {
        const Letter& shape = letter(word[i]);
        const int left = column + static_cast<int>(i) * (letter_width + 1);
        for (int cell_row = 0; cell_row < logo_rows; ++cell_row) {
            for (int x = 0; x < letter_width; ++x) {
                const bool top = shape.pixels[2 * cell_row][x] == '#';
                const bool bottom = shape.pixels[2 * cell_row + 1][x] == '#';
                if (!top && !bottom) continue;
                const std::uint8_t character = top && bottom ? glyph::block : top ? glyph::upper_half : glyph::lower_half;
                const int c = left + x;
                const int r = row + cell_row;
                canvas.put(c, r, character,
                           static_cast<std::uint8_t>((canvas.attribute_at(c, r) & 0xF0) | shades[cell_row]));
            }
        }
    }
}

// A band that runs through the bright colours, each fading into the next through the shades.
void draw_rainbow(Canvas& canvas, int column, int row, int width) {
    constexpr std::array<int, 8> hues{light_red, yellow, light_green, light_cyan, light_blue, light_magenta,
                                      light_red, yellow};
    constexpr std::array<std::uint8_t, 4> steps{glyph::block, glyph::shade_dark, glyph::shade_medium,
                                                glyph::shade_light};
    for (int x = 0; x < width; ++x) {
        const std::size_t segment = static_cast<std::size_t>(x / 4) % (hues.size() - 1);
        const std::size_t step = static_cast<std::size_t>(x % 4);
        if (x + 1 == width) {
            canvas.put(column + x, row, glyph::block, colour(hues[segment + 1], black));
        } else {
            canvas.put(column + x, row, steps[step], colour(hues[segment], hues[segment + 1]));
        }
    }
}

// A push button in a bright background, with its shadow.
void draw_button(Canvas& canvas, int row, std::string_view markup, std::uint8_t attribute) {
    const int width = visible_width(markup);
    const int column = (columns - width) / 2 + 1;
    canvas.write(column, row, markup, attribute);
    const std::uint8_t shadow = static_cast<std::uint8_t>((canvas.attribute_at(column + width, row) & 0xF0) | dark_grey);
    canvas.put(column + width, row, glyph::lower_half, shadow);
    for (int c = column + 1; c <= column + width; ++c) canvas.put(c, row + 1, glyph::upper_half, shadow);
}

// --- Full pages ---

ScreenImage intro_card() {
    Canvas c(page_rows, colour(blue, black));
    c.fill(1, 1, columns, page_rows, glyph::shade_light, colour(blue, black));
    c.window(double_box, 3, 2, 76, 22, colour(light_cyan, black), colour(light_grey, black));
    c.write(62, 2, "\xB5 |15welcome|-- \xC6", colour(light_cyan, black));

    draw_logo(c, (columns - logo_width) / 2 + 1, 4, {white, light_cyan, light_cyan, cyan});
    draw_rainbow(c, (columns - logo_width) / 2 + 1, 9, logo_width);
    c.centre(11, "|07Full-screen |15text-mode presentations|07, played the way a PC showed them",
             colour(light_grey, black));

    c.window(single_box, 13, 13, 55, 6, colour(cyan, black), colour(light_grey, black));
    const std::array<std::string_view, 4> features{
        "menus of coloured labels, opened with Enter",
        "screens longer than a page, scrolled by keys",
        "frames with a title, a subtitle and a scroll bar",
        "palette fades, auto-scroll and screen exports",
    };
    for (std::size_t i = 0; i < features.size(); ++i) {
        c.write(16, 14 + static_cast<int>(i), "|14\x04 |07" + std::string(features[i]), colour(light_grey, black));
    }

    draw_button(c, 21, "  Press |04Enter|--  to begin  ", colour(black, yellow));
    return c.image();
}

ScreenImage goodbye_card() {
    Canvas c(page_rows, colour(blue, black));
    c.fill(1, 1, columns, page_rows, glyph::shade_light, colour(blue, black));
    c.window(double_box, 10, 4, 62, 17, colour(white, blue), colour(light_grey, blue));
    c.write(36, 4, "\xB5 goodbye \xC6", colour(white, blue));
    draw_logo(c, (columns - logo_width) / 2 + 1, 6, {yellow, yellow, brown, red});
    c.centre(11, "|15Thanks for watching!", colour(light_grey, blue), 12, 69);
    c.centre(13, "Make your own: build a presentation file, bind a copy", colour(light_grey, blue), 12, 69);
    c.centre(14, "of the player to it with |14textdeck-make bind|07, and run it.", colour(light_grey, blue), 12,
             69);
    c.centre(15, "Or try one at once with |14textdeck-make play FILE|07.", colour(light_grey, blue), 12, 69);
    draw_button(c, 18, "  Press |04Enter|--  to leave  ", colour(black, light_green));
    return c.image();
}

// Menu pages: a title bar, the logo, a box that holds the labels and a box that explains them.

constexpr std::uint8_t label_column = 5;
constexpr int label_width = 28;
constexpr int first_label_row = 11;
constexpr int label_spacing = 2;
constexpr int max_labels = 6;

struct MenuTheme {
    std::string_view box_title;
    std::string_view path;
    std::uint8_t title_bar;  // on a bright background
    int accent;
    std::array<std::uint8_t, logo_rows> logo;
    std::string_view help;  // markup of row 25
    std::vector<std::string> info;
};

ScreenImage menu_page(const MenuTheme& theme) {
    Canvas c(page_rows, colour(light_grey, black));
    c.fill(1, 1, columns, 1, ' ', theme.title_bar);
    c.write(2, 1, "textdeck \xFA demo presentation", theme.title_bar);
    c.write(columns - 12, 1, "80x25 CP437", theme.title_bar);
    draw_logo(c, (columns - logo_width) / 2 + 1, 3, theme.logo);
    c.centre(7, std::string(theme.path), colour(theme.accent, black));
    c.fill(1, 8, columns, 17, glyph::shade_light, colour(blue, black));

    c.window(double_box, 3, 9, 32, 15, colour(white, blue), colour(light_grey, blue));
    c.write(5, 9, "\xB5 |14" + std::string(theme.box_title) + " |15\xC6", colour(white, blue));

    const std::uint8_t border = colour(theme.accent, black);
    c.window(single_box, 39, 9, 39, 15, border, colour(light_grey, black));
    c.write(41, 9, "\xB4 |15What is here |--\xC3", border);
    assert(theme.info.size() <= 11);
    for (std::size_t i = 0; i < theme.info.size(); ++i) {
        assert(visible_width(theme.info[i]) <= 36);
        c.write(41, 11 + static_cast<int>(i), theme.info[i], colour(light_grey, black));
    }

    c.fill(1, 25, columns, 1, ' ', colour(black, light_grey));
    c.write(2, 25, theme.help, colour(black, light_grey));
    return c.image();
}

// The frame of framed screens: title and subtitle in the head, the text window in rows 5..24,
// the keys and the scroll bar in the bottom border.

constexpr std::uint8_t frame_border = colour(light_cyan, blue);
constexpr std::uint8_t frame_text = colour(light_grey, blue);
constexpr std::uint8_t frame_first_text_row = 5;
constexpr std::uint8_t bar_column = 57;
constexpr std::uint8_t bar_length = 20;

ScreenImage frame_page() {
    Canvas c(page_rows, frame_text);
    c.box(double_box, 1, 1, columns, page_rows, frame_border);
    c.put(1, 4, 0xC7, frame_border);
    c.fill(2, 4, columns - 2, 1, glyph::single_h, frame_border);
    c.put(columns, 4, 0xB6, frame_border);
    c.write(62, 1, "\xB5 |15textdeck|-- \xC6", frame_border);
    c.write(60, 2, "|11Enter Esc  |07back", frame_text);
    c.write(60, 3, "|11B  T       |07export", frame_text);
    c.write(3, 25, "\xB5 |15\x18\x19 PgUp PgDn Home End|-- \xC6", frame_border);
    c.put(bar_column - 1, 25, 0xB5, frame_border);
    c.fill(bar_column, 25, bar_length, 1, ' ', colour(light_grey, black));
    c.put(bar_column + bar_length, 25, 0xC6, frame_border);
    return c.image();
}

// Text for the frame's window: each line between the frame's sides; "-" draws a rule.
ScreenImage framed_text(const std::vector<std::string>& lines) {
    const int rows = static_cast<int>(lines.size()) < page_rows - frame_first_text_row
                         ? page_rows - frame_first_text_row
                         : static_cast<int>(lines.size());
    Canvas c(rows, frame_text);
    for (int row = 1; row <= rows; ++row) {
        c.put(1, row, glyph::double_v, frame_border);
        c.put(columns, row, glyph::double_v, frame_border);
        const std::size_t index = static_cast<std::size_t>(row - 1);
        if (index >= lines.size()) continue;
        if (lines[index] == "-") {
            c.fill(3, row, columns - 4, 1, glyph::single_h, colour(cyan, blue));
        } else {
            assert(visible_width(lines[index]) <= columns - 6);
            c.write(4, row, lines[index], frame_text);
        }
    }
    return c.image();
}

ScreenImage about_text() {
    return framed_text({
        "",
        "|15textdeck|07 plays full-screen presentations made of text: a tree of menus",
        "whose items show screens of coloured text, open further menus, go back",
        "or quit. You are looking at one now.",
        "",
        "Every screen is a raw image of the PC's |1580 x 25|07 colour text mode: a",
        "character byte and an attribute byte for each cell, 160 bytes a line.",
        "textdeck copies screens straight from the presentation file into the",
        "text page of an emulated PC and shows that page in your terminal: the",
        "256 glyphs of |15code page 437|07, the sixteen colours of the VGA palette,",
        "blinking or bright backgrounds, palette fades and BIOS-style keys.",
        "-",
        "|14What a screen can do",
        "",
        "|11\x07|07 be longer than a page: the viewer scrolls it by line or by page;",
        "|11\x07|07 sit inside a |15frame|07 like this one, with a title, a subtitle and",
        "  a scroll bar (bottom right) that fills as you read on;",
        "|11\x07|07 roll through by itself, a line at a time (|15auto-scroll|07);",
        "|11\x07|07 fade the palette to black when it closes, and back in after;",
        "|11\x07|07 be saved to a file with |15B|07 (raw) or |15T|07 (plain text).",
        "-",
        "|14What a menu is",
        "",
        "A menu is a background page with labels written over it. Each label",
        "comes twice, once for when its item is selected and once for when it",
        "is not, and both may carry |15pipe codes|07 that colour them (see",
        "Reference \x10 Pipe codes). An item shows a screen, opens another menu,",
        "goes back to its parent menu, or quits.",
        "-",
        "|14How a presentation is made and played",
        "",
        "A presentation file holds a header, the menus with their items, and",
        "the screen images. This demo is |15DEMO.DAT|07, built by |15build_demo|07.",
        "",
        "  |14textdeck-make play DEMO.DAT",
        "      plays a file at once;",
        "  |14textdeck-make bind DEMO.DAT -o demo",
        "      writes |15demo|07, a copy of the player that plays DEMO.DAT from",
        "      the directory it is started in.",
        "",
        "The player reads no options and no configuration: everything it",
        "shows comes from the presentation file.",
        "",
        "|03Press Enter or Esc to go back to the menu.",
    });
}

// A key and what it does, in two columns.
std::string key_row(std::string_view keys, std::string_view effect) {
    return padded_markup("  |15" + std::string(keys), 20) + "|07" + std::string(effect);
}

ScreenImage keys_text() {
    return framed_text({
        "",
        "|14In a menu",
        "",
        key_row("\x18 \x1B|07 or |15\x19 \x1A", "move the selection; it wraps around at the ends"),
        key_row("Home  End", "first item, last item"),
        key_row("Enter", "carry out the selected item"),
        key_row("Esc", "back to the parent menu; in the main menu: quit"),
        key_row("B", "export the selected item's screen, raw"),
        key_row("T", "export the selected item's screen as text"),
        "-",
        "|14In a screen",
        "",
        key_row("\x18  \x19", "scroll one line"),
        key_row("PgUp  PgDn", "scroll one page"),
        key_row("Home  End", "first page, last page"),
        key_row("B", "export the whole screen raw, as |15NAME<n>.bin"),
        key_row("T", "export it as text, as |15NAME<n>.txt"),
        key_row("Enter  Esc", "close the screen"),
        "",
        "While a screen scrolls by itself, any key stops it where it is;",
        "Enter or Esc closes it at once.",
        "-",
        "|14Exports",
        "",
        "Export files go into the |15current directory|07. NAME is the name of",
        "the presentation file without its extension, n a number that counts",
        "up from 1 for both kinds: here the first export is |15DEMO1.bin|07 or",
        "|15DEMO1.txt|07, the next one DEMO2, and so on. An existing file of the",
        "same name is replaced.",
        "",
        "A |15.bin|07 file holds the screen as stored: a character and an attribute",
        "for each cell, 160 bytes a line. A |15.txt|07 file holds the characters",
        "alone, 80 to a line. Exporting changes nothing on the screen.",
        "-",
        "|14Leaving",
        "",
        "Quit in the main menu, or Esc there, ends textdeck after a short",
        "goodbye. Ctrl+C ends it at once.",
        "",
        "|03Press Enter or Esc to go back to the menu.",
    });
}

ScreenImage frame_tour() {
    std::vector<std::string> lines{
        "",
        "|15The frame",
        "",
        "This screen is shown inside the |15frame|07: a page of its own, drawn with",
        "box characters, that leaves a window from row 5 to row 24. Only the",
        "window scrolls; the frame stays where it is.",
        "",
        "The item's |15title|07 and |11subtitle|07 are written into the head of the",
        "frame, and the |14bar|07 in the bottom border shows how far down you have",
        "read: it fills as you scroll, and it is full on the last page.",
        "",
        "Scroll with |15\x18 \x19|07, |15PgUp PgDn|07 and |15Home End|07. Try End, then Home.",
        "-",
    };
    for (int n = 1; n <= 40; ++n) {
        const bool fifth = n % 5 == 0;
        std::string number = std::to_string(n);
        if (number.size() < 2) number.insert(0, " ");
        lines.push_back(std::string(fifth ? "|14" : "|03") + repeated(glyph::single_h, 3) + (fifth ? " |15" : " |07") +
                        "line " + number + (fifth ? " |14" : " |03") + repeated(glyph::single_h, fifth ? 56 : 20 + n));
    }
    lines.push_back("-");
    lines.push_back("|14The end of the screen:|07 the bar is full.");
    lines.push_back("");
    lines.push_back("|03Press Enter or Esc to go back to the menu.");
    return framed_text(lines);
}

ScreenImage pipe_code_text() {
    std::vector<std::string> lines{
        "",
        "Labels, frame titles and subtitles and the two strings of the scroll",
        "bar are short texts in which |15pipe codes|07 choose colours: a bar and",
        "two characters. Screens need none: their colours are stored cell by",
        "cell. A colour set by a code lasts until the end of its text.",
        "-",
        "|14Foreground|07  ||01 .. ||15",
        "",
    };
    for (int row = 0; row < 5; ++row) {
        std::string line;
        for (int column = 0; column < 3; ++column) {
            const int code = 1 + row + column * 5;
            std::string number = std::to_string(code);
            if (number.size() < 2) number.insert(0, "0");
            line += padded_markup("|07||" + number + " |B0|" + number + " " +
                                      padded(std::string(colour_names[static_cast<std::size_t>(code)]), 14) + "|B1",
                                  24);
        }
        lines.push_back("  " + line);
    }
    lines.push_back("");
    lines.push_back("|14Background|07  ||B0 .. ||B7 (||B8 .. ||BF give the same eight)");
    lines.push_back("");
    std::string backgrounds = "  ";
    for (int code = 0; code < 8; ++code) {
        const std::string digit(1, static_cast<char>('0' + code));
        backgrounds += "|07||B" + digit + " |B" + digit + (code == 7 ? "|00" : "|15") + " Ab |B0 ";
    }
    lines.push_back(backgrounds);
    lines.push_back("");
    lines.push_back("|14Random|07");
    lines.push_back("");
    lines.push_back("  |15||RF|07   a random foreground     |15||RB|07   a random background");
    lines.push_back("  |15||RC|07   a random attribute, which may also set bit 7");
    lines.push_back("");
    lines.push_back("The diamonds in this screen's title are |15||RF|07 diamonds: open it");
    lines.push_back("again and they change colour. So do the stars of |15Showcase|07 in");
    lines.push_back("the main menu, each time the labels are drawn.");
    lines.push_back("");
    lines.push_back("|14Line end|07  ||NL|07 goes on in column 1 of the next row.");
    lines.push_back("");
    lines.push_back("Codes are not case-sensitive. A code that means nothing is shown as");
    lines.push_back("it stands: ||XY writes ||XY.");
    lines.push_back("-");
    lines.push_back("|14Example");
    lines.push_back("");
    lines.push_back("  The label  |15||B3||15\x10 Keys");
    lines.push_back("  shows      |B3|15\x10 Keys ");
    lines.push_back("");
    lines.push_back("|03Press Enter or Esc to go back to the menu.");
    return framed_text(lines);
}

// Unframed long screens.

void title_bar(Canvas& c, int row, std::string_view title, std::uint8_t attribute) {
    c.fill(1, row, columns, 1, ' ', attribute);
    c.write(2, row, title, attribute);
    c.write(columns - 30, row, "\x18\x19 PgUp PgDn Home End  Esc", attribute);
}

ScreenImage colour_chart() {
    constexpr int first_group_row = 7;
    Canvas c(first_group_row + 16 * 3 + 2, colour(light_grey, black));
    title_bar(c, 1, "Colour chart \xFA all 256 attributes", colour(white, light_blue));
    c.write(2, 3, "Each tile is drawn in the attribute it names, in hexadecimal: the low digit",
            colour(light_grey, black));
    c.write(2, 4, "is the foreground, the high digit the background. Backgrounds 8..F need bit 7",
            colour(light_grey, black));
    c.write(2, 5, "as a bright background, which this presentation switches on.", colour(light_grey, black));
    const char* const hex_digits = "0123456789ABCDEF";
    for (int background = 0; background < 16; ++background) {
        const int row = first_group_row + background * 3;
        c.write(2, row, std::string("|15") + hex_digits[background] + "x |07background", colour(light_grey, black));
        c.write(2, row + 1, std::string(colour_names[static_cast<std::size_t>(background)]), colour(dark_grey, black));
        for (int foreground = 0; foreground < 16; ++foreground) {
            const std::uint8_t attribute = colour(foreground, background);
            const int column = 17 + foreground * 4;
            const std::string tile{' ', hex_digits[background], hex_digits[foreground], ' '};
            c.write(column, row, tile, attribute);
            const std::string shades{static_cast<char>(glyph::block), static_cast<char>(glyph::shade_dark),
                                     static_cast<char>(glyph::shade_medium), static_cast<char>(glyph::shade_light)};
            c.write(column, row + 1, shades, attribute);
        }
    }
    c.write(2, c.rows() - 1, "|08Under each number: the foreground as a full block and the three shades.",
            colour(light_grey, black));
    return c.image();
}

ScreenImage glyph_table() {
    constexpr int first_table_row = 6;
    constexpr int showcase_row = first_table_row + 32 + 1;
    Canvas c(showcase_row + 17, colour(light_grey, black));
    title_bar(c, 1, "Code page 437 \xFA all 256 characters", colour(white, light_blue));
    c.write(2, 3, "Each code in hexadecimal beside its glyph; read down the columns. Codes 00h and", colour(light_grey, black));
    c.write(2, 4, "FFh are blanks, and even the control codes below 20h have glyphs of their own.", colour(light_grey, black));
    const char* const hex_digits = "0123456789ABCDEF";
    for (int code = 0; code < 256; ++code) {
        const int row = first_table_row + code % 32;
        const int column = 1 + (code / 32) * 10;
        const std::string hex{hex_digits[code / 16], hex_digits[code % 16]};
        c.write(column + 2, row, hex, colour(cyan, black));
        c.put(column + 5, row, ' ', colour(white, blue));
        c.put(column + 6, row, static_cast<std::uint8_t>(code), colour(white, blue));
        c.put(column + 7, row, ' ', colour(white, blue));
    }

    c.write(2, showcase_row, "|14Drawing with boxes, shades and blocks", colour(light_grey, black));
    struct Sample {
        const BoxStyle* style;
        std::string_view name;
        int hue;
    };
    const std::array<Sample, 4> samples{{{&single_box, "single", light_cyan},
                                         {&double_box, "double", yellow},
                                         {&double_top_box, "double top", light_green},
                                         {&double_side_box, "double side", light_magenta}}};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int column = 3 + static_cast<int>(i) * 19;
        c.box(*samples[i].style, column, showcase_row + 2, 17, 5, colour(samples[i].hue, black));
        c.centre(showcase_row + 3, std::string(samples[i].name), colour(white, black), column + 1, column + 15);
        const BoxStyle& s = *samples[i].style;
        const auto hex_of = [hex_digits](std::uint8_t code) {
            return std::string{hex_digits[code / 16], hex_digits[code % 16]};
        };
        c.centre(showcase_row + 4, hex_of(s.top_left) + " " + hex_of(s.top_right) + " " + hex_of(s.bottom_left) + " " +
                                       hex_of(s.bottom_right),
                 colour(dark_grey, black), column + 1, column + 15);
        c.centre(showcase_row + 5, hex_of(s.top) + " " + hex_of(s.side), colour(dark_grey, black), column + 1,
                 column + 15);
    }
    const int junction_row = showcase_row + 8;
    c.write(3, junction_row, "|07junctions  |11\xDA\xC2\xBF \xC3\xC5\xB4 \xC0\xC1\xD9   |14\xC9\xCB\xBB \xCC\xCE\xB9 \xC8\xCA\xBC"
                             "   |10\xD5\xD1\xB8 \xC6\xD8\xB5 \xD4\xCF\xBE   |13\xD6\xD2\xB7 \xC7\xD7\xB6 \xD3\xD0\xBD",
            colour(light_grey, black));
    c.write(3, junction_row + 2, "|07shades     ", colour(light_grey, black));
    const std::array<int, 5> hues{light_red, yellow, light_green, light_cyan, light_magenta};
    for (std::size_t i = 0; i < hues.size(); ++i) {
        const int column = 15 + static_cast<int>(i) * 9;
        const std::uint8_t attribute = colour(hues[i], black);
        c.write(column, junction_row + 2, "\xB0\xB1\xB2\xDB\xDB\xB2\xB1\xB0", attribute);
    }
    c.write(3, junction_row + 4, "|07blocks     |15\xDB \xDC \xDF \xDD \xDE   |07half blocks make two pixels of a cell:",
            colour(light_grey, black));
    draw_logo(c, 3, junction_row + 5, {light_red, yellow, light_green, light_cyan});
    return c.image();
}

ScreenImage credits_roll() {
    Canvas c(page_rows * 4, colour(light_grey, black));
    scatter_stars(c, 1, c.rows(), 1987);
    struct Line {
        int row;
        std::string_view text;
    };
    const std::array<Line, 29> lines{{
        {9, "|15A U T O - S C R O L L"},
        {11, "|07This screen rolls up by itself, one line every 40 ms."},
        {12, "|07Press any key to stop it where it is; Enter or Esc closes it."},
        {30, "|14t e x t d e c k"},
        {31, "|08presents"},
        {35, "|11STARRING"},
        {37, "|15the 80 x 25 text page"},
        {38, "|15sixteen colours on sixteen backgrounds"},
        {39, "|15all 256 glyphs of code page 437"},
        {43, "|11WITH"},
        {45, "|07palette fades  \xFA  frames and scroll bars"},
        {46, "|07pipe-coded labels  \xFA  raw and text exports"},
        {50, "|11KEYBOARD"},
        {52, "|07a BIOS keyboard buffer, emulated"},
        {56, "|11DISPLAY"},
        {58, "|07an emulated VGA: text page, cursor, DAC palette"},
        {62, "|11FILMED ON LOCATION IN"},
        {64, "|07your terminal"},
        {68, "|11NO PIXELS WERE HARMED"},
        {70, "|07in the making of this screen"},
        {86, "|14T H E   E N D"},
        {90, "|07Enter or Esc: back to the menu"},
        {91, "|08Home and \x19 scroll it by hand"},
        {18, "|08\x19"},
        {19, "|08\x19"},
        {20, "|08\x19"},
        {74, "|08\xFA \xFA \xFA"},
        {76, "|08\xFA \xFA \xFA"},
        {78, "|08\xFA \xFA \xFA"},
    }};
    for (const Line& line : lines) {
        c.fill(1, line.row, columns, 1, ' ', colour(light_grey, black));
        c.centre(line.row, line.text, colour(light_grey, black));
    }
    return c.image();
}

// A sunset over the sea, for the screen that fades to black when it closes.
ScreenImage sunset() {
    Canvas c(page_rows, colour(light_grey, black));
    // The sky runs from black at the top through blue, magenta and red to light red.
    constexpr std::array<int, 5> sky{black, blue, magenta, red, light_red};
    constexpr std::array<std::uint8_t, 4> steps{' ', glyph::shade_light, glyph::shade_medium, glyph::shade_dark};
    int row = 1;
    for (std::size_t band = 0; band + 1 < sky.size(); ++band) {
        for (const std::uint8_t step : steps) {
            c.fill(1, row++, columns, 1, step, colour(sky[band + 1], sky[band]));
        }
    }
    c.fill(1, row++, columns, 1, ' ', colour(yellow, light_red));
    constexpr int horizon = 18;  // the first row of the sea
    c.fill(1, row, columns, horizon - row, glyph::shade_light, colour(yellow, light_red));
    scatter_stars(c, 1, 1, 42, 9);
    scatter_stars(c, 5, 5, 7, 5);

    // The sun: a circle of 12 pixels' radius, two pixels a cell, cut by the horizon and by stripes.
    constexpr int centre_column = 40;
    constexpr int radius = 12;
    const int centre_pixel = (horizon - 1) * 2 + 1;
    for (int r = horizon - 7; r < horizon; ++r) {
        for (int col = centre_column - radius; col <= centre_column + radius + 1; ++col) {
            const auto lit = [&](int pixel) {
                const int dx = col * 2 - (centre_column * 2 + 1);
                const int dy = (pixel - centre_pixel) * 2;
                const bool striped = pixel > centre_pixel - 8 && pixel % 3 == 0;
                return dx * dx + dy * dy <= (2 * radius) * (2 * radius) && !striped;
            };
            const bool top = lit((r - 1) * 2);
            const bool bottom = lit((r - 1) * 2 + 1);
            if (!top && !bottom) continue;
            const std::uint8_t background = c.attribute_at(col, r) & 0xF0;
            const int hue = yellow;
            const std::uint8_t character = top && bottom ? glyph::block : top ? glyph::upper_half : glyph::lower_half;
            c.put(col, r, character, static_cast<std::uint8_t>(background | hue));
        }
    }

    // The sea, with the sun's reflection narrowing towards the shore.
    c.fill(1, horizon, columns, page_rows - horizon + 1, ' ', colour(light_blue, blue));
    for (int r = horizon; r <= page_rows; ++r) {
        for (int col = 1 + (r * 7) % 11; col <= columns; col += 9 + r % 4) {
            c.put(col, r, r % 2 == 0 ? '~' : glyph::single_h, colour(r > 21 ? cyan : light_blue, blue));
        }
        const int half = 14 - (r - horizon) * 2;
        for (int col = centre_column - half; col <= centre_column + 1 + half; ++col) {
            if ((col + r) % 3 == 0) continue;
            c.put(col, r, r == horizon ? glyph::upper_half : glyph::double_h,
                  colour(r < horizon + 2 ? yellow : light_red, blue));
        }
    }
    c.fill(1, 24, columns, 2, ' ', colour(light_grey, blue));
    c.centre(24, "|15Fade to black|07: press Enter and this picture fades out", colour(light_grey, blue));
    c.centre(25, "the menu then fades back in", colour(light_grey, blue));
    return c.image();
}

// --- Items ---

// Normal: light grey on the menu box's blue; selected: a white bar on cyan with a pointer. Both
// are as wide, so that each covers the other entirely. The tail fills the last columns.
struct LabelText {
    std::string name;
    std::string normal_tail;
    std::string selected_tail;
    int tail_width = 0;
};

player::ItemRecord labelled(ItemAction action, const LabelText& label) {
    const int room = label_width - label.tail_width;
    const std::string normal = "|B1" + padded("  " + label.name, room) + label.normal_tail;
    const std::string selected = "|B3|15\x10 " + padded(label.name, room - 2) + label.selected_tail;
    assert(normal.size() <= player::Label::capacity && selected.size() <= player::Label::capacity);
    assert(visible_width(normal) == label_width && visible_width(selected) == label_width);
    return authoring::make_item(action, normal, selected, label_column, 0);
}

ItemSpec view_item(const LabelText& label, ScreenId screen) { return {labelled(ItemAction::view, label), screen}; }

ItemSpec framed_item(const LabelText& label, ScreenId screen, std::string_view title, std::string_view subtitle) {
    ItemSpec item = view_item(label, screen);
    item.record.framed = 1;
    item.record.title = authoring::bounded<40>(std::string("|B1|15") + std::string(title));
    item.record.subtitle = authoring::bounded<40>(std::string("|B1|11") + std::string(subtitle));
    return item;
}

ItemSpec open_item(const LabelText& label, std::uint8_t target) {
    ItemSpec item{labelled(ItemAction::open_menu, label), std::nullopt};
    item.record.screen.start = target;
    item.record.screen.end = target;
    return item;
}

MenuSpec menu(std::uint8_t number, std::uint8_t parent, ScreenId background, std::vector<ItemSpec> items) {
    assert(items.size() <= max_labels);
    MenuSpec spec;
    spec.record.menu_number = number;
    spec.record.parent_menu = parent;
    spec.background = background;
    for (std::size_t k = 0; k < items.size(); ++k) {
        items[k].record.row = static_cast<std::uint8_t>(first_label_row + static_cast<int>(k) * label_spacing);
    }
    spec.items = std::move(items);
    return spec;
}

constexpr std::uint8_t main_menu = 1;
constexpr std::uint8_t showcase_menu = 2;
constexpr std::uint8_t reference_menu = 3;

LabelText plain(std::string name) { return {std::move(name), "", "", 0}; }

}  // namespace

authoring::PresentationBuilder demo_presentation() {
    authoring::PresentationBuilder builder;
    player::PresentationHeader& header = builder.header;
    header.bright_background = 1;
    header.menu_wrap = 1;
    header.keep_cursor = 0;
    header.fade_delay = 4;     // 64 steps: with the retrace waits about a second a fade
    header.reveal_delay = 40;  // a line every 40 ms

    builder.intro_screen = builder.add_screen(intro_card());
    header.intro_item.fade_after = 1;
    builder.exit_screen = builder.add_screen(goodbye_card());
    header.exit_item.fade_after = 1;

    builder.frame_screen = builder.add_screen(frame_page());
    player::FrameLayout& frame = header.frame;
    frame.first_text_row = frame_first_text_row;
    frame.title_column = 4;
    frame.title_row = 2;
    frame.subtitle_column = 4;
    frame.subtitle_row = 3;
    frame.bar_column = bar_column;
    frame.bar_row = 25;
    frame.bar_length = bar_length;
    frame.bar_filled = authoring::bounded<10>("|14\xDB");
    frame.bar_empty = authoring::bounded<10>("|08\xB0");

    const ScreenId about = builder.add_screen(about_text());
    const ScreenId keys = builder.add_screen(keys_text());
    const ScreenId credits = builder.add_screen(credits_roll());
    const ScreenId framed = builder.add_screen(frame_tour());
    const ScreenId fade = builder.add_screen(sunset());
    const ScreenId chart = builder.add_screen(colour_chart());
    const ScreenId glyphs = builder.add_screen(glyph_table());
    const ScreenId pipes = builder.add_screen(pipe_code_text());

    const ScreenId main_page = builder.add_screen(menu_page({
        "Main menu",
        "\x10 main menu \x11",
        colour(white, light_blue),
        light_cyan,
        {white, light_cyan, light_cyan, cyan},
        "|04\x18\x19|00 Select  |04Enter|00 Open  |04Esc|00 Quit  |04B T|00 Export screen",
        {
            "|15Welcome to textdeck!",
            "",
            "This demo is itself a textdeck",
            "presentation. Choose a topic on the",
            "left with the arrow keys and press",
            "|15Enter|07. Start with |15About textdeck|07.",
            "",
            "|15Showcase|07 and |15Reference|07 open menus",
            "of their own; |15Esc|07 comes back.",
            "",
            "|08The stars by Showcase are random.",
        },
    }));
    const ScreenId showcase_page = builder.add_screen(menu_page({
        "Showcase",
        "main menu \x10 showcase",
        colour(white, light_magenta),
        light_magenta,
        {white, light_magenta, light_magenta, magenta},
        "|04\x18\x19|00 Select  |04Enter|00 Open  |04Esc|00 Back  |04B T|00 Export screen",
        {
            "|15What the viewer can do.",
            "",
            "This menu |15fades out|07 on every Enter",
            "and in again on the next picture.",
            "",
            "|13\x07|07 a screen that rolls by itself",
            "|13\x07|07 a screen in the frame, with a bar",
            "|13\x07|07 a picture that fades as it closes",
            "|13\x07|07 all three at once",
        },
    }));
    const ScreenId reference_page = builder.add_screen(menu_page({
        "Reference",
        "main menu \x10 reference",
        colour(black, light_green),
        light_green,
        {white, light_green, light_green, green},
        "|04\x18\x19|00 Select  |04Enter|00 Open  |04Esc|00 Back  |04B T|00 Export screen",
        {
            "|15Tables to look things up in.",
            "",
            "|10\x07|07 the 256 attributes in colour",
            "|10\x07|07 the 256 characters of CP437",
            "|10\x07|07 the pipe codes of labels",
            "",
            "Press |15B|07 or |15T|07 on an item to save",
            "its screen without opening it; the",
            "files go into the current directory.",
        },
    }));

    builder.menus.push_back(menu(main_menu, main_menu, main_page,
                                 {
                                     framed_item(plain("About textdeck"), about, "About textdeck", "what it is and how it works"),
                                     framed_item(plain("Keys"), keys, "Keys", "menus, screens and exports"),
                                     open_item({"Showcase \xAF", "|RF\x0F|RF\x0F", "|RF\x0F|RF\x0F", 2}, showcase_menu),
                                     open_item(plain("Reference \xAF"), reference_menu),
                                     {labelled(ItemAction::quit, plain("Quit")), std::nullopt},
                                 }));

    ItemSpec rolling = view_item(plain("Auto-scroll"), credits);
    rolling.record.auto_scroll = 1;
    ItemSpec fading = view_item(plain("Fade to black"), fade);
    fading.record.fade_after = 1;
    ItemSpec everything = framed_item(plain("All at once"), framed, "All at once", "auto-scroll, frame, fade");
    everything.record.auto_scroll = 1;
    everything.record.fade_after = 1;
    MenuSpec showcase = menu(showcase_menu, main_menu, showcase_page,
                             {
                                 rolling,
                                 framed_item(plain("Framed screen"), framed, "The frame", "title, subtitle, scroll bar"),
                                 fading,
                                 everything,
                                 {labelled(ItemAction::back, plain("\x11 Back")), std::nullopt},
                             });
    showcase.record.fade_on_enter = 1;
    builder.menus.push_back(showcase);

    builder.menus.push_back(menu(reference_menu, main_menu, reference_page,
                                 {
                                     view_item(plain("Colour chart"), chart),
                                     view_item(plain("Glyph table"), glyphs),
                                     framed_item(plain("Pipe codes"), pipes, "|RF\x04|15 Pipe codes |RF\x04",
                                                 "colours in labels and titles"),
                                     {labelled(ItemAction::back, plain("\x11 Back")), std::nullopt},
                                 }));
    return builder;
}

}  // namespace demo
