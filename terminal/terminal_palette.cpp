#include "terminal/terminal_palette.h"

#include "console/vga_colour.h"

namespace terminal {

namespace {

constexpr std::string_view string_terminator = "\x1b\\";

void append_hex(std::string& out, unsigned value, int digits) {
    constexpr std::string_view hex = "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out.push_back(hex[(value >> shift) & 0x0FU]);
}

void append_entry_start(std::string& out, std::string_view command, std::size_t index) {
    out += "\x1b]";
    out += command;
    out.push_back(';');
    out += std::to_string(index);
}

// OSC 4 ; n ; rgb:… ST with the components at `digits` hex digits each.
void append_palette_entry(std::string& out, std::size_t index, std::array<unsigned, 3> components, int digits) {
    append_entry_start(out, "4", index);
    out += ";rgb:";
    for (std::size_t component = 0; component < components.size(); ++component) {
        if (component > 0) out.push_back('/');
        append_hex(out, components[component], digits);
    }
    out += string_terminator;
}

}  // namespace

std::string render_palette(const Palette* previous, const Palette& current) {
    std::string out;
    for (std::size_t index = 0; index < queried_palette_entries; ++index) {
        // The PC's colour order and the ANSI one differ by a swap of red and blue, both ways.
        const int colour = console::text_colour_of_ansi(static_cast<unsigned>(index));
        const console::Rgb now = console::text_colour_rgb(current, colour);
        if (previous != nullptr && console::text_colour_rgb(*previous, colour) == now) continue;
        append_palette_entry(out, index, {now.red, now.green, now.blue}, 2);
    }
    return out;
}

std::string palette_restore(const std::array<std::optional<ReportedColour>, queried_palette_entries>& reported) {
    std::string out;
    for (std::size_t index = 0; index < reported.size(); ++index) {
        if (const auto& colour = reported[index]) {
            append_palette_entry(out, index, {colour->red, colour->green, colour->blue}, 4);
        } else {
            append_entry_start(out, "104", index);
            out += string_terminator;
        }
    }
    return out;
}

PaletteChoice palette_choice(std::string_view setting) {
    if (setting == "terminal") return PaletteChoice::terminal;
    if (setting == "cells") return PaletteChoice::cells;
    return PaletteChoice::detect;
}

bool use_terminal_palette(PaletteChoice choice, const TerminalAnswers& answers) {
    switch (choice) {
    case PaletteChoice::terminal:
        return true;
    case PaletteChoice::cells:
        return false;
    case PaletteChoice::detect:
        break;
    }
    return answers.palette_reported();
}

}  // namespace terminal
