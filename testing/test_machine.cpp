#include "testing/test_machine.h"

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

}  // namespace testing_support
