#pragma once

// textdeck-make text: the player's exports as UTF-8 text. Exports are code page 437, as the PC
// wrote them: a .txt export holds a screen's characters, 80 to a line, each full line ended by
// CR LF and a last, shorter line by nothing; a .bin export holds the screen image, a character
// byte and an attribute byte a cell, 160 bytes a line.
//
// Either is printed as lines of the characters the PC shows for its bytes (00h and FFh as
// spaces, the control codes as their glyphs), each ended by LF, so that a .bin export and a .txt
// export of the same screen print the same text. A .txt file of another shape (one edited since,
// or a last short line that holds an LF byte) is read as lines ended by LF or CR LF.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "tools/input_limits.h"

namespace tools {

enum class ExportForm { text, screen_image };

// A .bin file, by its extension in any letter case, is a screen image; any other is text.
ExportForm export_form_of(const std::filesystem::path& path);

std::string export_as_utf8(std::span<const std::uint8_t> bytes, ExportForm form);

// An export holds at most a range of a presentation file.
inline constexpr posix::SizeLimit export_limit{presentation_limit.most_bytes, "an export",
                                               "it holds a range of a presentation file"};

}  // namespace tools
