#pragma once

// The VGA font from a PSF file, gzip-compressed or not, as the Linux console keeps its fonts.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "posix/read_file.h"
#include "posix/result.h"
#include "raster/psf_font.h"

namespace raster {

// Debian's console-data package puts the VGA's own 8 x 16 font here, in code page 437 order.
inline constexpr const char* default_font_path = "/usr/share/consolefonts/default8x16.psf.gz";

// No font file is larger, compressed or not: a PSF 2 font of 512 glyphs of 32 x 32 takes 64 KiB.
inline constexpr posix::SizeLimit font_file_limit{4 * 1024 * 1024, "a font file", "no font is nearly as large"};

// The bytes of a gzip stream (its first member) unpacked, at most `limit` of them; a problem
// says why not, to follow the file's name: "is gzip-compressed but ends early", ...
posix::Result<std::vector<std::uint8_t>> gunzip(std::span<const std::uint8_t> compressed, std::size_t limit);

// The font of the file; a problem names the file ("cannot read the font FILE: ...", "the font
// FILE is not a PSF font ..."), and the default font's absence names the package that brings it.
posix::Result<Font> read_font_file(const std::filesystem::path& path);

}  // namespace raster
