#include "authoring/icedraw_art.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "authoring/binary_art.h"

namespace authoring {

namespace {

constexpr std::string_view id =
    "\x04"
    "1.4";
constexpr std::size_t header_size = 12;
constexpr std::size_t font_size = 256 * 16;
constexpr std::size_t palette_size = 48;

std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

posix::Result<ArtImport> import_icedraw(std::span<const std::uint8_t> file, ArtWidth kept) {
    std::optional<Sauce> sauce = read_sauce(file);
    const std::span<const std::uint8_t> data = without_sauce(file, sauce);
    if (data.size() < header_size || !std::equal(id.begin(), id.end(), data.begin())) {
        return posix::Problem{"it does not start as iCE Draw files do (04h and \"1.4\")"};
    }
    const std::size_t left = read_u16(data, 4);
    const std::size_t right = read_u16(data, 8);
    if (right < left) {
        return posix::Problem{"its window ends at column " + std::to_string(right + 1) + ", left of where it starts"};
    }
    if (data.size() < header_size + font_size + palette_size) {
        return posix::Problem{"it is too short to hold its font and palette"};
    }
    const std::span<const std::uint8_t> image =
        data.subspan(header_size, data.size() - header_size - font_size - palette_size);
    CellRows rows(right - left + 1, kept);
    bool cut = false;
    for (std::size_t at = 0; at + 1 < image.size();) {
        if (image[at] == 0x01 && image[at + 1] == 0x00) {
            if (image.size() - at < 6) {
                cut = true;
                break;
            }
            rows.add(image[at + 4], image[at + 5], read_u16(image, at + 2));
            at += 6;
        } else {
            rows.add(image[at], image[at + 1]);
            at += 2;
        }
    }
    ArtImport result = std::move(rows).finish(std::move(sauce));
    result.ice_colours = true;
    result.palette.emplace();
    std::copy_n(data.last(palette_size).begin(), palette_size, result.palette->begin());
    const std::span<const std::uint8_t> font = data.last(palette_size + font_size).first(font_size);
    result.font.assign(font.begin(), font.end());
    result.font_height = 16;
    if (auto warning = palette_warning(data.last(palette_size), "the iCE Draw file's"))
        result.warnings.insert(result.warnings.begin(), *warning);
    if (cut) result.warnings.push_back("the image ends inside a run, which is dropped");
    for (std::string& warning : sauce_warnings(result.sauce)) result.warnings.push_back(std::move(warning));
    return result;
}

}  // namespace authoring
