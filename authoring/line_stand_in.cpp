#include "authoring/line_stand_in.h"

namespace authoring {

namespace {

// Code page 437's light lines.
constexpr std::uint8_t horizontal = 0xC4;      // ─
constexpr std::uint8_t vertical = 0xB3;        // │
constexpr std::uint8_t down_right = 0xDA;      // ┌
constexpr std::uint8_t down_left = 0xBF;       // ┐
constexpr std::uint8_t up_right = 0xC0;        // └
constexpr std::uint8_t up_left = 0xD9;         // ┘
constexpr std::uint8_t vertical_right = 0xC3;  // ├
constexpr std::uint8_t vertical_left = 0xB4;   // ┤
constexpr std::uint8_t down_across = 0xC2;     // ┬
constexpr std::uint8_t up_across = 0xC1;       // ┴
constexpr std::uint8_t cross = 0xC5;           // ┼

// U+250C to U+254B come in runs of one shape, each run every mix of light and heavy arms.
struct ShapeRun {
    char32_t first;
    char32_t last;
    std::uint8_t light;
};
constexpr ShapeRun shape_runs[] = {
    {0x250C, 0x250F, down_right},  {0x2510, 0x2513, down_left},      {0x2514, 0x2517, up_right},
    {0x2518, 0x251B, up_left},     {0x251C, 0x2523, vertical_right}, {0x2524, 0x252B, vertical_left},
    {0x252C, 0x2533, down_across}, {0x2534, 0x253B, up_across},      {0x253C, 0x254B, cross},
};

}  // namespace

std::optional<std::uint8_t> line_stand_in(char32_t code_point) {
    // Heavy and dashed straight lines, horizontal and vertical in turn: ━ ┃ ┄ ┅ ┆ ┇ ┈ ┉ ┊ ┋.
    if (code_point >= 0x2501 && code_point <= 0x250B && code_point != 0x2502) {
        return code_point <= 0x2503 ? (code_point == 0x2501 ? horizontal : vertical)
                                    : ((code_point - 0x2504) / 2 % 2 == 0 ? horizontal : vertical);
    }
    for (const ShapeRun& run : shape_runs) {
        // The first of each run is the light shape code page 437 has.
        if (code_point > run.first && code_point <= run.last) return run.light;
    }
    switch (code_point) {
    case 0x254C:  // ╌
    case 0x254D:  // ╍
        return horizontal;
    case 0x254E:  // ╎
    case 0x254F:  // ╏
        return vertical;
    case 0x256D:  // ╭
        return down_right;
    case 0x256E:  // ╮
        return down_left;
    case 0x256F:  // ╯
        return up_left;
    case 0x2570:  // ╰
        return up_right;
    case 0x2571:  // ╱
        return '/';
    case 0x2572:  // ╲
        return '\\';
    case 0x2573:  // ╳
        return 'X';
    default:
        break;
    }
    // Half lines, left, up, right and down in turn, light, heavy and mixed: ╴ ╵ ╶ ╷ ... ╿.
    if (code_point >= 0x2574 && code_point <= 0x257F) return code_point % 2 == 0 ? horizontal : vertical;
    return std::nullopt;
}

}  // namespace authoring
