#pragma once

// DOS-style file services over POSIX. None of them checks or throws: each leaves its DOS result
// code (0 on success) in dos.io_result, where it waits until taken.
//
// A record file counts positions and sizes in records of record_size bytes. One opened for
// reading is read ahead in blocks (see read_ahead.h), with the positions, counts and result
// codes of reading it directly. A text file is written in order through a buffer of
// text_buffer_bytes, so its text reaches the file when the buffer fills or the file is closed. A
// file that ends without being closed, as when the program stops, has its descriptor closed by
// its owner; what a text file still held in its buffer is lost, as it is when a DOS program
// stops.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/dos_state.h"
#include "fileio/descriptor.h"
#include "fileio/read_ahead.h"

namespace fileio {

inline constexpr std::size_t text_buffer_bytes = 128;

struct RecordFile {
    Descriptor descriptor;
    std::string name;
    std::uint16_t record_size = 128;
    // Where a seek before the start left the file. DOS takes such a position as one out of
    // reach: the seek succeeds, and reading or writing there fails.
    std::optional<std::int32_t> position_before_start;
    // Engaged for a file opened for reading only, which nothing can be written through, so that
    // no write ever has to make way for bytes read ahead. Other files are read directly: a
    // device written as a file answers a move or a position asked for itself.
    std::optional<ReadAhead> read_ahead;
};

struct TextFile {
    Descriptor descriptor;
    std::string name;
    std::string buffer;
};

// Opens an existing file for reading only, at its start. Where no file has the exact name, the
// one whose name differs only in letter case is taken. A file that is already open is closed
// first.
void dos_open_read(console::DosState& dos, RecordFile& file, std::string_view name, std::uint16_t record_size);
// Creates the file or empties it, for reading and writing. Where the name leads to the file that
// `spared` has open (also through a hard link or in another letter case), that file is left as
// it is and the result is 5, as for a create that is refused. A name that is a symbolic link is
// refused with 5 too: nothing is written through one.
void dos_open_write(console::DosState& dos, RecordFile& file, std::string_view name, std::uint16_t record_size,
                    const RecordFile* spared = nullptr);
// Creates the file or empties it, for writing; `spared` as for dos_open_write.
void dos_create_text(console::DosState& dos, TextFile& file, std::string_view name, const RecordFile* spared = nullptr);

void dos_close(console::DosState& dos, RecordFile& file);
// Writes out the buffer, then closes.
void dos_close_text(console::DosState& dos, TextFile& file);

// A position past the end or before the start is no failure; the next read there is (100), as is
// a write before the start (101).
void dos_seek(console::DosState& dos, RecordFile& file, std::int32_t position);

// Returns the number of whole records read; fewer than count gives 100. A destination smaller
// than count records takes what fits and the rest is read and dropped, so the position and the
// result are those of the whole read.
std::uint16_t dos_block_read(console::DosState& dos, RecordFile& file, std::span<std::uint8_t> destination,
                             std::uint16_t count);
// Returns the number of whole records written; fewer than count (a source smaller than count
// records among the causes) gives 101.
std::uint16_t dos_block_write(console::DosState& dos, RecordFile& file, std::span<const std::uint8_t> source,
                              std::uint16_t count);

// In whole records; 0 on failure, and capped at the largest i32. A position before the start is
// the one the seek asked for.
std::int32_t dos_file_size(console::DosState& dos, RecordFile& file);
std::int32_t dos_file_position(console::DosState& dos, RecordFile& file);

void dos_write_char(console::DosState& dos, TextFile& file, char character);
// Carriage return and line feed.
void dos_write_line_end(console::DosState& dos, TextFile& file);

// The pending result code, which is cleared.
std::uint8_t take_io_result(console::DosState& dos);

}  // namespace fileio
