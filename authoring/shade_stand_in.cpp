#include "authoring/shade_stand_in.h"

#include <bit>

namespace authoring {

namespace {

constexpr std::uint8_t space = 0x20;
constexpr std::uint8_t light_shade = 0xB0;   // ░
constexpr std::uint8_t medium_shade = 0xB1;  // ▒
constexpr std::uint8_t dark_shade = 0xB2;    // ▓
constexpr std::uint8_t full_block = 0xDB;    // █
constexpr std::uint8_t lower_half = 0xDC;    // ▄
constexpr std::uint8_t left_half = 0xDD;     // ▌
constexpr std::uint8_t right_half = 0xDE;    // ▐
constexpr std::uint8_t upper_half = 0xDF;    // ▀
constexpr std::uint8_t black_square = 0xFE;  // ■

// What covers `quarters` of a cell: the shades, then the full block.
std::uint8_t shade_of(unsigned quarters) {
    constexpr std::uint8_t shades[] = {space, light_shade, medium_shade, dark_shade, full_block};
    return shades[quarters];
}

// A bar `eighths` thick grown from one side: its half block, the full block from six on.
std::uint8_t bar_of(unsigned eighths, std::uint8_t half) { return eighths >= 6 ? full_block : half; }

}  // namespace

std::optional<std::uint8_t> shade_stand_in(char32_t code_point) {
    // ▁ ▂ ▃ (▄) ▅ ▆ ▇: lower eighths.
    if (code_point >= 0x2581 && code_point <= 0x2587 && code_point != 0x2584)
        return bar_of(static_cast<unsigned>(code_point - 0x2580), lower_half);
    // ▉ ▊ ▋ (▌) ▍ ▎ ▏: left eighths, thinner as they go.
    if (code_point >= 0x2589 && code_point <= 0x258F && code_point != 0x258C)
        return bar_of(static_cast<unsigned>(0x2590 - code_point), left_half);
    if (code_point == 0x2594) return upper_half;  // ▔
    if (code_point == 0x2595) return right_half;  // ▕
    // ▖ ▗ ▘ ▙ ▚ ▛ ▜ ▝ ▞ ▟, each a set of quadrants.
    if (code_point >= 0x2596 && code_point <= 0x259F) {
        constexpr unsigned quadrants[] = {1, 1, 1, 3, 2, 3, 3, 1, 2, 3};
        return shade_of(quadrants[code_point - 0x2596]);
    }
    // Braille patterns: eight dots, a bit each; two dots cover a quarter.
    if (code_point >= 0x2800 && code_point <= 0x28FF) {
        const auto dots = static_cast<unsigned>(std::popcount(static_cast<unsigned>(code_point - 0x2800)));
        return shade_of(dots == 0 ? 0 : dots == 1 ? 1 : dots / 2);
    }
    switch (code_point) {
    case 0x25A4:  // ▤ horizontal lines
    case 0x25A5:  // ▥ vertical lines
    case 0x25A7:  // ▧ diagonal lines
    case 0x25A8:  // ▨
        return light_shade;
    case 0x25A6:  // ▦ crosshatch
        return medium_shade;
    case 0x25A9:  // ▩ diagonal crosshatch
        return dark_shade;
    case 0x25A3:  // ▣ a black square framed
    case 0x25AA:  // ▪ a small black square
        return black_square;
    default:
        return std::nullopt;
    }
}

}  // namespace authoring
