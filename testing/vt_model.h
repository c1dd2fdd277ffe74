#pragma once

// A small model of a VT/xterm terminal, for checking what the terminal renderer's bytes make a
// terminal show. It knows exactly the sequences the renderer emits and is strict about them:
// anything else (an unknown sequence, a parameter it does not model, a scroll operation with the
// cursor outside the scroll region) is an error, so that a renderer change relying on behaviour
// nobody has modelled fails its tests instead of passing unseen.
//
// Modelled: UTF-8 text (every character one cell wide); CR, LF (scrolling at the bottom margin),
// BS, BEL; CUP, CUU, CUD, CUF, CUB, CHA, VPA; DECSTBM (which homes the cursor); IL and DL inside
// the scroll region; ECH, EL and ED 2; SGR 0, 39, 49, 30-37, 40-47, 90-97, 100-107, 38/48;5;n
// and 38/48;2;r;g;b; DEC modes 7 (auto-wrap), 25 (cursor) and 2026 (synchronized output, no
// effect on the picture); the 16-entry palette, set by OSC 4 ; n ; rgb:R/G/B (1 to 4 hex digits a
// component) and reset to the terminal's own by OSC 104 ; n or OSC 104, ended by ST or BEL
// (a palette query, or an entry past 15, is an error). Erased and scrolled-in cells take the
// current background (BCE).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A colour as SGR sets it.
struct VtColour {
    enum class Kind : std::uint8_t { default_colour, indexed, rgb };
    Kind kind = Kind::default_colour;
    std::uint32_t value = 0;  // the palette index, or 0xRRGGBB
    bool operator==(const VtColour&) const = default;
};

struct VtCell {
    char32_t glyph = U' ';
    VtColour foreground;
    VtColour background;
    bool written = false;  // a character was written here, not just erased
    bool operator==(const VtCell&) const = default;
};

class VtModel {
public:
    VtModel(int columns = 80, int rows = 25);

    // Feeds bytes; returns false (and keeps the first error) at anything the model does not
    // know. A sequence may be split across calls.
    bool feed(std::string_view bytes);
    const std::string& error() const { return error_; }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const VtCell& cell(int column, int row) const;  // 1-based
    int cursor_column() const { return cursor_column_; }
    int cursor_row() const { return cursor_row_; }
    bool cursor_visible() const { return cursor_visible_; }
    bool auto_wrap() const { return auto_wrap_; }
    bool scroll_region_is_whole_screen() const { return top_margin_ == 1 && bottom_margin_ == rows_; }
    VtColour foreground() const { return foreground_; }
    VtColour background() const { return background_; }
    // What palette entry 0..15 was set to, as 0xRRGGBB; none: the terminal's own colour.
    std::optional<std::uint32_t> palette_entry(int index) const;
    // A colour as it is seen, 0xRRGGBB: an indexed one 0..15 through the palette; none where the
    // terminal's own colours decide (the default colours, an entry not set, an index past 15).
    std::optional<std::uint32_t> seen(VtColour colour) const;

private:
    bool fail(std::string message);
    bool control(char32_t code);
    bool escape(char final_byte);
    bool csi(std::string_view parameters, char final_byte);
    bool sgr(const std::vector<int>& parameters);
    bool osc(std::string_view text);
    void put(char32_t glyph);
    VtCell& at(int column, int row);
    VtCell blank() const;
    void erase(int column, int row, int count);
    // Moves rows first..last of the scroll region `count` rows up (negative: down).
    void scroll(int first, int last, int count);

    int columns_;
    int rows_;
    std::vector<VtCell> cells_;
    int cursor_column_ = 1;
    int cursor_row_ = 1;
    bool wrap_pending_ = false;
    bool auto_wrap_ = true;
    bool cursor_visible_ = true;
    int top_margin_ = 1;
    int bottom_margin_;
    VtColour foreground_;
    VtColour background_;
    std::array<std::optional<std::uint32_t>, 16> palette_{};
    std::string pending_;  // an unfinished sequence or character
    std::string error_;
};

}  // namespace testing_support
