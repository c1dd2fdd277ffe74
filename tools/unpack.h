#pragma once

// Unpacking a presentation file into an editable manifest and its screens, such that building
// the manifest gives back the same records byte for byte, and every byte a range reads at its
// place: the rebuilt file plays as the unpacked one did.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "posix/result.h"

namespace tools {

struct UnpackedScreen {
    std::string file_name;
    std::vector<std::uint8_t> bytes;
};

struct Unpacked {
    std::string manifest;  // TOML
    std::vector<UnpackedScreen> screens;
};

// The manifest refers to the screens by their file names, beside it. A file that ends inside
// its records cannot be unpacked.
posix::Result<Unpacked> unpack_presentation(std::span<const std::uint8_t> file);

// Writes "presentation.toml" and the screen files into directory, all or none, replacing no
// file (see new_files.h); gives the number of screen files.
posix::Result<std::size_t> unpack_file(const std::filesystem::path& file, const std::filesystem::path& directory);

}  // namespace tools
