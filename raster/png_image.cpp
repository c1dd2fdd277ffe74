#include "raster/png_image.h"

#include <png.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace raster {

namespace {

constexpr std::size_t most_indexed_colours = 256;

struct Pixels {
    png_uint_32 format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes;     // palette indices or RGB triples, row after row
    std::vector<std::uint8_t> colormap;  // RGB triples, for indices
};

std::uint32_t rgb_at(const std::uint8_t* rgba) {
    return std::uint32_t{rgba[0]} << 16 | std::uint32_t{rgba[1]} << 8 | rgba[2];
}

// A pixel's four bytes as they lie, for telling it from the one before at a glance.
std::uint32_t word_at(const std::uint8_t* rgba) {
    std::uint32_t word;
    std::memcpy(&word, rgba, sizeof word);
    return word;
}

// The palette index of each colour met so far: an open-addressed table with room for twice
// the most colours an indexed PNG holds, so that a lookup, done for every pixel, is a few steps.
class ColourIndex {
public:
    // The colour's index, a new one when it is new; none once the colours are too many.
    std::optional<std::uint8_t> index_of(std::uint32_t rgb, bool& added) {
        added = false;
        for (std::size_t slot = hash(rgb);; slot = (slot + 1) % slots_.size()) {
            Slot& at = slots_[slot];
            if (at.used && at.rgb == rgb) return at.index;
            if (!at.used) {
                if (count_ == most_indexed_colours) return std::nullopt;
                at = {true, rgb, static_cast<std::uint8_t>(count_++)};
                added = true;
                return at.index;
            }
        }
    }

private:
    struct Slot {
        bool used = false;
        std::uint32_t rgb = 0;
        std::uint8_t index = 0;
    };
    static std::size_t hash(std::uint32_t rgb) { return (rgb * 2654435761U) >> 23; }  // 0..511

    std::array<Slot, 2 * most_indexed_colours> slots_{};
    std::size_t count_ = 0;
};

Pixels indexed_or_rgb(const Image& image) {
    const std::size_t count = image.rgba.size() / 4;
    Pixels pixels;
    ColourIndex colours;
    bool indexed = true;
    pixels.bytes.resize(count);
    std::uint8_t* index_out = pixels.bytes.data();
    const std::uint8_t* rgba = image.rgba.data();
    std::uint32_t last_word = 0;
    std::uint8_t last_index = 0;
    for (std::size_t pixel = 0; pixel < count; ++pixel, rgba += 4) {
        // Runs of one colour are the rule in text-mode pictures. The alpha byte is compared with
        // the rest rather than masked off pixel by pixel: a change of it alone costs a lookup that
        // finds the same index.
        const std::uint32_t word = word_at(rgba);
        if (pixel == 0 || word != last_word) {
            const std::uint32_t rgb = rgb_at(rgba);
            bool added = false;
            const std::optional<std::uint8_t> index = colours.index_of(rgb, added);
            if (!index) {
                indexed = false;
                break;
            }
            if (added) {
                for (int shift : {16, 8, 0}) pixels.colormap.push_back(static_cast<std::uint8_t>(rgb >> shift));
            }
            last_word = word;
            last_index = *index;
        }
        index_out[pixel] = last_index;
    }
    if (indexed) {
        pixels.format = PNG_FORMAT_RGB_COLORMAP;
        return pixels;
    }
    pixels = Pixels{};
    pixels.bytes.reserve(count * 3);
    for (std::size_t pixel = 0; pixel < count; ++pixel) {
        const std::size_t at = pixel * 4;
        pixels.bytes.insert(pixels.bytes.end(), image.rgba.begin() + static_cast<std::ptrdiff_t>(at),
                            image.rgba.begin() + static_cast<std::ptrdiff_t>(at + 3));
    }
    return pixels;
}

}  // namespace

posix::Result<std::vector<std::uint8_t>> encode_png(const Image& image) {
    const Pixels pixels = indexed_or_rgb(image);
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = static_cast<png_uint_32>(image.width);
    description.height = static_cast<png_uint_32>(image.height);
    description.format = pixels.format;
    description.colormap_entries = static_cast<png_uint_32>(pixels.colormap.size() / 3);
    const void* colormap = pixels.colormap.empty() ? nullptr : pixels.colormap.data();
    // Written once into room for the largest PNG the image can make: asking for the size first
    // would compress the picture twice.
    // Left uninitialised: the compressed picture uses a small part of that room, and the rest is
    // then never touched, let alone cleared.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(description);
    const auto room = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    if (png_image_write_to_memory(&description, room.get(), &size, 0, pixels.bytes.data(), 0, colormap) != 0) {
        return std::vector<std::uint8_t>(room.get(), room.get() + size);
    }
    const std::string message = description.message;
    png_image_free(&description);
    return posix::Problem{"libpng could not write the image: " + message};
}

}  // namespace raster
