#include "console/machine.h"

namespace console {

Machine::Machine(FrontEnd& front_end_in) : front_end(&front_end_in) {
    for (std::size_t offset = 0; offset < text_page.size(); offset += 2) {
        text_page[offset] = ' ';
        text_page[offset + 1] = 0x07;
    }
}

std::span<std::uint8_t> page_from(Machine& machine, std::size_t offset) {
    machine.page_drawn = true;
    ++machine.page_writes;
    if (offset >= machine.text_page.size()) return {};
    return std::span<std::uint8_t>(machine.text_page).subspan(offset);
}

void push_key(Machine& machine, KeyStroke key) {
    if (machine.keyboard.size() < keyboard_buffer_capacity) machine.keyboard.push_back(key);
}

void press_break(Machine& machine) { machine.break_pressed = true; }

}  // namespace console
