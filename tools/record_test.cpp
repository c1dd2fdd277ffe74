#include "tools/record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "console/blink_timing.h"
#include "console/keyboard.h"
#include "headless/headless_front_end.h"
#include "player/driver.h"
#include "recording/cast_writer.h"
#include "terminal/terminal_renderer.h"
#include "testing/cast_events.h"
#include "testing/presentation_fixture.h"
#include "testing/record_deck.h"
#include "testing/vt_model.h"
#include "tools/headless_play.h"
#include "tools/record_progress.h"

namespace tools {
namespace {

// A PSF 1 font whose glyph g has g in every row.
std::vector<std::uint8_t> numbered_font() {
    std::vector<std::uint8_t> bytes = {0x36, 0x04, 0x00, 0x10};
    for (unsigned g = 0; g < 256; ++g) bytes.insert(bytes.end(), 16, static_cast<std::uint8_t>(g));
    return bytes;
}

struct RecordTest : ::testing::Test {
    testing_support::TemporaryDirectory directory;
    std::filesystem::path decks = directory.path() / "decks";
    std::filesystem::path font_path = directory.path() / "font.psf";

    void SetUp() override {
        std::filesystem::create_directory(decks);
        testing_support::write_file(font_path, numbered_font());
        testing_support::write_file(decks / "DECK.DAT", testing_support::record_deck());
    }
    RecordRequest request(const std::string& output, const std::string& script) const {
        RecordRequest made;
        made.presentation = decks / "DECK.DAT";
        made.output = directory.path() / output;
        made.format = *record_format_of(made.output);
        made.keys = parse_key_script(script, 1'000'000).value().keys;
        made.font = font_path;
        return made;
    }
    std::set<std::filesystem::path> files() const {
        std::set<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(directory.path()))
            found.insert(entry.path());
        return found;
    }
};

TEST_F(RecordTest, ACastReplaysToThePageTheTerminalShowedAtTheClocksMoments) {
    const RecordRequest asked = request("tour.cast", "Enter 500ms Esc Down Enter");
    const posix::Result<RecordSummary> recorded = record_presentation(asked);
    ASSERT_TRUE(recorded) << recorded.problem();

    // The same keys at the same moments, every frame kept.
    headless::HeadlessFrontEnd front_end({.key_wanted_end_us = asked.tail_us});
    for (const TimedKey& key : asked.keys) front_end.type(key.key, key.at_us);
    ASSERT_TRUE(play_headless(asked.presentation, front_end));
    std::set<std::uint64_t> moments;
    for (const auto& frame : front_end.frames()) moments.insert(frame.time_us);
    const testing_support::Cast cast = testing_support::read_cast(asked.output);
    ASSERT_EQ(cast.error, "");
    ASSERT_GE(cast.events.size(), 4U);
    EXPECT_EQ(cast.events.back().at_us, front_end.now_us());
    EXPECT_EQ(recorded.value().recorded.recorded_us, front_end.now_us());
    testing_support::VtModel model;
    std::uint64_t last_shown_us = 0;
    for (const testing_support::CastEvent& event : cast.events) {
        ASSERT_TRUE(model.feed(event.output)) << model.error();
        if (event.output.empty()) continue;
        last_shown_us = event.at_us;
        // A present's moment, or a turn of the blink of the display shown then.
        const bool blink_turn = event.at_us == console::next_blink_change_us(event.at_us - 1);
        EXPECT_TRUE(moments.contains(event.at_us) || blink_turn) << event.at_us;
    }
    EXPECT_TRUE(moments.contains(1'000'000));  // Enter, on the clock's own moment
    const terminal::PageLooks looks = terminal::page_looks(
        terminal::display_state(front_end.frames().back().display, console::blink_visible_at(last_shown_us)),
        terminal::ColourMode::true_colour);
    EXPECT_EQ(testing_support::page_difference(model, looks), "");
}

// Ten minutes of a blinking screen: every turn of the blink is a frame of the GIF, and the
// front end holds one frame all along.
TEST_F(RecordTest, ALongRecordingKeepsOneFrameInMemory) {
    if (const auto missing = missing_writer(RecordFormat::gif)) GTEST_SKIP() << *missing;
    RecordRequest asked = request("blink.gif", "Enter");
    asked.tail_us = 10 * 60 * 1'000'000ULL;
    const posix::Result<RecordSummary> recorded = record_presentation(asked);
    ASSERT_TRUE(recorded) << recorded.problem();
    EXPECT_EQ(recorded.value().most_frames_held, 1U);
    EXPECT_GT(recorded.value().recorded.recorded_us, asked.tail_us + 1'000'000);
    const std::uint64_t turns = asked.tail_us / (console::blink_frames * 1'000'000 / console::refresh_hz);
    EXPECT_GE(recorded.value().recorded.pictures, turns);
    EXPECT_LE(recorded.value().recorded.pictures, turns + 8);
    EXPECT_EQ(recorded.value().recorded.bytes, std::filesystem::file_size(asked.output));
}

TEST_F(RecordTest, AFailureLeavesNothingBehindAndNoInputIsReplaced) {
    const std::set<std::filesystem::path> before = files();
    RecordRequest onto_input = request("x.cast", "Enter");
    onto_input.output = decks / "DECK.CAST";
    std::filesystem::copy_file(decks / "DECK.DAT", decks / "DECK.CAST");
    onto_input.presentation = decks / "DECK.CAST";
    EXPECT_NE(record_presentation(onto_input).problem().find("which this command reads"), std::string::npos);
    EXPECT_EQ(testing_support::read_file(decks / "DECK.CAST"), testing_support::read_file(decks / "DECK.DAT"));
    std::filesystem::remove(decks / "DECK.CAST");

    testing_support::write_file(decks / "DECK.DAT", std::vector<std::uint8_t>(100, 1));
    for (const char* output : {"stop.gif", "stop.cast"}) {
        if (missing_writer(*record_format_of(output))) continue;
        EXPECT_EQ(record_presentation(request(output, "Enter")).problem(),
                  "the presentation stopped with status 100: (100) - Disk read error!");
    }
    EXPECT_EQ(files(), before);
}

// A recording whose tail or length is used up before anything showed for any time says so, not
// that the presentation ended.
TEST_F(RecordTest, NothingToRecordSaysWhatEndedIt) {
    RecordRequest waited = request("none.cast", "");
    waited.tail_us = 0;
    RecordRequest cut = request("none.cast", "Enter");
    cut.length_us = 0;
    for (const RecordRequest& asked : {waited, cut}) {
        EXPECT_EQ(record_presentation(asked).problem(),
                  "nothing to record: the recording ended (its tail or length was used up) before the presentation "
                  "showed anything for any time");
    }
}

// Interrupted part way through a blinking screen held for long, a recording of any format
// stops at the picture it is at and leaves no file, its temporary one neither.
TEST_F(RecordTest, AnInterruptionLeavesNothingBehind) {
    const std::set<std::filesystem::path> before = files();
    for (const char* output : {"blink.cast", "blink.gif", "blink.webp", "blink.mp4", "blink.webm"}) {
        SCOPED_TRACE(output);
        if (missing_writer(*record_format_of(output))) continue;
        RecordRequest asked = request(output, "Enter");
        asked.cell_pixels = 8;
        asked.tail_us = 100'000'000;
        int questions = 0;
        const posix::Result<RecordSummary> recorded = record_presentation(asked, {}, [&] { return ++questions > 50; });
        EXPECT_EQ(recorded.problem(), "the recording was interrupted");
        EXPECT_EQ(files(), before);
    }
}

// A video's still screen is a frame every retrace, which are written in steps: the progress
// line moves through it, counting the video's frames, and an interruption stops it part way.
TEST_F(RecordTest, AVideosStillScreenGoesInSteps) {
    if (const auto missing = missing_writer(RecordFormat::mp4)) GTEST_SKIP() << *missing;
    RecordRequest asked = request("still.mp4", "");
    asked.cell_pixels = 8;
    asked.tail_us = 20'000'000;
    std::vector<std::uint64_t> told_us;
    std::vector<std::uint64_t> told_frames;
    const auto told = [&](const RecordProgress& progress) {
        told_us.push_back(progress.recorded_us);
        told_frames.push_back(progress.pictures);
    };
    const posix::Result<RecordSummary> recorded = record_presentation(asked, told);
    ASSERT_TRUE(recorded) << recorded.problem();
    EXPECT_TRUE(std::is_sorted(told_us.begin(), told_us.end()));
    EXPECT_GE(told_us.size(), 20U);
    // Its frames are the video's, 70 a second.
    EXPECT_TRUE(std::is_sorted(told_frames.begin(), told_frames.end()));
    EXPECT_GE(told_frames.back(), 19U * 70);
    const RecordProgress& whole = recorded.value().recorded;
    EXPECT_NEAR(static_cast<double>(whole.pictures), static_cast<double>(whole.recorded_us) * 70 / 1e6, 1.0);

    told_us.clear();
    asked.output = directory.path() / "stopped.mp4";
    const posix::Result<RecordSummary> stopped =
        record_presentation(asked, told, [&] { return !told_us.empty() && told_us.back() >= 5'000'000; });
    EXPECT_EQ(stopped.problem(), "the recording was interrupted");
    EXPECT_LT(told_us.back(), 10'000'000U);
    EXPECT_FALSE(std::filesystem::exists(asked.output));
}

// The picture as snapshot shapes it: 8-pixel cells, twice as large, stretched to 4:3.
TEST_F(RecordTest, AGifTakesSnapshotsShape) {
    if (const auto missing = missing_writer(RecordFormat::gif)) GTEST_SKIP() << *missing;
    RecordRequest asked = request("shaped.gif", "");
    asked.cell_pixels = 8;
    asked.scale = 2;
    asked.aspect = true;
    asked.length_us = 500'000;
    const posix::Result<RecordSummary> recorded = record_presentation(asked);
    ASSERT_TRUE(recorded) << recorded.problem();
    const std::vector<std::uint8_t> gif = testing_support::read_file(asked.output);
    ASSERT_GE(gif.size(), 10U);
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
    EXPECT_EQ(gif[6] | gif[7] << 8, 1280);
    EXPECT_EQ(gif[8] | gif[9] << 8, 1080);
    EXPECT_EQ(recorded.value().recorded.recorded_us, 500'000U);
}

TEST(RecordProgress, ALineEndsOrIsTakenAway) {
    for (const bool interrupted : {false, true}) {
        std::ostringstream err;
        RecordProgressLine line(err, true);
        line.show({.recorded_us = 12'345'678, .pictures = 150, .bytes = 46'694}, true);
        line.show({.recorded_us = 13'000'000, .pictures = 9, .bytes = 46'694}, true);
        if (interrupted) line.erase();
        line.end();
        const std::string shown = "\rrecorded 12.3 s, 150 frames, 45.6 KB\rrecorded 13.0 s, 9 frames, 45.6 KB  ";
        EXPECT_EQ(err.str(), shown + (interrupted ? "\r\x1b[K" : "\n"));
    }
}

TEST(RecordProgress, SecondsFramesAndSize) {
    EXPECT_EQ(record_progress_text({.recorded_us = 12'345'678, .pictures = 150, .bytes = 46'694}),
              "recorded 12.3 s, 150 frames, 45.6 KB");
    EXPECT_EQ(record_progress_text({.recorded_us = 0, .pictures = 1, .bytes = 3 * 1024 * 1024}),
              "recorded 0.0 s, 1 frame, 3.0 MB");
}

}  // namespace
}  // namespace tools
