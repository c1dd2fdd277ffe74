#include "recording/video_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include "recording/recording_test_support.h"
#include "testing/presentation_fixture.h"
#include "testing/temporary_directory.h"

namespace recording {
namespace {

using recording_test::quoted;
using recording_test::run_command;

// What ffprobe says of the video stream and the file, by its names (codec_name=h264, ...).
std::map<std::string, std::string> probed(const std::filesystem::path& video) {
    const recording_test::CommandOutput output = run_command(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=codec_name,width,height,pix_fmt,nb_read_frames:format=duration:format_tags=title "
        "-of default=noprint_wrappers=1 " +
        quoted(video));
    EXPECT_EQ(output.status, 0);
    std::map<std::string, std::string> values;
    std::istringstream lines(output.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

// The mean absolute difference of every colour of a decoded RGB frame from an RGBA picture.
double mean_error(const std::uint8_t* rgb, const raster::Image& expected) {
    std::uint64_t sum = 0;
    const std::size_t pixels = expected.rgba.size() / 4;
    for (std::size_t p = 0; p < pixels; ++p) {
        for (std::size_t c = 0; c < 3; ++c)
            sum += static_cast<std::uint64_t>(std::abs(rgb[p * 3 + c] - expected.rgba[p * 4 + c]));
    }
    return static_cast<double>(sum) / static_cast<double>(pixels * 3);
}

TEST(VideoWriter, FramesShowThePictureOnViewAtTheirTimes) {
    if (run_command("command -v ffprobe >/dev/null && command -v ffmpeg >/dev/null").status != 0) {
        GTEST_SKIP() << "FFmpeg's ffprobe and ffmpeg are not installed";
    }
    // Two screens of text, then colours that a wrong conversion would change. The second picture
    // comes between two frames' times, is held part of the way to the third, which comes at a
    // frame's time; 1.5 s at 70 frames a second are 105 frames.
    const std::vector<raster::Image> pictures = {recording_test::text_screen(1), recording_test::text_screen(2),
                                                 recording_test::colour_bands()};
    const std::uint64_t times_us[] = {0, 507'000, 1'000'000};
    const std::uint64_t end_us = 1'500'000;
    const int frames = 105;
    // The codec's loss, as a mean difference of the colours from the picture's; the pictures
    // differ by more than twice that, so that a frame within it of one is none of the others.
    const double most_error = 4.0;
    for (std::size_t a = 0; a < pictures.size(); ++a) {
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            std::vector<std::uint8_t> rgb;
            for (std::size_t at = 0; at < pictures[a].rgba.size(); ++at) {
                if (at % 4 != 3) rgb.push_back(pictures[a].rgba[at]);
            }
            ASSERT_GT(mean_error(rgb.data(), pictures[b]), 3 * most_error);
        }
    }
    const auto shown_at = [&](int frame) {
        const std::uint64_t at_us = static_cast<std::uint64_t>(frame) * 1'000'000 / 70;
        return at_us >= times_us[2] ? 2 : at_us >= times_us[1] ? 1 : 0;
    };
    struct Case {
        VideoFormat format;
        const char* file;
        const char* codec;
    };
    for (const Case& c : {Case{VideoFormat::mp4, "out.mp4", "h264"}, Case{VideoFormat::webm, "out.webm", "vp9"}}) {
        SCOPED_TRACE(c.file);
        testing_support::TemporaryDirectory directory;
        const std::filesystem::path path = directory.path() / c.file;
        AnimationSettings settings{raster::image_width, raster::image_height, "Seven slides", true, 70};
        posix::Result<VideoWriter> writer = VideoWriter::open(path, c.format, settings);
        ASSERT_TRUE(writer) << writer.problem();
        for (std::size_t n = 0; n < pictures.size(); ++n) {
            const posix::Result<void> added = writer.value().add(pictures[n], times_us[n]);
            ASSERT_TRUE(added) << added.problem();
            // A hold part way to the next picture changes nothing of the video.
            if (n == 1) {
                const posix::Result<void> held = writer.value().hold_until(800'000);
                ASSERT_TRUE(held) << held.problem();
            }
        }
        const posix::Result<void> finished = writer.value().finish(end_us);
        ASSERT_TRUE(finished) << finished.problem();
        EXPECT_EQ(writer.value().bytes_so_far(), std::filesystem::file_size(path));

        std::map<std::string, std::string> probe = probed(path);
        EXPECT_EQ(probe["codec_name"], c.codec);
        EXPECT_EQ(probe["width"], "720");
        EXPECT_EQ(probe["height"], "400");
        EXPECT_EQ(probe["pix_fmt"], "yuv420p");
        EXPECT_EQ(probe["TAG:title"], "Seven slides");
        EXPECT_NEAR(std::stod(probe["duration"]), 1.5, 0.002);
        EXPECT_EQ(probe["nb_read_frames"], std::to_string(frames));

        const std::filesystem::path raw = directory.path() / "frames.rgb";
        ASSERT_EQ(
            run_command("ffmpeg -v error -i " + quoted(path) + " -f rawvideo -pix_fmt rgb24 " + quoted(raw)).status, 0);
        const std::vector<std::uint8_t> decoded = testing_support::read_file(raw);
        const std::size_t frame_bytes = static_cast<std::size_t>(raster::image_width) * raster::image_height * 3;
        ASSERT_EQ(decoded.size(), frame_bytes * frames);
        for (int frame = 0; frame < frames; ++frame) {
            SCOPED_TRACE(frame);
            const std::uint8_t* rgb = decoded.data() + static_cast<std::size_t>(frame) * frame_bytes;
            const int expected = shown_at(frame);
            EXPECT_LT(mean_error(rgb, pictures[expected]), most_error);
        }
    }
}

}  // namespace
}  // namespace recording
