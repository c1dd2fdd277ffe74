#pragma once

// Box-drawing characters that code page 437 lacks, as the code page 437 character nearest in
// shape. Art saved as UTF-8 draws with Unicode's heavy, dashed and rounded lines where the PC
// had only single and double ones: each is the light line with the same arms (┏ as ┌, ╋ as ┼,
// ╭ as ┌, ┅ as ─), a half line is the whole one (╴ as ─), a diagonal is / \ or X.

#include <cstdint>
#include <optional>

namespace authoring {

// The stand-in's code, or none for a character outside these lines (and for those code page
// 437 has itself, which need none).
std::optional<std::uint8_t> line_stand_in(char32_t code_point);

}  // namespace authoring
