#pragma once

// The fuzz targets' seed writers: named byte strings written as files into one directory.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

namespace testing_support {

struct SeedFile {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

// Writes each seed into the directory, made if it is not there; 0, or 1 after naming the file
// that could not be written.
inline int write_seed_files(const char* program, const std::filesystem::path& directory,
                            std::span<const SeedFile> seeds) {
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    for (const SeedFile& seed : seeds) {
        std::ofstream out(directory / seed.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", program, (directory / seed.name).c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace testing_support
