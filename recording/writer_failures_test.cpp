// How the WebP and video writers fail: with a problem that says why, and leaving no file behind.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "recording/recording_test_support.h"
#include "testing/temporary_directory.h"
#ifdef TEXTDECK_HAS_WEBP
#include "recording/webp_writer.h"
#endif
#ifdef TEXTDECK_HAS_VIDEO
#include "recording/video_writer.h"
#endif

namespace recording {
namespace {

// A writer of any kind, through what the failures need of it.
struct AnyWriter {
    std::function<posix::Result<void>(const raster::Image&, std::uint64_t)> add;
    std::function<posix::Result<void>(std::uint64_t)> finish;
};
using Opener = std::function<posix::Result<AnyWriter>(const std::filesystem::path&, const AnimationSettings&)>;

// Calls `open` once and passes its problem on unchanged; on success it wraps the writer in
// closures, so that one set of checks serves every writer type.
template <typename Writer, typename Open>
posix::Result<AnyWriter> opened(Open open) {
    posix::Result<Writer> writer = open();
    if (!writer) return posix::Problem{writer.problem()};
    // A std::function needs a target that can be copied, and WebpWriter can only be moved, so both
    // closures share one writer through a shared_ptr. The writer is destroyed with the last
    // closure that holds it, which is how dropping an AnyWriter abandons a recording.
    auto shared = std::make_shared<Writer>(std::move(writer).value());
    return AnyWriter{[shared](const raster::Image& image, std::uint64_t at_us) { return shared->add(image, at_us); },
                     [shared](std::uint64_t end_us) { return shared->finish(end_us); }};
}

// `file` is joined to a temporary directory for the output path, and also names the kind in
// failure messages.
struct Kind {
    const char* file;
    Opener open;
};

// Holds only the formats built in: with neither macro defined the list is empty and the loops over
// it check nothing.
std::vector<Kind> kinds() {
    std::vector<Kind> all;
#ifdef TEXTDECK_HAS_WEBP
    all.push_back({"out.webp", [](const std::filesystem::path& path, const AnimationSettings& settings) {
                       // Capturing by reference is enough here, as `opened` calls this lambda
                       // before it returns.
                       return opened<WebpWriter>([&] { return WebpWriter::open(path, settings); });
                   }});
#endif
#ifdef TEXTDECK_HAS_VIDEO
    const auto video = [](VideoFormat format) {
        // The format is captured by value because this lambda is kept in a Kind after `video` has
        // returned.
        return [format](const std::filesystem::path& path, const AnimationSettings& settings) {
            return opened<VideoWriter>([&] { return VideoWriter::open(path, format, settings); });
        };
    };
    all.push_back({"out.mp4", video(VideoFormat::mp4)});
    all.push_back({"out.webm", video(VideoFormat::webm)});
#endif
    return all;
}

const AnimationSettings screen{raster::image_width, raster::image_height, "", true, 70};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(WriterFailures, AnUnwritablePathIsRefusedAtOpen) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.file);
        testing_support::TemporaryDirectory directory;
        // The directory "missing" is never created, so the system refuses the path with the reason
        // expected below.
        const std::filesystem::path path = directory.path() / "missing" / kind.file;
        const posix::Result<AnyWriter> writer = kind.open(path, screen);
        ASSERT_FALSE(writer);
        EXPECT_TRUE(contains(writer.problem(), "cannot write " + path.string() + ": ")) << writer.problem();
        EXPECT_TRUE(contains(writer.problem(), "No such file or directory")) << writer.problem();
    }
}

TEST(WriterFailures, AnEmptyOrAbandonedRecordingLeavesNoFile) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.file);
        testing_support::TemporaryDirectory directory;
        const std::filesystem::path path = directory.path() / kind.file;
        {
            posix::Result<AnyWriter> writer = kind.open(path, screen);
            ASSERT_TRUE(writer) << writer.problem();
            const posix::Result<void> finished = writer.value().finish(1'000'000);
            EXPECT_EQ(finished.problem(), "cannot write " + path.string() + ": the recording has no frame");
            // The writer is still alive here, so finish itself must have removed the file, not the
            // destructor.
            EXPECT_FALSE(std::filesystem::exists(path));
            // Nothing more is taken once it has failed.
            EXPECT_FALSE(writer.value().add(recording_test::text_screen(1), 0));
        }
        {
            // The same path is opened afresh, and this time the writer goes out of scope with a
            // frame added but no finish.
            posix::Result<AnyWriter> writer = kind.open(path, screen);
            ASSERT_TRUE(writer) << writer.problem();
            ASSERT_TRUE(writer.value().add(recording_test::text_screen(1), 0));
        }
        EXPECT_FALSE(std::filesystem::exists(path)) << "an unfinished recording was left";
    }
}

TEST(WriterFailures, FramesOfAnotherSizeOrOutOfOrderAreRefused) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.file);
        testing_support::TemporaryDirectory directory;
        posix::Result<AnyWriter> writer = kind.open(directory.path() / kind.file, screen);
        ASSERT_TRUE(writer) << writer.problem();
        // Four pixels of 4 bytes make 16, so the image is consistent in itself and only its size
        // differs from the animation's.
        raster::Image small{2, 2, std::vector<std::uint8_t>(16, 255)};
        EXPECT_EQ(writer.value().add(small, 0).problem(), "a frame of 2 x 2 pixels in an animation of 720 x 400");
        // A refused frame does not end the recording: the same writer must still take this one.
        ASSERT_TRUE(writer.value().add(recording_test::text_screen(1), 5000));
        // One microsecond back is already refused, although 4999 and 5000 both round to 5 ms:
        // order is judged on the times as given.
        EXPECT_EQ(writer.value().add(recording_test::text_screen(2), 4999).problem(),
                  "a frame earlier than the one before it");
    }
}

#ifdef TEXTDECK_HAS_VIDEO
TEST(WriterFailures, AVideoOfAnOddSizeIsRefused) {
    testing_support::TemporaryDirectory directory;
    const std::filesystem::path path = directory.path() / "odd.mp4";
    // Only the width is odd, so one odd side must be enough for a refusal.
    const posix::Result<VideoWriter> writer = VideoWriter::open(path, VideoFormat::mp4, {721, 400, "", true, 70});
    EXPECT_EQ(writer.problem(),
              "cannot write " + path.string() + ": an MP4 video needs an even width and height, not 721 x 400 pixels");
    EXPECT_FALSE(std::filesystem::exists(path));
}
#endif

}  // namespace
}  // namespace recording
