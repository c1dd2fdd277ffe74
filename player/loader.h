#pragma once

// Brings a presentation into the program: the file's name from the tail of the program's own
// file, then the header and every menu and item record, read in file order.

#include <string_view>

#include "console/machine.h"
#include "player/player.h"

namespace player {

// The exit status of a program file that carries no presentation name.
inline constexpr int unbound_program_status = 78;
inline constexpr std::size_t name_tail_size = TailName::stored_size;
// What a program file that carries no presentation name says, in lines that fit a terminal of
// 80 columns.
inline constexpr std::string_view unbound_message =
    "This program carries no presentation: none has been bound to it.\r\n"
    "Bind one with \"textdeck-make bind NAME -o PROGRAM\", which writes a copy of the\r\n"
    "player that plays the presentation file NAME from the current directory, or\r\n"
    "play a file directly with \"textdeck-make play FILE\".\r\n";

// Sets data_file_name from the last 21 bytes of the program file. A length byte of 0 or above
// 20 means no presentation was ever bound to this copy of the program: that ends it with a
// message saying how to bind one.
void read_tail_name(console::Machine& machine, Player& player);

// Saves the palette, opens data_file and reads the records; the file stays open.
void load_presentation(console::Machine& machine, Player& player);

}  // namespace player
