#include "testing/test_machine.h"

#include <unistd.h>
#include <atomic>

namespace testing_support {

namespace {
std::size_t cell_index(int column, int row) {
    return static_cast<std::size_t>((row - 1) * console::screen_columns + (column - 1)) * console::cell_bytes;
}
}  // namespace

std::uint8_t char_at(const console::Machine& machine, int column, int row) {
    return machine.display.text_page.at(cell_index(column, row));
}

std::uint8_t attribute_at(const console::Machine& machine, int column, int row) {
    return machine.display.text_page.at(cell_index(column, row) + 1);
}

std::string text_at(const console::Machine& machine, int column, int row, int length) {
    std::string text;
    for (int offset = 0; offset < length; ++offset) {
        text.push_back(static_cast<char>(char_at(machine, column + offset, row)));
    }
    return text;
}

std::string row_text(const console::Machine& machine, int row) {
    std::string text = text_at(machine, 1, row, console::screen_columns);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

TemporaryDirectory::TemporaryDirectory() {
    static std::atomic<unsigned> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("textdeck-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support
