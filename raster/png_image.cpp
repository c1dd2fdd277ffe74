#include "raster/png_image.h"

#include <png.h>

#include <map>
#include <string>

namespace raster {

namespace {

constexpr std::size_t most_indexed_colours = 256;

struct Pixels {
    png_uint_32 format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes;     // palette indices or RGB triples, row after row
    std::vector<std::uint8_t> colormap;  // RGB triples, for indices
};

std::uint32_t rgb_at(const Image& image, std::size_t pixel) {
    const std::size_t at = pixel * 4;
    return std::uint32_t{image.rgba[at]} << 16 | std::uint32_t{image.rgba[at + 1]} << 8 | image.rgba[at + 2];
}

Pixels indexed_or_rgb(const Image& image) {
    const std::size_t count = image.rgba.size() / 4;
    Pixels pixels;
    std::map<std::uint32_t, std::uint8_t> index_of;
    pixels.bytes.reserve(count);
    for (std::size_t pixel = 0; pixel < count; ++pixel) {
        const std::uint32_t rgb = rgb_at(image, pixel);
        auto [entry, added] = index_of.try_emplace(rgb, static_cast<std::uint8_t>(index_of.size()));
        if (added && index_of.size() > most_indexed_colours) break;
        if (added) {
            for (int shift : {16, 8, 0}) pixels.colormap.push_back(static_cast<std::uint8_t>(rgb >> shift));
        }
        pixels.bytes.push_back(entry->second);
    }
    if (index_of.size() <= most_indexed_colours) {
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
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&description, nullptr, &size, 0, pixels.bytes.data(), 0, colormap) != 0) {
        std::vector<std::uint8_t> encoded(size);
        if (png_image_write_to_memory(&description, encoded.data(), &size, 0, pixels.bytes.data(), 0, colormap) != 0) {
            encoded.resize(size);
            return encoded;
        }
    }
    const std::string message = description.message;
    png_image_free(&description);
    return posix::Problem{"libpng could not write the image: " + message};
}

}  // namespace raster
