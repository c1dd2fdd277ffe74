#include "fileio/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>

#include "fileio/dos_error.h"
#include "fileio/name_lookup.h"
#include "posix/transfer.h"

namespace fileio {

namespace {

static_assert(sizeof(off_t) >= 8, "record positions need 64-bit file offsets");

constexpr mode_t new_file_mode = 0666;  // narrowed by the umask, as for any new file

using posix::Transfer;

int open_retrying(const std::string& name, int flags) {
    int descriptor;
    do {
        descriptor = ::open(name.c_str(), flags | O_CLOEXEC, new_file_mode);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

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

// A failed close still releases the descriptor; EINTR there means it is closed.
std::uint8_t close_descriptor(int& descriptor) {
    const int result = ::close(descriptor);
    const int error = errno;
    descriptor = -1;
    return result == 0 || error == EINTR ? 0 : dos_error_code(error);
}

std::uint8_t flush(TextFile& file) {
    const Transfer transfer = posix::write_all(file.descriptor, file.buffer);
    const std::size_t wanted = file.buffer.size();
    file.buffer.clear();  // text that could not be written is lost, as on DOS
    if (transfer.error != 0) return dos_error_code(transfer.error);
    return transfer.bytes < wanted ? disk_write_error : 0;
}

void put_text(console::DosState& dos, TextFile& file, std::string_view text) {
    if (file.descriptor < 0) {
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

void open_record_file(console::DosState& dos, RecordFile& file, std::string_view name, std::uint16_t record_size,
                      int flags) {
    if (file.descriptor >= 0) close_descriptor(file.descriptor);
    file.name = std::string(name);
    file.record_size = record_size;
    const int descriptor = open_retrying(file.name, flags);
    if (descriptor < 0) {
        dos.io_result = dos_open_error_code(errno, file.name);
        return;
    }
    // Linux opens a directory for reading; DOS refuses it.
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        int rejected = descriptor;
        close_descriptor(rejected);
        dos.io_result = access_denied;
        return;
    }
    file.descriptor = descriptor;
    dos.io_result = 0;
}

}  // namespace

void dos_open_read(console::DosState& dos, RecordFile& file, std::string_view name, std::uint16_t record_size) {
    open_record_file(dos, file, existing_file_name(name), record_size, O_RDONLY);
}

void dos_open_write(console::DosState& dos, RecordFile& file, std::string_view name, std::uint16_t record_size) {
    open_record_file(dos, file, name, record_size, O_RDWR | O_CREAT | O_TRUNC);
}

void dos_create_text(console::DosState& dos, TextFile& file, std::string_view name) {
    if (file.descriptor >= 0) {
        flush(file);
        close_descriptor(file.descriptor);
    }
    file.name = std::string(name);
    file.buffer.clear();
    file.buffer.reserve(text_buffer_bytes);
    const int descriptor = open_retrying(file.name, O_WRONLY | O_CREAT | O_TRUNC);
    if (descriptor < 0) {
        dos.io_result = dos_open_error_code(errno, file.name);
        return;
    }
    file.descriptor = descriptor;
    dos.io_result = 0;
}

void dos_close(console::DosState& dos, RecordFile& file) {
    if (file.descriptor < 0) {
        dos.io_result = file_not_open;
        return;
    }
    dos.io_result = close_descriptor(file.descriptor);
}

void dos_close_text(console::DosState& dos, TextFile& file) {
    if (file.descriptor < 0) {
        dos.io_result = file_not_open;
        return;
    }
    const std::uint8_t flushed = flush(file);
    const std::uint8_t closed = close_descriptor(file.descriptor);
    dos.io_result = flushed != 0 ? flushed : closed;
}

void dos_seek(console::DosState& dos, RecordFile& file, std::int32_t position) {
    if (file.descriptor < 0) {
        dos.io_result = file_not_open;
        return;
    }
    const std::int64_t offset = std::int64_t{position} * file.record_size;
    dos.io_result = ::lseek(file.descriptor, static_cast<off_t>(offset), SEEK_SET) < 0 ? dos_error_code(errno) : 0;
}

std::uint16_t dos_block_read(console::DosState& dos, RecordFile& file, std::span<std::uint8_t> destination,
                             std::uint16_t count) {
    if (file.descriptor < 0) {
        dos.io_result = file_not_open;
        return 0;
    }
    const std::uint64_t wanted = std::uint64_t{count} * file.record_size;
    const std::size_t fitting = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, destination.size()));
    Transfer transfer = posix::read_all(file.descriptor, destination.first(fitting));
    if (transfer.error == 0 && transfer.bytes == fitting && fitting < wanted) {
        const Transfer skipped = skip_by_reading(file.descriptor, wanted - fitting);
        transfer.bytes += skipped.bytes;
        transfer.error = skipped.error;
    }
    const std::uint16_t records =
        file.record_size == 0 ? count : static_cast<std::uint16_t>(transfer.bytes / file.record_size);
    if (transfer.error != 0) {
        dos.io_result = transfer.error == EIO ? disk_read_error : dos_error_code(transfer.error);
    } else {
        dos.io_result = records < count ? disk_read_error : 0;
    }
    return records;
}

std::uint16_t dos_block_write(console::DosState& dos, RecordFile& file, std::span<const std::uint8_t> source,
                              std::uint16_t count) {
    if (file.descriptor < 0) {
        dos.io_result = file_not_open;
        return 0;
    }
    const std::uint64_t wanted = std::uint64_t{count} * file.record_size;
    const std::size_t fitting = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, source.size()));
    const Transfer transfer = posix::write_all(file.descriptor, source.first(fitting));
    const std::uint16_t records =
        file.record_size == 0 ? count : static_cast<std::uint16_t>(transfer.bytes / file.record_size);
    if (transfer.error != 0) {
        dos.io_result = transfer.error == EIO ? disk_write_error : dos_error_code(transfer.error);
    } else {
        dos.io_result = records < count ? disk_write_error : 0;
    }
    return records;
}

std::int32_t dos_file_size(console::DosState& dos, RecordFile& file) {
    if (file.descriptor < 0) {
        dos.io_result = file_not_open;
        return 0;
    }
    struct stat status {};
    if (::fstat(file.descriptor, &status) != 0) {
        dos.io_result = dos_error_code(errno);
        return 0;
    }
    dos.io_result = 0;
    return records_in(status.st_size, file.record_size);
}

std::int32_t dos_file_position(console::DosState& dos, RecordFile& file) {
    if (file.descriptor < 0) {
        dos.io_result = file_not_open;
        return 0;
    }
    const off_t offset = ::lseek(file.descriptor, 0, SEEK_CUR);
    if (offset < 0) {
        dos.io_result = dos_error_code(errno);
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
