/*
 * Turns console bytes with PC attributes into UTF-8 text with SGR colour sequences. A single pass
 * remembers the attribute the terminal is showing and writes a new sequence only when a glyph
 * needs another one, so a run in one colour costs one sequence.
 */
#include "transcript/console_text_stream.h"

#include "console/cp437.h"
#include "console/utf8.h"
#include "console/vga_colour.h"
#include "transcript/sgr.h"

namespace transcript {

namespace {

constexpr std::uint8_t default_attribute = 0x07;

// Each sequence starts with 0, which clears earlier colours and blink, so nothing need be undone
// one by one. Attribute 0x1F is foreground 15 on background 1 and comes out as ESC[0;97;44m.
void append_attribute(std::string& out, std::uint8_t attribute, bool bright_background) {
    out += "\x1b[0";
    const unsigned foreground = attribute & 0x0FU;
    // Bits 4 to 6 only; bit 7 either adds 8 here or becomes blink below, so 0x87 is grey on
    // background 8 or blinking default colours.
    unsigned background = (attribute >> 4) & 0x07U;
    const bool bit7 = (attribute & 0x80U) != 0;
    if (bit7 && bright_background) background += 8;
    // Light grey on black is the terminal's default pair; in any other pairing grey is grey.
    if (foreground != 7 || background != 0) {
        out.push_back(';');
        append_number(out, ansi_colour_parameter(console::ansi_of_text_colour(static_cast<int>(foreground)), false));
    }
    if (background != 0) {
        out.push_back(';');
        append_number(out, ansi_colour_parameter(console::ansi_of_text_colour(static_cast<int>(background)), true));
    }
    if (bit7 && !bright_background) out += ";5";
    out.push_back('m');
}

}  // namespace

std::string format_console_text(std::span<const ConsoleByte> text, bool bright_background) {
    std::string out;
    std::uint8_t current = default_attribute;
    const auto reset = [&] {
        if (current != default_attribute) out += "\x1b[0m";
        current = default_attribute;
    };
    for (const ConsoleByte& written : text) {
        switch (written.byte) {
        // These draw no glyph, so the colour in force is left alone.
        case 7:
        case 8:
            out.push_back(static_cast<char>(written.byte));
            break;
        case 10:
        case 13:
            // Forgetting the colour makes the next glyph after the line end set it again.
            reset();
            out.push_back(static_cast<char>(written.byte));
            break;
        default:
            if (written.attribute != current) {
                current = written.attribute;
                if (current == default_attribute) {
                    out += "\x1b[0m";
                } else {
                    append_attribute(out, current, bright_background);
                }
            }
            console::append_utf8(out, console::cp437_to_unicode[written.byte]);
        }
    }
    reset();
    return out;
}

}  // namespace transcript
