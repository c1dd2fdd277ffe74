#pragma once

// Block characters that code page 437 lacks, as the code page 437 block or shade nearest to it.
// Art saved as UTF-8, much of it made from pictures by programs, draws with Unicode's finer
// blocks where the PC had only halves, the full block and three shades:
// - a bar of eighths (▁ ▃ ▊ ▏ ▔) is the half block on its side, or the full block from
//   three quarters on;
// - quadrants (▖ ▚ ▜) and braille patterns (⠁ ⣿) are the shade of what they cover, a quarter
//   ░, a half ▒, three quarters ▓, all █, and the blank pattern ⠀ a space; a pattern with any
//   dot is never blank;
// - squares filled with lines or hatching (▤ ▦ ▩) are a shade too, denser for denser fills,
//   and the small and framed black squares (▪ ▣) are ■.

#include <cstdint>
#include <optional>

namespace authoring {

// The stand-in's code, or none for a character outside these blocks (and for those code page
// 437 has itself, which need none).
std::optional<std::uint8_t> shade_stand_in(char32_t code_point);

}  // namespace authoring
