/*
 * Checks what a transcript gives back after writes on and off the page: that text and bells are
 * handed out once, and that the ending shows a stop line once, ended, before standard output.
 */
#include "transcript/console_transcript.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace transcript {
namespace {

// Attribute 7 throughout, so the expected strings hold no escape sequences.
std::vector<console::ConsoleByte> text(std::string_view characters) {
    std::vector<console::ConsoleByte> bytes;
    for (const char c : characters) bytes.push_back({static_cast<std::uint8_t>(c), 0x07});
    return bytes;
}

TEST(ConsoleTranscript, StreamsOnlyTextFromBeforeThePageAndRingsThePagesBells) {
    ConsoleTranscript transcript;
    transcript.written(text("before\r\n"), false);
    // The label is dropped from the stream because the page already showed it; only its bell
    // survives.
    transcript.written(text("label\a"), true);
    EXPECT_EQ(transcript.take_stream(false), "before\r\n");
    EXPECT_EQ(transcript.take_stream(false), "") << "taken once";
    EXPECT_EQ(transcript.take_bells(), "\a");
    EXPECT_EQ(transcript.take_bells(), "");
}

TEST(ConsoleTranscript, TheEndingWritesAStopLineFromThePageAgainAndEndsIt) {
    struct Case {
        bool on_page;
        std::string_view line;
        std::string_view ending;
    };
    // The cases are a page line without an end, a page line with its own, which gains no second
    // one, and a streamed line, which must not appear twice.
    for (const Case& c : {Case{true, "(2) - File not found!", "(2) - File not found!\r\nout\n"},
                          Case{true, "(2) -\r\n", "(2) -\r\nout\n"},
                          Case{false, "(2) - File not found!", "(2) - File not found!\r\nout\n"}}) {
        SCOPED_TRACE(c.line);
        ConsoleTranscript transcript;
        // Written before the stop line begins, so it must not show up in the ending.
        transcript.written(text("menu"), true);
        transcript.stop_line_begins();
        transcript.written(text(c.line), c.on_page);
        transcript.standard_output("out\n");
        EXPECT_EQ(transcript.take_ending(false, c.on_page), c.ending);
        EXPECT_EQ(transcript.take_standard_output(), "");
    }
}

}  // namespace
}  // namespace transcript
