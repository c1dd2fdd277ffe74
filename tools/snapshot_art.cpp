/*
 * Renders an art file directly, without playing anything. The file's extension picks the format,
 * the importer turns its bytes into cells with an optional font and palette, and those fill an
 * ArtPicture that falls back to the VGA's glyphs and colours. The size is worked out from that
 * description and checked against the snapshot limit before the picture is drawn, scaled and
 * stretched.
 */
#include "tools/snapshot_art.h"

#include <string>
#include <vector>

#include "raster/art_picture.h"
#include "raster/image_scale.h"
#include "tools/snapshot.h"
#include "tools/whole_file.h"

namespace tools {

// The extension is passed on with its dot, as std::filesystem gives it. A file named just ".ans"
// counts as having no extension and so has no format.
std::optional<authoring::ArtFormat> art_format_of(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension.empty()) return std::nullopt;
    return authoring::art_format_named(extension);
}

posix::Result<raster::Image> art_snapshot_image(const ArtSnapshotRequest& request, const raster::Font& font) {
    const posix::Result<std::vector<std::uint8_t>> bytes = read_file_whole(request.art, authoring::art_file_limit);
    if (!bytes) return posix::Problem{bytes.problem()};
    const posix::Result<authoring::ArtImport> read =
        authoring::import_art(request.format, bytes.value(), std::nullopt, std::nullopt, authoring::ArtWidth::own);
    if (!read)
        return posix::Problem{"cannot read " + request.art.string() + " as " +
                              std::string(authoring::art_format_name(request.format)) + ": " + read.problem()};
    const authoring::ArtImport& art = read.value();
    if (art.lines == 0) return posix::Problem{request.art.string() + " draws nothing to picture"};

    const auto standard_glyphs = raster::glyph_bytes(font);
    raster::ArtPicture picture;
    picture.cells = art.image;
    picture.columns = art.columns;
    picture.bright_background = art.ice_colours;
    picture.cell_pixels = request.cell_pixels;
    picture.palette = art.palette ? *art.palette : raster::standard_text_palette();
    // A font from the file is used if it holds exactly 256 or 512 glyphs of one byte a row: at
    // height 16 that is 4,096 or 8,192 bytes. The height must be tested too, since an empty font
    // of height 0 would pass the size test as 256 * 0.
    const bool own_font = art.font_height >= 1 && art.font_height <= raster::most_glyph_height &&
                          (art.font.size() == 256 * art.font_height || art.font.size() == 512 * art.font_height);
    picture.font = own_font ? raster::ArtFont{static_cast<int>(art.font_height), art.font}
                            : raster::ArtFont{raster::cell_height, standard_glyphs};

    const auto scale = static_cast<std::uint64_t>(request.scale);
    // Scale counts once for the width and once for the height. The stretch makes the picture 27/20
    // as high, and the added 1 makes up for the fraction lost in the division: 640 by 400 at scale
    // 2 is 1,024,000 pixels, and 1,382,401 with aspect.
    std::uint64_t pixels = raster::art_picture_pixels(picture) * scale * scale;
    if (request.aspect) pixels = pixels * 27 / 20 + 1;
    if (pixels > max_snapshot_pixels) {
        return posix::Problem{request.art.string() + " is " + std::to_string(art.columns) + " columns by " +
                              std::to_string(art.lines) + " lines, a picture of " + std::to_string(pixels) +
                              " pixels, more than the " + std::to_string(max_snapshot_pixels) + " a snapshot may have"};
    }
    raster::Image image = raster::render_art(picture);
    if (request.scale != 1) image = raster::scaled(image, request.scale);
    if (request.aspect) image = raster::stretched_to_four_by_three(image);
    return image;
}

}  // namespace tools
