#pragma once

// Saving a screen range of the presentation file into the current directory: raw, as whole
// lines of the screen image (".bin"), or as text, the characters 80 to a line (".txt").
// The files are numbered by export_counter, which goes up after every export.

#include <cstdint>
#include <string>

#include "console/machine.h"
#include "player/player.h"

namespace player {

// The base (data_file_name less its extension: 4 characters, or 5 when the name is 12 long),
// the counter in decimal, then the extension.
std::string export_file_name(const Player& player, const char* extension);

// A range whose end lies before its start exports nothing, but the file is still made and
// the counter still advances. Ranges longer than 65,535 lines or cells are exported whole.
// An export whose name leads to the presentation file itself (the naming rule gives its own
// name to a 12-character name whose 8th character is the counter's digit; a hard link or another
// letter case may lead there too) is refused as a create is, with the numbered line for 5, and
// the presentation is left whole. So is an export whose name is a symbolic link, wherever it
// leads: the export never writes through one.
void export_bin(console::Machine& machine, Player& player, std::int32_t start, std::int32_t end);
void export_txt(console::Machine& machine, Player& player, std::int32_t start, std::int32_t end);

}  // namespace player
