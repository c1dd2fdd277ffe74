#pragma once

// A file read a block ahead of its reader. Records read one after another in file order, and
// moves among the bytes already read, then cost no system call each: the loader's thousands of
// small records come in a few large reads.
//
// The reader's place is kept here, so asking for it needs no system call either. The
// descriptor's own offset always stands at the end of the block, where the next block is read
// from. A reader moved outside the block moves the descriptor, and the block starts again empty
// there.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "posix/transfer.h"

namespace fileio {

inline constexpr std::size_t read_ahead_bytes = 64 * 1024;

struct ReadAhead {
    // The file's bytes from block_start to block_end; taken from the heap at the first read.
    std::vector<std::uint8_t> block;
    std::int64_t block_start = 0;
    std::int64_t block_end = 0;  // where the descriptor stands
    std::int64_t offset = 0;     // the reader's place, from block_start to block_end
};

// Whether the reader can move to offset without moving the descriptor: inside the block or at
// either of its ends.
bool holds(const ReadAhead& ahead, std::int64_t offset);

// For a descriptor just moved to offset: the reader stands there, and nothing is read ahead.
void restart_at(ReadAhead& ahead, std::int64_t offset);

// Moves `wanted` bytes from the reader's place as posix::read_all would from a descriptor
// standing there: the first destination.size() of them into destination, the rest dropped. The
// reader moves on by the bytes moved, so a short read ends where the file did. An error is the
// one of the read that found no more bytes.
posix::Transfer read_ahead(ReadAhead& ahead, int descriptor, std::span<std::uint8_t> destination, std::uint64_t wanted);

}  // namespace fileio
