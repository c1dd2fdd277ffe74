#include "authoring/tundra_art.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "authoring/art_painter.h"
#include "authoring/nearest_colour.h"
#include "console/screen_geometry.h"

namespace authoring {

namespace {

constexpr std::string_view header = "\x18TUNDRA24";
constexpr std::uint8_t position = 0x01;
constexpr std::uint8_t foreground = 0x02;
constexpr std::uint8_t background = 0x04;
constexpr std::uint8_t both = 0x06;
constexpr std::size_t colour_size = 4;

std::uint32_t read_u32_be(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           std::uint32_t{bytes[at + 3]};
}

Rgb colour_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return {bytes[at + 1], bytes[at + 2], bytes[at + 3]};
}

std::string colour_text(Rgb colour) {
    return "(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " + std::to_string(colour.blue) +
           ")";
}

}  // namespace

posix::Result<ArtImport> import_tundra(std::span<const std::uint8_t> file, std::optional<bool> ice_colours_override,
                                       ArtWidth kept) {
    std::optional<Sauce> sauce = read_sauce(file);
    const std::span<const std::uint8_t> data = without_sauce(file, sauce);
    if (data.size() < header.size() || !std::equal(header.begin(), header.end(), data.begin())) {
        return posix::Problem{"it does not start as TundraDraw files do (18h and \"TUNDRA24\")"};
    }
    const std::size_t width =
        sauce && sauce->width > 0 ? sauce->width : static_cast<std::size_t>(console::screen_columns);
    ArtPainter painter(width, ice_colours_override.value_or(sauce && sauce->ice_colours), LineWrap::pending, kept);
    Oddity approximated;
    const auto set = [&](std::uint8_t& into, Rgb colour, unsigned count) {
        into = nearest_vga_colour(colour, count);
        if (vga_colour(into) != colour) approximated.note(colour_text(colour));
    };
    const unsigned backgrounds = painter.ice_colours() ? 16 : 8;
    bool cut = false;
    for (std::size_t at = header.size(); at < data.size();) {
        const std::uint8_t byte = data[at];
        const std::size_t size = byte == position                           ? 9
                                 : byte == foreground || byte == background ? 2 + colour_size
                                 : byte == both                             ? 2 + 2 * colour_size
                                                                            : 1;
        if (data.size() - at < size) {
            cut = true;
            break;
        }
        if (byte == position) {
            const std::uint32_t row = read_u32_be(data, at + 1);
            const std::uint32_t column = read_u32_be(data, at + 5);
            painter.move_to(row, column);
        } else if (size > 1) {
            if (byte != background) set(painter.pen.foreground, colour_at(data, at + 2), 16);
            if (byte == background) set(painter.pen.background, colour_at(data, at + 2), backgrounds);
            if (byte == both) set(painter.pen.background, colour_at(data, at + 2 + colour_size), backgrounds);
            painter.put(data[at + 1]);
        } else {
            painter.put(byte);
        }
        at += size;
    }
    ArtImport result = std::move(painter).finish(std::move(sauce));
    if (approximated.count > 0)
        result.warnings.push_back(approximated_colours_warning(approximated.count, approximated.first));
    if (cut) result.warnings.push_back("the file ends inside a TundraDraw command, which is dropped");
    for (std::string& warning : sauce_warnings(result.sauce)) result.warnings.push_back(std::move(warning));
    return result;
}

}  // namespace authoring
