#pragma once

// The checked file operations: a failure writes the error line and ends the program, so when one
// of these returns it has succeeded.

#include <cstdint>
#include <span>
#include <string_view>

#include "console/machine.h"
#include "fileio/dos_file.h"

namespace fileio {

// For reading only: the program's own file and read-only presentations open as well.
void open_read(console::Machine& machine, RecordFile& file, std::string_view name, std::uint16_t record_size);
// Neither creates over the file `spared` has open: that is refused with 5 (see dos_open_write).
void open_write(console::Machine& machine, RecordFile& file, std::string_view name, std::uint16_t record_size,
                const RecordFile* spared = nullptr);
void create_text(console::Machine& machine, TextFile& file, std::string_view name, const RecordFile* spared = nullptr);
void close_file(console::Machine& machine, RecordFile& file);
void close_text(console::Machine& machine, TextFile& file);

// Moves to position, then reads count records; fewer records than count is a failure.
void read_at(console::Machine& machine, RecordFile& file, std::int32_t position, std::span<std::uint8_t> destination,
             std::uint16_t count);

}  // namespace fileio
