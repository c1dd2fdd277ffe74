#include "fileio/dos_file.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <utility>

#include "fileio/dos_error.h"
#include "fileio/file_opening.h"
#include "fileio/name_lookup.h"
#include "posix/transfer.h"

namespace fileio {

namespace {

static_assert(sizeof(off_t) >= 8, "record positions need 64-bit file offsets");

using posix::Transfer;

// Reads and drops up to count bytes.
Transfer skip_by_reading(int descriptor, std::uint64_t count) {
    std::array<std::uint8_t, 4096> scratch;
    Transfer transfer;
    while (transfer.bytes < count) {
        const std::size_t chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(count - transfer.bytes, scratch.size()));
        const Transfer part = posix::read_all(descriptor, std::span(scratch).first(chunk));
        transfer.bytes += part.bytes;
        transfer.error = part.error;
        if (part.error != 0 || part.bytes < chunk) break;
    }
    return transfer;
}

// Reads `wanted` bytes at the descriptor's offset: what fits into destination, the rest dropped.
Transfer read_directly(int descriptor, std::span<std::uint8_t> destination, std::uint64_t wanted) {
    Transfer transfer = posix::read_all(descriptor, destination);
    if (transfer.error == 0 && transfer.bytes == destination.size() && destination.size() < wanted) {
        const Transfer skipped = skip_by_reading(descriptor, wanted - destination.size());
        transfer.bytes += skipped.bytes;
        transfer.error = skipped.error;
    }
    return transfer;
}

std::uint8_t close_descriptor(Descriptor& descriptor) {
    const int error = descriptor.close();
    return error == 0 ? 0 : dos_error_code(error, FileOperation::close);
}

std::uint8_t flush(TextFile& file) {
    const Transfer transfer = posix::write_all(file.descriptor.get(), file.buffer);
    const std::size_t wanted = file.buffer.size();
    file.buffer.clear();  // text that could not be written is lost, as on DOS
    if (transfer.error != 0) return dos_error_code(transfer.error, FileOperation::write);
    return transfer.bytes < wanted ? disk_write_error : 0;
}

void put_text(console::DosState& dos, TextFile& file, std::string_view text) {
    if (!file.descriptor.is_open()) {
        dos.io_result = file_not_open;
        return;
    }
    for (const char character : text) {
        file.buffer.push_back(character);
        if (file.buffer.size() >= text_buffer_bytes) {
            if (const std::uint8_t code = flush(file); code != 0) {
                dos.io_result = code;
                return;
            }
        }
    }
    dos.io_result = 0;
}

std::int32_t records_in(std::int64_t bytes, std::uint16_t record_size) {
    if (record_size == 0) return 0;  // records of no bytes have no count to give
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(bytes / record_size, std::numeric_limits<std::int32_t>::max()));
}

const Descriptor* spared_descriptor(const RecordFile* spared) {
    return spared != nullptr ? &spared->descriptor : nullptr;
}

void open_record_file(console::DosState& dos, RecordFile& file, std::string_view name, std::uint16_t record_size,
                      OpenMode mode, const RecordFile* spared) {
    file.descriptor.close();
    file.name = std::string(name);
    file.record_size = record_size;
    file.position_before_start.reset();
    file.read_ahead.reset();
    OpenedFile opened = open_file(file.name, mode, spared_descriptor(spared));
    file.descriptor = std::move(opened.descriptor);
    dos.io_result = opened.code;
}

}  // namespace

void dos_open_read(console::DosState& dos, RecordFile& file, std::string_view name, std::uint16_t record_size) {
    open_record_file(dos, file, existing_file_name(name), record_size, OpenMode::read, nullptr);
    if (dos.io_result == 0) file.read_ahead.emplace();
}

void dos_open_write(console::DosState& dos, RecordFile& file, std::string_view name, std::uint16_t record_size,
                    const RecordFile* spared) {
    open_record_file(dos, file, name, record_size, OpenMode::create_read_write, spared);
}

void dos_create_text(console::DosState& dos, TextFile& file, std::string_view name, const RecordFile* spared) {
    if (file.descriptor.is_open()) {
        flush(file);
        file.descriptor.close();
    }
    file.name = std::string(name);
    file.buffer.clear();
    file.buffer.reserve(text_buffer_bytes);
    OpenedFile opened = open_file(file.name, OpenMode::create_write, spared_descriptor(spared));
    file.descriptor = std::move(opened.descriptor);
    dos.io_result = opened.code;
}

void dos_close(console::DosState& dos, RecordFile& file) {
    if (!file.descriptor.is_open()) {
        dos.io_result = file_not_open;
        return;
    }
    file.read_ahead.reset();
    dos.io_result = close_descriptor(file.descriptor);
}

