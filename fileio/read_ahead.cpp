#include "fileio/read_ahead.h"

#include <algorithm>

namespace fileio {

namespace {

// The block after the one read; none at the end of the file or after an error. Bytes that came
// before an error are kept, and the next read past them meets the error again.
posix::Transfer read_next_block(ReadAhead& ahead, int descriptor) {
    if (ahead.block.empty()) ahead.block.resize(read_ahead_bytes);
    const posix::Transfer transfer = posix::read_all(descriptor, ahead.block);
    ahead.block_start = ahead.block_end;
    ahead.block_end += static_cast<std::int64_t>(transfer.bytes);
    return transfer;
}

}  // namespace

bool holds(const ReadAhead& ahead, std::int64_t offset) {
    return offset >= ahead.block_start && offset <= ahead.block_end;
}

void restart_at(ReadAhead& ahead, std::int64_t offset) {
    ahead.block_start = offset;
    ahead.block_end = offset;
    ahead.offset = offset;
}

posix::Transfer read_ahead(ReadAhead& ahead, int descriptor, std::span<std::uint8_t> destination,
                           std::uint64_t wanted) {
    posix::Transfer transfer;
    while (transfer.bytes < wanted) {
        if (ahead.offset == ahead.block_end) {
            const posix::Transfer next = read_next_block(ahead, descriptor);
            if (next.bytes == 0) {
                transfer.error = next.error;
                break;
            }
        }
        const auto moved = static_cast<std::size_t>(std::min<std::uint64_t>(
            static_cast<std::uint64_t>(ahead.block_end - ahead.offset), wanted - transfer.bytes));
        if (transfer.bytes < destination.size()) {
            const auto from = ahead.block.begin() + (ahead.offset - ahead.block_start);
            std::copy_n(from, std::min(moved, destination.size() - transfer.bytes),
                        destination.begin() + static_cast<std::ptrdiff_t>(transfer.bytes));
        }
        ahead.offset += static_cast<std::int64_t>(moved);
        transfer.bytes += moved;
    }
    return transfer;
}

}  // namespace fileio
