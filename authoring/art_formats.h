#pragma once

// The art formats a screen file may be in, each named as its usual extension: a file is read by
// its extension, or by the format a manifest names for it. Each reads into the same cells as the
// screen's .bin image would hold.
//   bin  screen images, 80 cells a line, or binary text as its SAUCE record says (binary_art.h)
//   ans  ANSI art (ansi_art.h)            asc  plain text art: ans without escape sequences
//   pcb  PCBoard art (pcboard_art.h)      avt  Avatar art (avatar_art.h)
//   tnd  TundraDraw art (tundra_art.h)    xb   XBin (xbin_art.h)
//   adf  ArtWorx (artworx_art.h)          idf  iCE Draw (icedraw_art.h)

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "authoring/art_import.h"
#include "posix/read_file.h"
#include "posix/result.h"

namespace authoring {

// The most bytes read from an art or text file, wherever it is named: a manifest, show, snapshot.
inline constexpr posix::SizeLimit art_file_limit{std::uint64_t{16} << 20, "an art or text screen file",
                                                 "16 MiB, more than art or text is ever likely to need"};

enum class ArtFormat { bin, ans, asc, pcb, avt, tnd, xb, adf, idf };

// The format of a name ("ans") or an extension (".ANS"), in any letter case.
std::optional<ArtFormat> art_format_named(std::string_view name);
std::string_view art_format_name(ArtFormat format);
// "bin, ans, asc, pcb, avt, tnd, xb, adf, idf"
std::string art_format_names();

// The formats whose erases and colours depend on iCE colours, which a manifest may switch.
bool takes_ice_colours(ArtFormat format);

// The file read as its format; a file that cannot be read as that format at all is a problem
// saying why ("it does not start as XBin files do ..."), and what the reader had to guess or
// drop in one it reads is among the import's warnings. A width is for bin files only
// (1..most_binary_width, binary_art.h); the other formats say their own.
posix::Result<ArtImport> import_art(ArtFormat format, std::span<const std::uint8_t> file,
                                    std::optional<bool> ice_colours_override = std::nullopt,
                                    std::optional<std::size_t> binary_width = std::nullopt,
                                    ArtWidth kept = ArtWidth::screen);

}  // namespace authoring
