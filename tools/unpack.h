#pragma once

// Unpacking a presentation file into an editable manifest and its screens, such that building
// the manifest gives back the same records byte for byte.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace tools {

struct UnpackedScreen {
    std::string file_name;
    std::vector<std::uint8_t> bytes;
};

struct Unpacked {
    std::string manifest;  // TOML
    std::vector<UnpackedScreen> screens;
    std::string problem;   // why the file could not be unpacked; empty on success
};

// The manifest refers to the screens by their file names, beside it.
Unpacked unpack_presentation(std::span<const std::uint8_t> file);

// Writes "presentation.toml" and the screen files into directory (made if missing).
int unpack_command(const std::filesystem::path& file, const std::filesystem::path& directory, std::ostream& out,
                   std::ostream& err);

}  // namespace tools
