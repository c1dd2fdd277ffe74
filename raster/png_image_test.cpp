#include "raster/png_image.h"

#include <gtest/gtest.h>
#include <png.h>

namespace raster {
namespace {

struct Decoded {
    Image image;
    png_uint_32 format = 0;
};

// The PNG read back by libpng as RGBA, and the format it was stored in.
Decoded decode(const std::vector<std::uint8_t>& bytes) {
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    EXPECT_NE(png_image_begin_read_from_memory(&description, bytes.data(), bytes.size()), 0) << description.message;
    Decoded decoded;
    decoded.format = description.format;
    description.format = PNG_FORMAT_RGBA;
    decoded.image.width = static_cast<int>(description.width);
    decoded.image.height = static_cast<int>(description.height);
    decoded.image.rgba.resize(PNG_IMAGE_SIZE(description));
    EXPECT_NE(png_image_finish_read(&description, nullptr, decoded.image.rgba.data(), 0, nullptr), 0)
        << description.message;
    return decoded;
}

Image coloured(int width, int height, int colours) {
    Image image{width, height, {}};
    for (int pixel = 0; pixel < width * height; ++pixel) {
        const int colour = pixel % colours;
        image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                                             static_cast<std::uint8_t>(255 - colour), 255});
    }
    return image;
}

TEST(PngImage, IndexedUpTo256ColoursRgbBeyond) {
    struct Case {
        int colours;
        bool indexed;
    };
    for (const Case c : {Case{1, true}, Case{16, true}, Case{256, true}, Case{257, false}, Case{1000, false}}) {
        const Image image = coloured(40, 30, c.colours);
        const posix::Result<std::vector<std::uint8_t>> png = encode_png(image);
        ASSERT_TRUE(png) << png.problem();
        const Decoded decoded = decode(png.value());
        EXPECT_EQ((decoded.format & PNG_FORMAT_FLAG_COLORMAP) != 0, c.indexed) << c.colours;
        EXPECT_EQ(decoded.format & PNG_FORMAT_FLAG_ALPHA, 0U) << c.colours;
        EXPECT_EQ(decoded.image.width, 40);
        EXPECT_EQ(decoded.image.height, 30);
        EXPECT_EQ(decoded.image.rgba, image.rgba) << c.colours;
    }
}

}  // namespace
}  // namespace raster
