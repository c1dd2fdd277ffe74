#include "authoring/binary_art.h"

#include <algorithm>
#include <utility>

#include "authoring/art_painter.h"
#include "console/screen_geometry.h"
#include "console/vga_palette.h"

namespace authoring {

namespace {

constexpr auto image_columns = static_cast<std::size_t>(console::screen_columns);
constexpr std::size_t max_lines = console::max_screen_lines;

std::string rgb_text(std::span<const std::uint8_t> rgb) {
    return std::to_string(rgb[0]) + ", " + std::to_string(rgb[1]) + ", " + std::to_string(rgb[2]);
}

}  // namespace

CellRows::CellRows(std::size_t width, ArtWidth kept)
    : width_(std::max<std::size_t>(width, 1)), canvas_(width_, kept_columns(width_, kept)) {}

void CellRows::add(std::uint8_t character, std::uint8_t attribute, std::size_t count) {
    while (count > 0) {
        if (row_ >= max_lines) return deep_cells_.note();
        canvas_.reach(row_);
        const std::size_t in_row = std::min(count, width_ - column_);
        const std::size_t shown_end = std::min(column_ + in_row, canvas_.columns());
        for (std::size_t column = column_; column < shown_end; ++column)
            canvas_.store(row_, column, character, attribute);
        if (column_ + in_row > canvas_.columns()) wide_cells_.note();
        column_ += in_row;
        count -= in_row;
        if (column_ == width_) {
            ++row_;
            column_ = 0;
        }
    }
}

ArtImport CellRows::finish(std::optional<Sauce> sauce) && {
    return finished_art(canvas_, std::move(sauce), width_, wide_cells_.count > 0, deep_cells_.count > 0);
}

ArtImport image_of_cells(std::span<const std::uint8_t> cells, std::size_t width, std::optional<Sauce> sauce,
                         ArtWidth kept) {
    CellRows rows(width, kept);
    for (std::size_t at = 0; at + 1 < cells.size(); at += 2) rows.add(cells[at], cells[at + 1]);
    return std::move(rows).finish(std::move(sauce));
}

ArtImport import_binary(std::span<const std::uint8_t> file, std::optional<std::size_t> width, ArtWidth kept) {
    std::optional<Sauce> sauce = read_sauce(file);
    if (!sauce && width) return image_of_cells(file, *width, std::nullopt, kept);
    if (!sauce) {
        ArtImport raw;
        raw.image.assign(file.begin(), file.end());
        raw.lines = file.size() / console::line_bytes;
        return raw;
    }
    if (!width) width = sauce->data_type == Sauce::binary_text && sauce->width > 0 ? sauce->width : image_columns;
    const bool ice_colours = sauce->ice_colours;
    ArtImport result = image_of_cells(without_sauce(file, sauce), *width, std::move(sauce), kept);
    result.ice_colours = ice_colours;
    for (std::string& warning : sauce_warnings(result.sauce)) result.warnings.push_back(std::move(warning));
    return result;
}

std::optional<std::string> palette_warning(std::span<const std::uint8_t> palette, std::string_view whose) {
    for (unsigned colour = 0; colour < 16; ++colour) {
        const std::span<const std::uint8_t> own = palette.subspan(colour * 3, 3);
        const std::span<const std::uint8_t> standard(
            &console::standard_palette[console::attribute_palette[colour] * 3U], 3);
        if (std::equal(own.begin(), own.end(), standard.begin())) continue;
        return std::string(whose) + " palette is not the standard VGA palette (colour " + std::to_string(colour) +
               " is " + rgb_text(own) + " where the standard one is " + rgb_text(standard) +
               "); the player shows the standard colours";
    }
    return std::nullopt;
}

}  // namespace authoring
