#include "recording/webp_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "recording/recording_test_support.h"
#include "testing/presentation_fixture.h"
#include "testing/temporary_directory.h"

namespace recording {
namespace {

using recording_test::quoted;
using recording_test::run_command;
using recording_test::solid;

struct TimedImage {
    raster::Image image;
    std::uint64_t at_us;
};

struct Decoded {
    bool skipped = false;
    int width = 0, height = 0, loop = -1;
    std::vector<int> durations_ms;
    std::vector<std::uint8_t> pixels;  // every frame's RGBA, one after the other
};

Decoded decoded_by_pillow(const std::filesystem::path& webp) {
    const std::filesystem::path pixels = webp.string() + ".rgba";
    const recording_test::CommandOutput output = run_command(
        quoted(TEXTDECK_PYTHON3) + " " + quoted(TEXTDECK_WEBP_FRAMES) + " " + quoted(webp) + " " + quoted(pixels));
    Decoded decoded;
    if (output.status == 77) {
        decoded.skipped = true;
        return decoded;
    }
    EXPECT_EQ(output.status, 0) << output.out;
    std::istringstream lines(output.out);
    for (std::string word; lines >> word;) {
        if (word == "size") lines >> decoded.width >> decoded.height;
        if (word == "loop") lines >> decoded.loop;
        if (word == "frame") lines >> decoded.durations_ms.emplace_back();
    }
    decoded.pixels = testing_support::read_file(pixels);
    return decoded;
}

struct AnimationCase {
    const char* name;
    std::vector<TimedImage> frames;
    std::uint64_t end_us;
    bool loop;
    // The frames that show, by their index in `frames`, and for how long.
    std::vector<std::size_t> shown;
    std::vector<int> durations_ms;  // empty: within a millisecond of the exact ones
};

// A fade of 24 steps at the VGA's 70 frames a second: its times fall between milliseconds, and
// their rounding is carried so that the whole lasts exactly its 343 ms.
AnimationCase fade() {
    AnimationCase c{"fade", {}, 24 * 1'000'000ULL / 70, false, {}, {}};
    for (std::size_t step = 0; step < 24; ++step) {
        c.frames.push_back(
            {recording_test::text_screen(1, 1.0 - static_cast<double>(step) / 24), step * 1'000'000 / 70});
        c.shown.push_back(step);
    }
    return c;
}

TEST(WebpWriter, FramesDecodeToThePicturesGivenForTheirDurations) {
    std::vector<AnimationCase> cases;
    // The yellow frame would show for less than a millisecond: the green one takes its place.
    // The first shows from the start, whatever its time.
    cases.push_back({"colours",
                     {{solid(255, 0, 0), 5'000},
                      {solid(255, 255, 0), 20'000},
                      {solid(0, 255, 0), 20'400},
                      {solid(0, 0, 255), 1'020'400}},
                     1'034'400,
                     true,
                     {0, 2, 3},
                     {20, 1000, 14}});
    cases.push_back(fade());
    for (const AnimationCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TemporaryDirectory directory;
        const std::filesystem::path path = directory.path() / "out.webp";
        AnimationSettings settings{raster::image_width, raster::image_height, "A title", c.loop};
        posix::Result<WebpWriter> writer = WebpWriter::open(path, settings);
        ASSERT_TRUE(writer) << writer.problem();
        for (const TimedImage& frame : c.frames) ASSERT_TRUE(writer.value().add(frame.image, frame.at_us));
        EXPECT_GT(writer.value().bytes_so_far(), 0U) << "no estimate for a progress line";
        const posix::Result<void> finished = writer.value().finish(c.end_us);
        ASSERT_TRUE(finished) << finished.problem();
        EXPECT_EQ(writer.value().bytes_so_far(), std::filesystem::file_size(path));

        const Decoded decoded = decoded_by_pillow(path);
        if (decoded.skipped) GTEST_SKIP() << "Pillow with WebP animations is not installed";
        EXPECT_EQ(decoded.width, raster::image_width);
        EXPECT_EQ(decoded.height, raster::image_height);
        EXPECT_EQ(decoded.loop, c.loop ? 0 : 1);
        ASSERT_EQ(decoded.durations_ms.size(), c.shown.size());
        const std::size_t frame_bytes = static_cast<std::size_t>(raster::image_width) * raster::image_height * 4;
        ASSERT_EQ(decoded.pixels.size(), frame_bytes * c.shown.size());
        int total_ms = 0;
        for (std::size_t n = 0; n < c.shown.size(); ++n) {
            SCOPED_TRACE(n);
            const raster::Image& expected = c.frames[c.shown[n]].image;
            EXPECT_TRUE(std::equal(expected.rgba.begin(), expected.rgba.end(),
                                   decoded.pixels.begin() + static_cast<std::ptrdiff_t>(n * frame_bytes)));
            const std::uint64_t until_us = n + 1 < c.shown.size() ? c.frames[c.shown[n + 1]].at_us : c.end_us;
            const double exact_ms = static_cast<double>(until_us - c.frames[c.shown[n]].at_us) / 1000;
            if (c.durations_ms.empty()) {
                EXPECT_LT(std::abs(decoded.durations_ms[n] - exact_ms), 1.0);
            } else {
                EXPECT_EQ(decoded.durations_ms[n], c.durations_ms[n]);
            }
            total_ms += decoded.durations_ms[n];
        }
        EXPECT_EQ(total_ms, static_cast<int>((c.end_us + 500) / 1000));
    }
}

// A screen whose one word blinks, as a progress line sees it: the estimate of the size before
// the end counts the key frames, whole pictures, that the encoder puts in every so many frames,
// and comes near the file's size.
TEST(WebpWriter, TheSizeEstimatedComesNearTheFilesSize) {
    const raster::Image shown = recording_test::text_screen(1);
    raster::Image hidden = shown;
    for (int y = 96; y < 112; ++y) {
        std::fill_n(hidden.rgba.begin() + (static_cast<std::ptrdiff_t>(y) * shown.width + 90) * 4, 72 * 4, 0);
    }
    testing_support::TemporaryDirectory directory;
    const std::filesystem::path path = directory.path() / "blink.webp";
    posix::Result<WebpWriter> writer =
        WebpWriter::open(path, {raster::image_width, raster::image_height, "", true, 70});
    ASSERT_TRUE(writer) << writer.problem();
    const std::uint64_t frames = 300;
    for (std::uint64_t n = 0; n < frames; ++n) {
        ASSERT_TRUE(writer.value().add(n % 2 == 0 ? shown : hidden, n * 228'571));
    }
    const double estimated = static_cast<double>(writer.value().bytes_so_far());
    ASSERT_TRUE(writer.value().finish(frames * 228'571));
    const double written = static_cast<double>(std::filesystem::file_size(path));
    EXPECT_GT(estimated, written / 2);
    EXPECT_LT(estimated, written * 2);
}

}  // namespace
}  // namespace recording
