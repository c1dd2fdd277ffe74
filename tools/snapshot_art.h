#pragma once

// Pictures of art files as art galleries show them: the whole picture at the file's own width
// (authoring::ArtWidth::own), in its own font and palette where its format carries them (XBin,
// ArtWorx, iCE Draw), otherwise the VGA's; bit 7 a bright background where the file says iCE
// colours, else blinking, shown in the phase its glyph is on.

#include <filesystem>
#include <optional>

#include "authoring/art_formats.h"
#include "posix/read_file.h"
#include "posix/result.h"
#include "raster/raster.h"

namespace tools {

struct ArtSnapshotRequest {
    std::filesystem::path art;
    authoring::ArtFormat format = authoring::ArtFormat::ans;
    int cell_pixels = 8;  // 8 or 9
    int scale = 1;        // 1 to max_snapshot_scale
    bool aspect = false;  // stretched to 4:3 after the scale
};

// The format a snapshot reads the file as, by its extension as a manifest reads it; none for a
// presentation.
std::optional<authoring::ArtFormat> art_format_of(const std::filesystem::path& file);

// `font` draws art whose file has no font of its own.
posix::Result<raster::Image> art_snapshot_image(const ArtSnapshotRequest& request, const raster::Font& font);

}  // namespace tools
