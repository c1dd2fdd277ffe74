// What recording costs in each format: frames encoded a second, and seconds of recording made a
// second of work, for two sequences of 720 x 400 pictures at the VGA's 70 frames a second: a
// fade of a page of text to black in 64 steps (every pixel changes), and a page that scrolls a
// line a frame through a longer text. The file's size is counted too.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/machine.h"
#include "raster/font_file.h"
#include "raster/raster.h"
#include "testing/temporary_directory.h"
#ifdef TEXTDECK_HAS_WEBP
#include "recording/webp_writer.h"
#endif
#ifdef TEXTDECK_HAS_VIDEO
#include "recording/video_writer.h"
#endif

namespace {

constexpr int frames_per_second = 70;
constexpr int steps = 64;

// The VGA font where console-data has put it; otherwise glyphs of a few strokes each.
raster::Font font() {
    if (posix::Result<raster::Font> read = raster::read_font_file(raster::default_font_path)) return read.value();
    raster::Font font;
    for (unsigned code = '!'; code < 256; ++code) {
        for (unsigned row = 3; row < 13; ++row)
            font.glyphs[code][row] = static_cast<std::uint8_t>(0x42U | code << row % 8);
    }
    return font;
}

// Line n of a text of prose-like words, in the colours of a slide: yellow titles, white text.
std::string line_text(int n) {
    static constexpr const char* words[] = {"the", "player", "shows",    "slides", "of",  "text", "in",    "colour",
                                            "on",  "an",     "emulated", "screen", "and", "its",  "pages", "scroll"};
    std::string line;
    for (int w = 0; line.size() < 70; ++w) line += std::string(words[(n * 7 + w * 3) % 16]) + " ";
    return line;
}

void write_line(console::Display& display, int row, int n) {
    const std::string text = line_text(n);
    const std::uint8_t attribute = n % 12 == 0 ? 0x1E : 0x1F;
    for (int column = 0; column < console::screen_columns; ++column) {
        const std::size_t at = (static_cast<std::size_t>(row) * console::screen_columns + column) * 2;
        display.text_page[at] = static_cast<std::uint8_t>(column >= 2 && column - 2 < static_cast<int>(text.size())
                                                              ? text[static_cast<std::size_t>(column - 2)]
                                                              : ' ');
        display.text_page[at + 1] = attribute;
    }
}

std::vector<raster::Image> fade() {
    const raster::Font f = font();
    console::Display display;
    display.cursor_start = console::cursor_hidden_bit;
    for (int row = 0; row < console::screen_rows; ++row) write_line(display, row, row);
    std::vector<raster::Image> frames;
    for (int step = 0; step < steps; ++step) {
        console::Display faded = display;
        for (std::size_t c = 0; c < faded.dac.size(); ++c) {
            faded.dac[c] = static_cast<std::uint8_t>(display.dac[c] * (steps - 1 - step) / (steps - 1));
        }
        frames.push_back(raster::render(faded, f, 0));
    }
    return frames;
}

std::vector<raster::Image> scroll() {
    const raster::Font f = font();
    console::Display display;
    display.cursor_start = console::cursor_hidden_bit;
    std::vector<raster::Image> frames;
    for (int step = 0; step < steps; ++step) {
        for (int row = 0; row < console::screen_rows; ++row) write_line(display, row, row + step);
        frames.push_back(raster::render(display, f, 0));
    }
    return frames;
}

template <typename Open>
void record(benchmark::State& state, const std::vector<raster::Image>& frames, Open open) {
    testing_support::TemporaryDirectory directory;
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        auto writer = open(directory.path());
        if (!writer) {
            state.SkipWithError(writer.problem().c_str());
            return;
        }
        for (std::size_t n = 0; n < frames.size(); ++n) {
            if (!writer.value().add(frames[n], n * 1'000'000 / frames_per_second)) state.SkipWithError("add failed");
        }
        const posix::Result<void> finished = writer.value().finish(frames.size() * 1'000'000 / frames_per_second);
        if (!finished) state.SkipWithError(finished.problem().c_str());
        bytes = writer.value().bytes_so_far();
    }
    const double count = static_cast<double>(frames.size());
    state.counters["frames_per_s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["recorded_s_per_s"] =
        benchmark::Counter(count / frames_per_second, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

const recording::AnimationSettings settings{raster::image_width, raster::image_height, "Benchmark", true,
                                            frames_per_second};

#ifdef TEXTDECK_HAS_WEBP
void webp(benchmark::State& state, std::vector<raster::Image> (*sequence)()) {
    record(state, sequence(), [](const std::filesystem::path& directory) {
        return recording::WebpWriter::open(directory / "out.webp", settings);
    });
}
BENCHMARK_CAPTURE(webp, fade, fade)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(webp, scroll, scroll)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#ifdef TEXTDECK_HAS_VIDEO
void video(benchmark::State& state, recording::VideoFormat format, std::vector<raster::Image> (*sequence)()) {
    record(state, sequence(), [format](const std::filesystem::path& directory) {
        const char* name = format == recording::VideoFormat::mp4 ? "out.mp4" : "out.webm";
        return recording::VideoWriter::open(directory / name, format, settings);
    });
}
BENCHMARK_CAPTURE(video, mp4_fade, recording::VideoFormat::mp4, fade)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(video, mp4_scroll, recording::VideoFormat::mp4, scroll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(video, webm_fade, recording::VideoFormat::webm, fade)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(video, webm_scroll, recording::VideoFormat::webm, scroll)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
