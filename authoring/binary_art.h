#pragma once

// Art stored as cells, a character byte and an attribute byte each, row after row: the .bin
// screen image, and the cell data of XBin, ArtWorx and iCE Draw files.
//
// A .bin file without a SAUCE record is a screen image of 80-cell lines, taken byte for byte.
// With one, the record is no part of the image: binary text (data type 5) gives the width, any
// other record leaves it at 80, and its iCE-colour flag is read. A width given for the file
// (a manifest's) reads it as cells in rows that wide, whatever its record says.
//
// Rows of another width become 80-cell lines: a wider row is cut at column 80 (one warning a
// file), a narrower one is padded with blanks in attribute 7, as is a last row cut short.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "authoring/ansi_canvas.h"
#include "authoring/art_import.h"

namespace authoring {

// Cells in rows of `width` made into the image, cell by cell or a run at a time: a run costs the
// cells it leaves on the image, not its length, so no header can make it slow.
class CellRows {
public:
    explicit CellRows(std::size_t width, ArtWidth kept = ArtWidth::screen);
    void add(std::uint8_t character, std::uint8_t attribute, std::size_t count = 1);
    std::size_t whole_rows() const { return row_; }
    ArtImport finish(std::optional<Sauce> sauce) &&;

private:
    std::size_t width_;
    AnsiCanvas canvas_;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    Oddity wide_cells_;
    Oddity deep_cells_;
};

// Cells (2 bytes each) in rows of `width`, as far as they go.
ArtImport image_of_cells(std::span<const std::uint8_t> cells, std::size_t width, std::optional<Sauce> sauce,
                         ArtWidth kept = ArtWidth::screen);

// The widest binary text a SAUCE record can describe: it keeps half the width in a byte.
inline constexpr std::size_t most_binary_width = 255 * 2;

ArtImport import_binary(std::span<const std::uint8_t> file, std::optional<std::size_t> width = std::nullopt,
                        ArtWidth kept = ArtWidth::screen);

// A file's own palette of the 16 text colours (red, green, blue each, 0-63) against the
// standard VGA palette: a warning naming the first colour that differs, if one does.
std::optional<std::string> palette_warning(std::span<const std::uint8_t> palette, std::string_view whose);

}  // namespace authoring
