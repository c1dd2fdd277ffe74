#include "player/export.h"

#include <array>
#include <string>

#include "fileio/checked_file.h"
#include "fileio/stop.h"
#include "player/screen_copy.h"

namespace player {

std::string export_file_name(const Player& player, const char* extension) {
    const std::string_view name = player.data_file_name.text();
    const int base_length = static_cast<int>(name.size()) - (name.size() == 12 ? 5 : 4);
    std::string file_name(name.substr(0, base_length > 0 ? static_cast<std::size_t>(base_length) : 0));
    file_name += std::to_string(player.export_counter);
    file_name += extension;
    return file_name;
}

void export_bin(console::Machine& machine, Player& player, std::int32_t start, std::int32_t end) {
    fileio::RecordFile out;
    fileio::open_write(machine, out, export_file_name(player, ".bin"), 1, &player.data_file);
    fileio::dos_seek(machine.dos, player.data_file, start);
    fileio::io_fatal_stop(machine);
    std::array<std::uint8_t, console::line_bytes> line{};
    const std::int64_t line_count = range_size({start, end}) / static_cast<std::int64_t>(line.size());
    for (std::int64_t n = 0; n < line_count; ++n) {
        fileio::dos_block_read(machine.dos, player.data_file, line, line.size());
        fileio::io_fatal_stop(machine);
        fileio::dos_block_write(machine.dos, out, line, line.size());
        fileio::io_fatal_stop(machine);
    }
    fileio::close_file(machine, out);
    ++player.export_counter;
}

void export_txt(console::Machine& machine, Player& player, std::int32_t start, std::int32_t end) {
    fileio::TextFile out;
    fileio::create_text(machine, out, export_file_name(player, ".txt"), &player.data_file);
    fileio::dos_seek(machine.dos, player.data_file, start);
    fileio::io_fatal_stop(machine);
    const std::int64_t cells = range_size({start, end}) / static_cast<std::int64_t>(console::cell_bytes);
    std::array<std::uint8_t, 1> character{};
    std::array<std::uint8_t, 1> attribute{};
    for (std::int64_t cell = 1; cell <= cells; ++cell) {
        fileio::dos_block_read(machine.dos, player.data_file, character, 1);
        fileio::io_fatal_stop(machine);
        fileio::dos_block_read(machine.dos, player.data_file, attribute, 1);
        fileio::io_fatal_stop(machine);
        fileio::dos_write_char(machine.dos, out, static_cast<char>(character[0]));
        fileio::io_fatal_stop(machine);
        if (cell % console::screen_columns == 0) {
            fileio::dos_write_line_end(machine.dos, out);
            fileio::io_fatal_stop(machine);
        }
    }
    fileio::close_text(machine, out);
    ++player.export_counter;
}

}  // namespace player
