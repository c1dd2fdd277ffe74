#include "console/machine.h"

namespace console {

std::span<std::uint8_t> page_from(Machine& machine, std::size_t offset) {
    machine.front_end->page_written(true);
    if (offset >= machine.display.text_page.size()) return {};
    return std::span<std::uint8_t>(machine.display.text_page).subspan(offset);
}

void push_key(Machine& machine, KeyStroke key) {
    if (machine.keyboard.buffer.size() < keyboard_buffer_capacity) machine.keyboard.buffer.push_back(key);
}

void press_break(Machine& machine) { machine.keyboard.break_pressed = true; }

}  // namespace console
