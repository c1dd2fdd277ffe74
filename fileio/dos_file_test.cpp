#include "fileio/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "testing/test_machine.h"

namespace fileio {
namespace {

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string text_of(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

class DosFileTest : public ::testing::Test {
protected:
    std::string path(std::string_view name) const { return (directory.path() / name).string(); }
    std::string write(std::string_view name, std::string_view contents) const {
        std::ofstream(path(name), std::ios::binary) << contents;
        return path(name);
    }
    std::string contents(std::string_view name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::uint8_t result() { return take_io_result(dos); }

    console::DosState dos;
    testing_support::TemporaryDirectory directory;
    RecordFile file;
    TextFile text;
};

TEST_F(DosFileTest, WritesAndReadsBackWholeRecords) {
    dos_open_write(dos, file, path("data"), 4);
    ASSERT_EQ(result(), 0);
    EXPECT_EQ(dos_block_write(dos, file, bytes_of("abcdefghijkl"), 3), 3);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(dos_file_size(dos, file), 3);
    EXPECT_EQ(dos_file_position(dos, file), 3);

    std::vector<std::uint8_t> read(8);
    dos_seek(dos, file, 1);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(dos_block_read(dos, file, read, 2), 2);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(text_of(read), "efghijkl");
    EXPECT_EQ(dos_file_position(dos, file), 3);

    dos_close(dos, file);
    EXPECT_EQ(result(), 0);
    EXPECT_FALSE(file.descriptor.is_open());
    EXPECT_EQ(contents("data"), "abcdefghijkl");
}

TEST_F(DosFileTest, OpenWriteAndCreateTextEmptyAnExistingFile) {
    write("data", "old contents");
    dos_open_write(dos, file, path("data"), 1);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(dos_file_size(dos, file), 0);

    write("data.txt", "old contents");
    dos_create_text(dos, text, path("data.txt"));
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(contents("data.txt"), "");
}

TEST_F(DosFileTest, ReadingPastTheEndGives100AndCountZeroSucceeds) {
    write("data", "0123456789");
    dos_open_read(dos, file, path("data"), 4);
    ASSERT_EQ(result(), 0);

    std::vector<std::uint8_t> read(12, '.');
    EXPECT_EQ(dos_block_read(dos, file, read, 3), 2);  // two whole records and half a third
    EXPECT_EQ(result(), 100);
    EXPECT_EQ(text_of(read), "0123456789..");

    dos_seek(dos, file, 100);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(dos_block_read(dos, file, read, 1), 0);
    EXPECT_EQ(result(), 100);
    EXPECT_EQ(dos_block_read(dos, file, read, 0), 0);
    EXPECT_EQ(result(), 0);
}

// The destination holds less than the records asked for: what does not fit is read and dropped.
TEST_F(DosFileTest, SmallDestinationIsNeverOverrun) {
    write("data", "0123456789abcdefghij");
    dos_open_read(dos, file, path("data"), 4);
    ASSERT_EQ(result(), 0);

    std::vector<std::uint8_t> small(5);  // exact size, so that a sanitizer sees any overrun
    EXPECT_EQ(dos_block_read(dos, file, small, 4), 4);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(text_of(small), "01234");
    EXPECT_EQ(dos_file_position(dos, file), 4);

    dos_seek(dos, file, 1);
    EXPECT_EQ(dos_block_read(dos, file, small, 6), 4);
    EXPECT_EQ(result(), 100);
    EXPECT_EQ(text_of(small), "45678");
    EXPECT_EQ(dos_file_position(dos, file), 5);

    EXPECT_EQ(dos_block_read(dos, file, {}, 1), 0);
    EXPECT_EQ(result(), 100);
}

TEST_F(DosFileTest, ShortWritesGive101) {
    dos_open_write(dos, file, path("data"), 4);
    EXPECT_EQ(dos_block_write(dos, file, bytes_of("abcdef"), 2), 1);  // source holds 1.5 records
    EXPECT_EQ(result(), 101);
    EXPECT_EQ(contents("data"), "abcdef");

    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    RecordFile full;
    dos_open_write(dos, full, "/dev/full", 1);
    ASSERT_EQ(result(), 0);
    EXPECT_EQ(dos_block_write(dos, full, bytes_of("abc"), 3), 0);
    EXPECT_EQ(result(), 101);
    dos_close(dos, full);

    dos_create_text(dos, text, "/dev/full");
    ASSERT_EQ(result(), 0);
    dos_write_char(dos, text, 'x');
    EXPECT_EQ(result(), 0);  // still in the buffer
    dos_close_text(dos, text);
    EXPECT_EQ(result(), 101);
    EXPECT_FALSE(text.descriptor.is_open());
}

TEST_F(DosFileTest, TextIsBufferedAndLinesEndInCrLf) {
    dos_create_text(dos, text, path("out.txt"));
    ASSERT_EQ(result(), 0);
    const std::string first(text_buffer_bytes - 1, 'a');
    for (const char c : first) dos_write_char(dos, text, c);
    EXPECT_EQ(contents("out.txt"), "");
    dos_write_char(dos, text, 'b');
    EXPECT_EQ(contents("out.txt"), first + "b");
    dos_write_char(dos, text, 'c');
    dos_write_line_end(dos, text);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(contents("out.txt"), first + "b");
    dos_close_text(dos, text);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(contents("out.txt"), first + "bc\r\n");
}

// A stop unwinds through the files it leaves open: their descriptors are closed, and text still
// in a buffer is lost, as it would be on DOS.
TEST_F(DosFileTest, AFileLeftOpenIsClosedWhenItEndsAndItsPendingTextIsLost) {
    int numbers[2];
    {
        RecordFile records;
        TextFile lines;
        dos_open_write(dos, records, path("out.bin"), 1);
        dos_create_text(dos, lines, path("out.txt"));
        dos_write_char(dos, lines, 'x');
        ASSERT_EQ(result(), 0);
        numbers[0] = records.descriptor.get();
        numbers[1] = lines.descriptor.get();
    }
    for (const int number : numbers) EXPECT_EQ(::fcntl(number, F_GETFD), -1) << number;
    EXPECT_EQ(contents("out.txt"), "");
}

// Record positions reach past 2 GiB in bytes.
TEST_F(DosFileTest, PositionsAreMultipliedInSixtyFourBits) {
    dos_open_write(dos, file, path("data"), 65535);
    dos_seek(dos, file, 40000);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(dos_file_position(dos, file), 40000);
    EXPECT_EQ(dos_file_size(dos, file), 0);
}

// As on DOS, a position before the start is one out of reach: moving there is no failure, reading
// or writing there is.
TEST_F(DosFileTest, SeekBeforeTheStartIsNoFailureButReadingOrWritingThereIs) {
    dos_open_write(dos, file, path("data"), 2);
    dos_block_write(dos, file, bytes_of("0123456789"), 5);
    ASSERT_EQ(result(), 0);
    std::vector<std::uint8_t> buffer(4, '.');
    for (const std::int32_t position : {-1, -40000, std::numeric_limits<std::int32_t>::min()}) {
        dos_seek(dos, file, position);
        EXPECT_EQ(result(), 0) << position;
        EXPECT_EQ(dos_file_position(dos, file), position);
        EXPECT_EQ(result(), 0) << position;
        EXPECT_EQ(dos_block_read(dos, file, buffer, 2), 0);
        EXPECT_EQ(result(), 100) << position;
        EXPECT_EQ(dos_block_read(dos, file, buffer, 0), 0);
        EXPECT_EQ(result(), 0) << "a read of nothing succeeds anywhere";
        EXPECT_EQ(dos_block_write(dos, file, bytes_of("ab"), 1), 0);
        EXPECT_EQ(result(), 101) << position;
    }
    EXPECT_EQ(text_of(buffer), "....");
    dos_seek(dos, file, 1);
    EXPECT_EQ(dos_block_read(dos, file, buffer, 2), 2);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(text_of(buffer), "2345");
    dos_close(dos, file);
    EXPECT_EQ(contents("data"), "0123456789");
}

TEST_F(DosFileTest, OpenFailuresMapOntoDosCodes) {
    write("plain", "x");
    std::filesystem::create_directory(path("folder"));
    enum Open { read, write_records, create };
    const struct {
        Open open;
        std::string name;
        int code;
    } cases[] = {
        {read, path("absent"), 2},
        {read, path("absent-dir/file"), 3},
        {write_records, path("absent-dir/file"), 3},
        {create, path("absent-dir/file"), 3},
        {read, path("plain/file"), 3},
        {read, path("folder"), 5},
        {write_records, path("folder"), 5},
        {create, path("folder"), 5},
        {read, "", 2},
    };
    for (const auto& c : cases) {
        RecordFile records;
        TextFile lines;
        switch (c.open) {
        case read:
            dos_open_read(dos, records, c.name, 1);
            break;
        case write_records:
            dos_open_write(dos, records, c.name, 1);
            break;
        case create:
            dos_create_text(dos, lines, c.name);
            break;
        }
        EXPECT_EQ(result(), c.code) << c.name << " opened as " << c.open;
        EXPECT_FALSE(records.descriptor.is_open());
        EXPECT_FALSE(lines.descriptor.is_open());
    }
}

TEST_F(DosFileTest, RefusedAccessGives5) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    std::filesystem::permissions(write("secret", "x"), std::filesystem::perms::none);
    std::filesystem::permissions(write("locked", "x"), std::filesystem::perms::owner_read);
    dos_open_read(dos, file, path("secret"), 1);
    EXPECT_EQ(result(), 5);
    dos_open_write(dos, file, path("locked"), 1);
    EXPECT_EQ(result(), 5);
}

// A presentation may be read-only, and the running program's own file cannot be written.
TEST_F(DosFileTest, OpensReadOnlyFilesForReadingOnlyAndNothingLeaksIntoChildren) {
    const std::string read_only = write("read-only", "abc");
    std::filesystem::permissions(read_only, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const struct {
        std::string name;
        std::function<void(RecordFile&)> open;
        int access;
    } cases[] = {
        {"read-only", [&](RecordFile& f) { dos_open_read(dos, f, read_only, 1); }, O_RDONLY},
        {"own program", [&](RecordFile& f) { dos_open_read(dos, f, "/proc/self/exe", 1); }, O_RDONLY},
        {"written", [&](RecordFile& f) { dos_open_write(dos, f, path("new"), 1); }, O_RDWR},
        {"text",
         [&](RecordFile& f) {
             dos_create_text(dos, text, path("new.txt"));
             f.descriptor = std::move(text.descriptor);
         },
         O_WRONLY},
    };
    for (const auto& c : cases) {
        RecordFile opened;
        c.open(opened);
        EXPECT_EQ(result(), 0) << c.name;
        ASSERT_TRUE(opened.descriptor.is_open()) << c.name;
        EXPECT_EQ(::fcntl(opened.descriptor.get(), F_GETFL) & O_ACCMODE, c.access) << c.name;
        EXPECT_NE(::fcntl(opened.descriptor.get(), F_GETFD) & FD_CLOEXEC, 0) << c.name;
        EXPECT_EQ(::fcntl(opened.descriptor.get(), F_GETFL) & O_NONBLOCK, 0) << c.name;
        dos_close(dos, opened);
        EXPECT_EQ(result(), 0) << c.name;
    }
    std::vector<std::uint8_t> read(3);
    dos_open_read(dos, file, read_only, 1);
    EXPECT_EQ(dos_block_read(dos, file, read, 3), 3);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(text_of(read), "abc");
}

TEST_F(DosFileTest, OperationsOnFilesNotOpenGive103) {
    std::vector<std::uint8_t> buffer(4);
    const std::function<void()> operations[] = {
        [&] { dos_seek(dos, file, 0); },
        [&] { dos_block_read(dos, file, buffer, 1); },
        [&] { dos_block_write(dos, file, buffer, 1); },
        [&] { dos_file_size(dos, file); },
        [&] { dos_file_position(dos, file); },
        [&] { dos_close(dos, file); },
        [&] { dos_write_char(dos, text, 'x'); },
        [&] { dos_write_line_end(dos, text); },
        [&] { dos_close_text(dos, text); },
    };
    for (std::size_t i = 0; i < std::size(operations); ++i) {
        operations[i]();
        EXPECT_EQ(take_io_result(dos), 103) << "operation " << i;
        EXPECT_EQ(dos.io_result, 0) << "taking clears the result";
    }

    write("data", "x");
    dos_open_read(dos, file, path("data"), 1);
    dos_close(dos, file);
    dos_close(dos, file);
    EXPECT_EQ(result(), 103) << "closed twice";
}

TEST_F(DosFileTest, StaleDescriptorGives6) {
    const int stale = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(stale, 0);
    ::close(stale);
    for (const std::optional<ReadAhead>& read_ahead : {std::optional<ReadAhead>(), std::optional(ReadAhead{})}) {
        RecordFile closed_behind_our_back{Descriptor(stale), "stale", 1, {}, read_ahead};
        std::vector<std::uint8_t> buffer(1);
        EXPECT_EQ(dos_block_read(dos, closed_behind_our_back, buffer, 1), 0);
        EXPECT_EQ(result(), 6) << "read ahead: " << read_ahead.has_value();
        closed_behind_our_back.descriptor.release();  // its number may belong to another file by now
    }
}

// Bytes that repeat neither with the records nor with the blocks read ahead.
std::string patterned(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// A file opened for reading is read ahead in blocks; one opened for writing is read directly. The
// same steps give both the same records, codes, positions and bytes: moves back and forth within
// the block and outside it, reads across the block's end and longer than a block, a destination
// that takes less than is read, short reads at the end and reads after them.
TEST_F(DosFileTest, ReadingAheadGivesTheRecordsCodesAndPositionsOfReadingDirectly) {
    // The bytes where blocks begin and end are those of blocks of 64 KiB. No block's end is a
    // record's end, and the file ends inside a record after more than two blocks.
    constexpr std::uint16_t record_size = 10;
    const std::string bytes = patterned(14000 * record_size + 5);
    static_assert(read_ahead_bytes % record_size != 0 && 14000 * record_size > 2 * read_ahead_bytes);
    const struct {
        std::optional<std::int32_t> seek;  // none: read on from where the last read ended
        std::uint16_t count;
        std::size_t destination_size;
        std::uint16_t records;
        std::uint8_t code;
        std::int32_t position_after;
        std::optional<std::size_t> first_byte;  // where the bytes read begin; none where none are
    } steps[] = {
        {3, 2, 20, 2, 0, 5, 30},                     // the first block begins at byte 30
        {4, 1, 10, 1, 0, 5, 40},                     // back, within the block
        {6555, 2, 20, 2, 0, 6557, 65550},            // across the block's end at byte 65566
        {6556, 1, 10, 1, 0, 6557, 65560},            // back, just before the block
        {3, 1, 10, 1, 0, 4, 30},                     // back, far before it
        {6000, 7000, 70000, 7000, 0, 13000, 60000},  // longer than a block
        {{}, 3, 5, 3, 0, 13003, 130000},             // 25 bytes read and dropped
        {13999, 3, 30, 1, 100, 14000, 139990},       // a whole record and 5 bytes, then the end
        {{}, 1, 10, 0, 100, 14000, 140005},          // after a short read
        {13998, 2, 20, 2, 0, 14000, 139980},         // the last records, after the end was met
        {14000, 1, 10, 0, 100, 14000, 140000},       // only part of a record left
        {20000, 1, 10, 0, 100, 20000, {}},           // past the end
        {{}, 0, 0, 0, 0, 20000, {}},                 // nothing, anywhere
        {-1, 1, 10, 0, 100, -1, {}},                 // before the start
        {0, 1, 10, 1, 0, 1, 0},
        {{}, 1, 10, 1, 0, 2, 10},
    };
    write("data", bytes);
    RecordFile read_ahead_file;
    dos_open_read(dos, read_ahead_file, path("data"), record_size);
    ASSERT_EQ(result(), 0);
    ASSERT_TRUE(read_ahead_file.read_ahead.has_value());
    dos_open_write(dos, file, path("direct"), record_size);
    ASSERT_EQ(dos_block_write(dos, file, bytes_of(bytes), 14000), 14000);
    ASSERT_EQ(dos_block_write(dos, file, bytes_of(bytes).last(5), 1), 0);
    ASSERT_EQ(result(), 101);  // the 5 bytes are written all the same
    ASSERT_FALSE(file.read_ahead.has_value());

    for (RecordFile* const tried : {&read_ahead_file, &file}) {
        for (std::size_t n = 0; n < std::size(steps); ++n) {
            const auto& step = steps[n];
            SCOPED_TRACE(testing::Message() << "step " << n << (tried == &file ? ", read directly" : ", read ahead"));
            if (step.seek) {
                dos_seek(dos, *tried, *step.seek);
                ASSERT_EQ(result(), 0);
            }
            std::string read(step.destination_size, '\xFF');
            EXPECT_EQ(
                dos_block_read(dos, *tried, {reinterpret_cast<std::uint8_t*>(read.data()), read.size()}, step.count),
                step.records);
            EXPECT_EQ(result(), step.code);
            EXPECT_EQ(dos_file_position(dos, *tried), step.position_after);
            EXPECT_EQ(result(), 0);
            std::string expected(step.destination_size, '\xFF');
            if (step.first_byte) {
                const std::size_t wanted = std::size_t{step.count} * record_size;
                const std::string delivered = bytes.substr(*step.first_byte, std::min(read.size(), wanted));
                expected.replace(0, delivered.size(), delivered);
            }
            EXPECT_EQ(read, expected);
        }
    }
}

// The read calls of this process so far, from the kernel's own count; none where it keeps none.
std::optional<long> read_calls_so_far() {
    std::ifstream io("/proc/self/io");
    for (std::string field; io >> field;) {
        long value = 0;
        if (!(io >> value)) break;
        if (field == "syscr:") return value;
    }
    return std::nullopt;
}

// The loader reads records in file order, each at the position the last read left: a few calls
// of the system a block, not one or two a record.
TEST_F(DosFileTest, RecordsReadInFileOrderCostAFewSystemCallsABlock) {
    constexpr std::uint16_t record_size = 179;
    const std::string bytes = patterned(3 * read_ahead_bytes);
    write("data", bytes);
    dos_open_read(dos, file, path("data"), record_size);
    ASSERT_EQ(result(), 0);
    const std::optional<long> before = read_calls_so_far();
    if (!before) GTEST_SKIP() << "the kernel counts no read calls here";
    std::vector<std::uint8_t> record(record_size);
    std::size_t records = 0;
    for (;;) {
        dos_seek(dos, file, dos_file_position(dos, file));
        if (dos_block_read(dos, file, record, 1) == 0) break;
        ASSERT_EQ(text_of(record), bytes.substr(records * record_size, record_size));
        ++records;
    }
    EXPECT_EQ(result(), 100);
    EXPECT_EQ(records, bytes.size() / record_size);
    const std::optional<long> after = read_calls_so_far();
    ASSERT_TRUE(after);
    EXPECT_LE(*after - *before, 3 + 4) << "three blocks, the end of the file, and the reads of the count itself";
}

// A file opened for reading refuses writes as before, and what it has read ahead stays right.
TEST_F(DosFileTest, AWriteToAFileOpenedForReadingFailsAndMovesNothing) {
    const std::string bytes = patterned(100);
    write("data", bytes);
    dos_open_read(dos, file, path("data"), 4);
    std::vector<std::uint8_t> read(4);
    dos_block_read(dos, file, read, 1);
    ASSERT_EQ(result(), 0);
    EXPECT_EQ(dos_block_write(dos, file, bytes_of("abcd"), 1), 0);
    EXPECT_EQ(result(), 6);
    EXPECT_EQ(dos_file_position(dos, file), 1);
    EXPECT_EQ(dos_block_read(dos, file, read, 1), 1);
    EXPECT_EQ(text_of(read), bytes.substr(4, 4));
    EXPECT_EQ(contents("data"), bytes);
}

// A file opened again, or closed and opened, reads the new file from its start, not a block it
// read ahead before.
TEST_F(DosFileTest, OpeningAgainForgetsWhatWasReadAhead) {
    write("first", "0123456789");
    write("second", "abcdefghij");
    std::vector<std::uint8_t> read(2);
    const std::function<void()> reopenings[] = {
        [&] { dos_open_read(dos, file, path("second"), 2); },
        [&] {
            dos_close(dos, file);
            dos_open_read(dos, file, path("second"), 2);
        },
    };
    for (const auto& reopen : reopenings) {
        dos_open_read(dos, file, path("first"), 2);
        dos_seek(dos, file, 1);
        dos_block_read(dos, file, read, 1);
        ASSERT_EQ(text_of(read), "23");
        reopen();
        EXPECT_EQ(dos_file_position(dos, file), 0);
        for (const std::string expected : {"ab", "cd"}) {
            EXPECT_EQ(dos_block_read(dos, file, read, 1), 1);
            EXPECT_EQ(text_of(read), expected);
        }
        dos_seek(dos, file, 1);
        EXPECT_EQ(dos_block_read(dos, file, read, 1), 1);
        EXPECT_EQ(text_of(read), "cd");
        EXPECT_EQ(result(), 0);
    }
}

}  // namespace
}  // namespace fileio
