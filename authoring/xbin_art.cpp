#include "authoring/xbin_art.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "authoring/binary_art.h"

namespace authoring {

namespace {

constexpr std::string_view id = "XBIN\x1A";
constexpr std::size_t header_size = 11;
constexpr std::size_t palette_size = 48;
constexpr std::uint8_t has_palette = 0x01, has_font = 0x02, compressed = 0x04, non_blink = 0x08,
                       has_512_characters = 0x10;

std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Undoes the compression into `rows` until `count` cells or the data end; returns false when the
// data end first.
bool decompress(std::span<const std::uint8_t> data, std::size_t count, CellRows& rows) {
    std::size_t at = 0;
    while (count > 0) {
        if (at >= data.size()) return false;
        const unsigned kind = data[at] >> 6;
        const std::size_t run = std::min<std::size_t>((data[at] & 0x3F) + 1U, count);
        ++at;
        const std::size_t needed = kind == 0 ? 2 * run : kind == 3 ? 2 : 1 + run;
        if (data.size() - at < needed) return false;
        if (kind == 3) rows.add(data[at], data[at + 1], run);
        for (std::size_t cell = 0; kind != 3 && cell < run; ++cell) {
            if (kind == 0) rows.add(data[at + 2 * cell], data[at + 2 * cell + 1]);
            if (kind == 1) rows.add(data[at], data[at + 1 + cell]);
            if (kind == 2) rows.add(data[at + 1 + cell], data[at]);
        }
        at += needed;
        count -= run;
    }
    return true;
}

// Cells stored as they are, until `count` cells or the data end.
bool copy_cells(std::span<const std::uint8_t> data, std::size_t count, CellRows& rows) {
    const std::size_t stored = std::min(count, data.size() / 2);
    for (std::size_t cell = 0; cell < stored; ++cell) rows.add(data[2 * cell], data[2 * cell + 1]);
    return stored == count;
}

}  // namespace

posix::Result<ArtImport> import_xbin(std::span<const std::uint8_t> file, ArtWidth kept) {
    std::optional<Sauce> sauce = read_sauce(file);
    const std::span<const std::uint8_t> data = without_sauce(file, sauce);
    if (data.size() < header_size || !std::equal(id.begin(), id.end(), data.begin()))
        return posix::Problem{"it does not start as XBin files do (\"XBIN\" and 1Ah)"};
    const std::size_t width = read_u16(data, 5);
    const std::size_t height = read_u16(data, 7);
    const std::size_t font_height = data[9];
    const std::uint8_t flags = data[10];
    std::vector<std::string> notes;
    std::size_t at = header_size;
    std::optional<std::array<std::uint8_t, palette_size>> palette;
    std::vector<std::uint8_t> font;
    if (flags & has_palette) {
        if (data.size() - at < palette_size) return posix::Problem{"it ends inside its palette"};
        if (auto warning = palette_warning(data.subspan(at, palette_size), "the XBin's")) notes.push_back(*warning);
        palette.emplace();
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), palette_size, palette->begin());
        at += palette_size;
    }
    if (flags & has_font) {
        const std::size_t characters = flags & has_512_characters ? 512 : 256;
        if (data.size() - at < characters * font_height) return posix::Problem{"it ends inside its font"};
        notes.push_back("the XBin has a font of its own (" + std::to_string(characters) + " characters, " +
                        std::to_string(font_height) + " scanlines high); the player draws the standard VGA font");
        const auto first = data.begin() + static_cast<std::ptrdiff_t>(at);
        font.assign(first, first + static_cast<std::ptrdiff_t>(characters * font_height));
        at += characters * font_height;
    }

    const std::span<const std::uint8_t> image = data.subspan(at);
    CellRows rows(width, kept);
    const bool whole =
        flags & compressed ? decompress(image, width * height, rows) : copy_cells(image, width * height, rows);
    if (!whole) {
        notes.push_back("the XBin's image ends after " + std::to_string(rows.whole_rows()) + " of its " +
                        std::to_string(height) + " lines; the rest is not drawn");
    }
    ArtImport result = std::move(rows).finish(std::move(sauce));
    result.ice_colours = (flags & non_blink) != 0;
    result.palette = palette;
    if (!font.empty()) {
        result.font = std::move(font);
        result.font_height = font_height;
    }
    result.warnings.insert(result.warnings.begin(), notes.begin(), notes.end());
    return result;
}

}  // namespace authoring