void dos_close_text(console::DosState& dos, TextFile& file) {
    if (!file.descriptor.is_open()) {
        dos.io_result = file_not_open;
        return;
    }
    const std::uint8_t flushed = flush(file);
    const std::uint8_t closed = close_descriptor(file.descriptor);
    dos.io_result = flushed != 0 ? flushed : closed;
}

void dos_seek(console::DosState& dos, RecordFile& file, std::int32_t position) {
    if (!file.descriptor.is_open()) {
        dos.io_result = file_not_open;
        return;
    }
    const std::int64_t offset = std::int64_t{position} * file.record_size;
    if (offset < 0) {
        file.position_before_start = position;
        dos.io_result = 0;
        return;
    }
    file.position_before_start.reset();
    if (file.read_ahead && holds(*file.read_ahead, offset)) {
        file.read_ahead->offset = offset;
        dos.io_result = 0;
        return;
    }
    if (::lseek(file.descriptor.get(), static_cast<off_t>(offset), SEEK_SET) < 0) {
        dos.io_result = dos_error_code(errno, FileOperation::seek);
        return;
    }
    if (file.read_ahead) restart_at(*file.read_ahead, offset);
    dos.io_result = 0;
}

std::uint16_t dos_block_read(console::DosState& dos, RecordFile& file, std::span<std::uint8_t> destination,
                             std::uint16_t count) {
    if (!file.descriptor.is_open()) {
        dos.io_result = file_not_open;
        return 0;
    }
    if (file.position_before_start) {
        dos.io_result = count == 0 ? 0 : disk_read_error;
        return 0;
    }
    const std::uint64_t wanted = std::uint64_t{count} * file.record_size;
    const std::size_t fitting = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, destination.size()));
    const Transfer transfer =
        file.read_ahead ? read_ahead(*file.read_ahead, file.descriptor.get(), destination.first(fitting), wanted)
                        : read_directly(file.descriptor.get(), destination.first(fitting), wanted);
    const std::uint16_t records =
        file.record_size == 0 ? count : static_cast<std::uint16_t>(transfer.bytes / file.record_size);
    if (transfer.error != 0) {
        dos.io_result = dos_error_code(transfer.error, FileOperation::read);
    } else {
        dos.io_result = records < count ? disk_read_error : 0;
    }
    return records;
}

std::uint16_t dos_block_write(console::DosState& dos, RecordFile& file, std::span<const std::uint8_t> source,
                              std::uint16_t count) {
    if (!file.descriptor.is_open()) {
        dos.io_result = file_not_open;
        return 0;
    }
    if (file.position_before_start) {
        dos.io_result = count == 0 ? 0 : disk_write_error;
        return 0;
    }
    const std::uint64_t wanted = std::uint64_t{count} * file.record_size;
    const std::size_t fitting = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, source.size()));
    const Transfer transfer = posix::write_all(file.descriptor.get(), source.first(fitting));
    const std::uint16_t records =
        file.record_size == 0 ? count : static_cast<std::uint16_t>(transfer.bytes / file.record_size);
    if (transfer.error != 0) {
        dos.io_result = dos_error_code(transfer.error, FileOperation::write);
    } else {
        dos.io_result = records < count ? disk_write_error : 0;
    }
    return records;
}

std::int32_t dos_file_size(console::DosState& dos, RecordFile& file) {
    if (!file.descriptor.is_open()) {
        dos.io_result = file_not_open;
        return 0;
    }
    struct stat status {};
    if (::fstat(file.descriptor.get(), &status) != 0) {
        dos.io_result = dos_error_code(errno, FileOperation::size);
        return 0;
    }
    dos.io_result = 0;
    return records_in(status.st_size, file.record_size);
}

std::int32_t dos_file_position(console::DosState& dos, RecordFile& file) {
    if (!file.descriptor.is_open()) {
        dos.io_result = file_not_open;
        return 0;
    }
    if (file.position_before_start) {
        dos.io_result = 0;
        return *file.position_before_start;
    }
    if (file.read_ahead) {
        dos.io_result = 0;
        return records_in(file.read_ahead->offset, file.record_size);
    }
    const off_t offset = ::lseek(file.descriptor.get(), 0, SEEK_CUR);
    if (offset < 0) {
        dos.io_result = dos_error_code(errno, FileOperation::seek);
        return 0;
    }
    dos.io_result = 0;
    return records_in(offset, file.record_size);
}

void dos_write_char(console::DosState& dos, TextFile& file, char character) {
    put_text(dos, file, std::string_view(&character, 1));
}

void dos_write_line_end(console::DosState& dos, TextFile& file) { put_text(dos, file, "\r\n"); }

std::uint8_t take_io_result(console::DosState& dos) {
    const std::uint8_t code = dos.io_result;
    dos.io_result = 0;
    return code;
}

}  // namespace fileio
