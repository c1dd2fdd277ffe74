#include "authoring/artworx_art.h"

#include <array>
#include <string>
#include <utility>

#include "authoring/binary_art.h"
#include "console/screen_geometry.h"
#include "console/vga_palette.h"

namespace authoring {

namespace {

constexpr std::size_t palette_offset = 1;
constexpr std::size_t palette_size = 64 * 3;
constexpr std::size_t font_size = 256 * 16;
constexpr std::size_t image_offset = palette_offset + palette_size + font_size;

}  // namespace

posix::Result<ArtImport> import_artworx(std::span<const std::uint8_t> file, ArtWidth kept) {
    std::optional<Sauce> sauce = read_sauce(file);
    const std::span<const std::uint8_t> data = without_sauce(file, sauce);
    if (data.size() < image_offset) {
        return posix::Problem{std::string("it ends inside its ") +
                              (data.size() < palette_offset + palette_size ? "palette" : "font") +
                              ", before any image"};
    }
    std::array<std::uint8_t, 48> text_colours{};
    for (std::size_t colour = 0; colour < 16; ++colour) {
        for (std::size_t component = 0; component < 3; ++component) {
            text_colours[colour * 3 + component] =
                data[palette_offset + console::attribute_palette[colour] * 3U + component];
        }
    }
    ArtImport result = image_of_cells(data.subspan(image_offset), console::screen_columns, std::move(sauce), kept);
    result.palette = text_colours;
    const auto font = data.begin() + static_cast<std::ptrdiff_t>(palette_offset + palette_size);
    result.font.assign(font, font + static_cast<std::ptrdiff_t>(font_size));
    result.font_height = 16;
    result.ice_colours = true;
    if (auto warning = palette_warning(text_colours, "the ArtWorx file's"))
        result.warnings.insert(result.warnings.begin(), *warning);
    for (std::string& warning : sauce_warnings(result.sauce)) result.warnings.push_back(std::move(warning));
    return result;
}

}  // namespace authoring
