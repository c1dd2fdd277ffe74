#include "player/loader.h"

#include <array>
#include <new>

#include "console/palette_fade.h"
#include "console/program_end.h"
#include "console/standard_output.h"
#include "fileio/checked_file.h"
#include "fileio/dos_error.h"
#include "fileio/stop.h"

namespace player {

namespace {

// Reads the next record where the previous read ended.
template <std::size_t Size>
std::array<std::uint8_t, Size> read_next(console::Machine& machine, Player& player) {
    const std::int32_t position = fileio::dos_file_position(machine.dos, player.data_file);
    fileio::io_fatal_stop(machine);
    std::array<std::uint8_t, Size> bytes{};
    fileio::read_at(machine, player.data_file, position, bytes, Size);
    return bytes;
}

[[noreturn]] void stop_unbound(console::Machine& machine) {
    console::write_standard_output(
        machine,
        "This program carries no presentation: none has been bound to it.\r\n"
        "Bind one with \"textdeck-make bind NAME -o PROGRAM\", which writes a copy of the player\r\n"
        "that plays the presentation file NAME from the current directory, or play a file\r\n"
        "directly with \"textdeck-make play FILE\".\r\n");
    throw console::ProgramEnd{unbound_program_status};
}

}  // namespace

void read_tail_name(console::Machine& machine, Player& player) {
    fileio::RecordFile program;
    fileio::open_read(machine, program, machine.dos.program_path, 1);
    const std::int32_t size = fileio::dos_file_size(machine.dos, program);
    fileio::io_fatal_stop(machine);
    std::array<std::uint8_t, name_tail_size> tail{};
    fileio::read_at(machine, program, size - static_cast<std::int32_t>(name_tail_size), tail, name_tail_size);
    fileio::close_file(machine, program);
    player.data_file_name = decode_string<TailName::capacity>(tail);
    if (player.data_file_name.length == 0 || player.data_file_name.length > TailName::capacity) {
        stop_unbound(machine);
    }
}

void load_presentation(console::Machine& machine, Player& player) {
    console::save_palette(machine, player.saved_palette);
    player.faded_out = false;
    fileio::open_read(machine, player.data_file, player.data_file_name.text(), 1);

    std::array<std::uint8_t, PresentationHeader::stored_size> header{};
    fileio::read_at(machine, player.data_file, PresentationHeader::file_offset, header, header.size());
    player.header = decode_header(header);

    try {
        for (std::size_t m = 1; m <= player.header.menu_count; ++m) {
            auto& menu = player.menu_table[m];
            menu = std::make_unique<Menu>();
            menu->record = decode_menu(read_next<MenuRecord::stored_size>(machine, player));
            menu->items.reserve(menu->record.item_count);
            for (std::size_t k = 1; k <= menu->record.item_count; ++k) {
                menu->items.push_back(std::make_unique<ItemRecord>());
                *menu->items.back() = decode_item(read_next<ItemRecord::stored_size>(machine, player));
            }
        }
    } catch (const std::bad_alloc&) {
        fileio::fatal_stop(machine, fileio::heap_overflow);
    }
}

}  // namespace player
