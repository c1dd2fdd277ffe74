#pragma once

// What reading an art file gives, whatever its format: the cells it draws as a screen image of
// 80-cell lines, its SAUCE record, and what the reader had to guess, drop or approximate.
// A reader that can meet a file it cannot read as its format at all gives a problem instead,
// saying why (posix/result.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "authoring/presentation_builder.h"
#include "authoring/sauce.h"

namespace authoring {

// How wide the import's lines are: the 80 columns of the screen a presentation shows, or the
// art's own width (up to most_art_columns), as a picture of the file shows it.
enum class ArtWidth { screen, own };
inline constexpr std::size_t most_art_columns = 1024;

struct ArtImport {
    ScreenImage image;  // lines × columns × 2 bytes; cells never drawn are blanks in attribute 7
    std::size_t columns = 80;
    std::size_t own_columns = 80;  // the art's own width, however many columns the image keeps
    std::size_t lines = 0;
    std::optional<Sauce> sauce;
    bool ice_colours = false;  // the override, else what the file says
    // The file's own font (256 or 512 glyphs, a byte a scan line) and 16 text colours (red, green, blue,
    // 0-63), where its format carries them; a presentation shows the standard ones.
    std::vector<std::uint8_t> font;
    std::size_t font_height = 0;
    std::optional<std::array<std::uint8_t, 48>> palette;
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
