#include "fileio/checked_file.h"

#include "fileio/io_error.h"

namespace fileio {

namespace {

bool failed(console::Machine& machine) { return check_io(machine, take_io_result(machine.dos), true); }

}  // namespace

void open_read(console::Machine& machine, RecordFile& file, std::string_view name, std::uint16_t record_size) {
    dos_open_read(machine.dos, file, name, record_size);
    failed(machine);
}

void open_write(console::Machine& machine, RecordFile& file, std::string_view name, std::uint16_t record_size,
                const RecordFile* spared) {
    dos_open_write(machine.dos, file, name, record_size, spared);
    failed(machine);
}

void create_text(console::Machine& machine, TextFile& file, std::string_view name, const RecordFile* spared) {
    dos_create_text(machine.dos, file, name, spared);
    failed(machine);
}

void close_file(console::Machine& machine, RecordFile& file) {
    dos_close(machine.dos, file);
    failed(machine);
}

void close_text(console::Machine& machine, TextFile& file) {
    dos_close_text(machine.dos, file);
    failed(machine);
}

void read_at(console::Machine& machine, RecordFile& file, std::int32_t position, std::span<std::uint8_t> destination,
             std::uint16_t count) {
    dos_seek(machine.dos, file, position);
    if (failed(machine)) return;
    dos_block_read(machine.dos, file, destination, count);
    failed(machine);
}

}  // namespace fileio
