#pragma once

// What reading an art file gives, whatever its format: the cells it draws as a screen image of
// 80-cell lines, its SAUCE record, and what the reader had to guess, drop or approximate.
// A reader that can meet a file it cannot read as its format at all gives a problem instead,
// saying why (posix/result.h).

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "authoring/presentation_builder.h"
#include "authoring/sauce.h"

namespace authoring {

struct ArtImport {
    ScreenImage image;  // lines × 160 bytes; cells never drawn are blanks in attribute 7
    std::size_t lines = 0;
    std::optional<Sauce> sauce;
    bool ice_colours = false;  // the override, else what the file says
    // Each a sentence about the whole file, said once however often it happened.
    std::vector<std::string> warnings;
};

// Counts one kind of oddity in a file and keeps its first instance for the warning.
struct Oddity {
    std::size_t count = 0;
    std::string first;
    void note(std::string instance = {}) {
        if (count++ == 0) first = std::move(instance);
    }
};

}  // namespace authoring
