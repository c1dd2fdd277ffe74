#pragma once

// textdeck-make inspect of an art file: its format, its size in cells, its SAUCE record, its
// iCE colours, and what textdeck does with it as a screen, each thing the import had to drop or
// approximate a "warning: " line. Text from the file (SAUCE fields) is code page 437 shown as
// UTF-8, with every byte a terminal would act on escaped as a message escapes it
// (posix/escaped_text.h).

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "authoring/art_formats.h"

namespace tools {

// The format to inspect a file in: none for a presentation the player can play (whatever its
// name), else the format its extension names as a manifest reads it, else the one its bytes
// plainly are (file_kind.h); none for anything else.
std::optional<authoring::ArtFormat> art_to_inspect(std::string_view file_name, std::span<const std::uint8_t> bytes);

// Prints the description and returns the number of warnings. A file that cannot be read as its
// format is described as far as its SAUCE record goes, with the reason as a warning.
int inspect_art(authoring::ArtFormat format, std::span<const std::uint8_t> file, std::ostream& out);

}  // namespace tools
