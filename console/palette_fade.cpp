#include "console/palette_fade.h"

#include "console/timing.h"

namespace console {

namespace {

void fade_step(Machine& machine, const Palette& buffer, std::uint8_t level, std::uint16_t delay_ms) {
    wait_retrace(machine);
    set_palette_level(machine, buffer, level);
    wait_ms(machine, delay_ms);
}

}  // namespace

void save_palette(const Machine& machine, Palette& buffer) { buffer = machine.display.dac; }

void set_palette_level(Machine& machine, const Palette& buffer, std::uint8_t level) {
    for (std::size_t index = 0; index < buffer.size(); ++index) {
        machine.display.dac[index] = static_cast<std::uint8_t>(level * buffer[index] / full_palette_level);
    }
}

void fade_out(Machine& machine, const Palette& buffer, std::uint16_t delay_ms) {
    for (int level = full_palette_level; level >= 0; --level) {
        fade_step(machine, buffer, static_cast<std::uint8_t>(level), delay_ms);
    }
}

void fade_in(Machine& machine, const Palette& buffer, std::uint16_t delay_ms) {
    for (int level = 0; level <= full_palette_level; ++level) {
        fade_step(machine, buffer, static_cast<std::uint8_t>(level), delay_ms);
    }
}

}  // namespace console
