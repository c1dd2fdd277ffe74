// What the terminal renderer costs on the demo presentation: the bytes it writes for the frames
// a person makes by pressing keys (the demo played on the headless machine, its presented
// displays replayed through the renderer as the terminal front end would), beside the bound of
// testing/render_bound for the same frames, in each colour mode; then the CPU time of a few of
// them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "authoring/manifest.h"
#include "console/keyboard.h"
#include "player/driver.h"
#include "terminal/terminal_renderer.h"
#include "testing/presentation_fixture.h"
#include "testing/render_bound.h"

namespace {

using console::KeyStroke;
using terminal::ColourMode;
using terminal::DisplayState;
using terminal::TerminalState;
namespace keys = console::keys;

// A run of frames: the first is on the terminal already (none: the run starts from nothing),
// the others are each presented in turn.
struct FrameRun {
    bool from_nothing = false;
    std::vector<DisplayState> frames;
};

enum class Kind { other, one_line_scroll, fade };

struct Case {
    const char* name;
    FrameRun run;
    Kind kind = Kind::other;
};

struct Mode {
    const char* name;
    ColourMode mode;
};
// One line a colour mode.
const Mode modes[] = {
    {"16 colours", ColourMode::ansi_16},
    {"256 colours", ColourMode::xterm_256},
    {"true colour", ColourMode::true_colour},
    {"with palette fades", ColourMode::terminal_palette},
};

constexpr double bound_goal = 1.2;
constexpr double one_line_goal = 2.0;  // the new line and its scroll sequence, which the bound counts
// In the terminal's palette a fade step sets a few palette entries and repaints nothing.
constexpr std::size_t palette_fade_step_goal = 400;

// The demo's displays presented after the last of the keys (pressed ten virtual seconds apart,
// so that every fade and auto-scroll ends before the next), led by the last one before it.
std::vector<DisplayState> after_keys(std::initializer_list<KeyStroke> presses) {
    authoring::ManifestBuild read = authoring::read_manifest(DEMO_MANIFEST);
    testing_support::PresentationFixture f;
    f.write(read.presentation->build().value(), "DEMO.DAT");
    f.bind("DEMO.DAT");
    std::uint64_t at_us = 0;
    for (const KeyStroke key : presses) f.t.front_end.type(key, at_us += 10'000'000);
    try {
        player::run_player(f.t.machine, f.player);
    } catch (const headless::ScriptEnded&) {}
    std::vector<DisplayState> displays;
    for (const auto& frame : f.t.front_end.frames()) {
        if (frame.time_us >= at_us && displays.empty()) continue;  // only the last before the key
        if (frame.time_us < at_us) displays.clear();
        displays.push_back(terminal::display_state(frame.display, true));
    }
    return displays;
}

// The longest run from the start in which each frame keeps the one before's text.
std::vector<DisplayState> same_text(std::vector<DisplayState> frames) {
    std::size_t end = 1;
    while (end < frames.size() && frames[end].text_page == frames[0].text_page) ++end;
    frames.resize(end);
    return frames;
}

// The longest run ending at the last frame in which each frame is the one before moved up a
// line, led by the frame before it.
std::vector<DisplayState> rolling(const std::vector<DisplayState>& frames) {
    std::size_t start = frames.size() - 1;
    const auto rolled = [](const DisplayState& before, const DisplayState& after) {
        return std::equal(after.text_page.begin(), after.text_page.end() - console::line_bytes,
                          before.text_page.begin() + console::line_bytes);
    };
    while (start > 0 && rolled(frames[start - 1], frames[start])) --start;
    return {frames.begin() + static_cast<std::ptrdiff_t>(start), frames.end()};
}

// The DAC of each frame scaled down step by step to black, as a fade does it.
std::vector<DisplayState> fade_steps(const DisplayState& page, int steps) {
    std::vector<DisplayState> frames{page};
    for (int step = 1; step <= steps; ++step) {
        DisplayState faded = page;
        for (std::size_t entry = 0; entry < faded.dac.size(); ++entry) {
            faded.dac[entry] = static_cast<std::uint8_t>(page.dac[entry] * (64 - step) / 64);
        }
        frames.push_back(faded);
    }
    return frames;
}

std::vector<Case> demo_cases() {
    const KeyStroke enter = keys::enter;
    const KeyStroke down = keys::down;
    // The intro, then the main menu; its fourth item is the reference menu, the colour chart
    // and glyph table the first two there.
    const std::vector<DisplayState> main_menu = after_keys({enter});
    const std::vector<DisplayState> chart = after_keys({enter, down, down, down, enter, enter});
    const std::vector<DisplayState> chart_down = after_keys({enter, down, down, down, enter, enter, down});
    const std::vector<DisplayState> chart_page = after_keys({enter, down, down, down, enter, enter, keys::page_down});
    const std::vector<DisplayState> glyphs_down = after_keys({enter, down, down, down, enter, down, enter, down});
    // About, framed: one line down, a page down.
    const std::vector<DisplayState> about_down = after_keys({enter, enter, down});
    const std::vector<DisplayState> about_page = after_keys({enter, enter, keys::page_down});
    const std::vector<DisplayState> selection = after_keys({enter, down});
    // Showcase: the auto-scroll, and the sunset that fades to black when it closes.
    const std::vector<DisplayState> credits = after_keys({enter, down, down, enter, enter});
    const std::vector<DisplayState> sunset_fade = after_keys({enter, down, down, enter, down, down, enter, enter});

    // The intro's art in blink mode: its bright backgrounds blink instead.
    DisplayState blink_on = main_menu.front();
    blink_on.bright_background = false;
    DisplayState blink_off = blink_on;
    blink_off.blink_visible = false;

    const std::vector<DisplayState> fade = same_text(sunset_fade);
    return {
        {"first draw (main menu)", {true, {main_menu.back()}}},
        {"selection move", {false, selection}},
        {"line down, colour chart", {false, chart_down}, Kind::one_line_scroll},
        {"line down, glyph table", {false, glyphs_down}, Kind::one_line_scroll},
        {"line down, framed (About)", {false, about_down}, Kind::one_line_scroll},
        {"page down, colour chart", {false, chart_page}},
        {"page down, framed (About)", {false, about_page}},
        {"first draw (colour chart)", {true, {chart.back()}}},
        {"fade step (sunset)", {false, {fade[0], fade[1]}}, Kind::fade},
        {"whole fade (sunset, 64 steps)", {false, fade}, Kind::fade},
        {"fade, DAC scaled (chart, 64)", {false, fade_steps(chart.back(), 64)}, Kind::fade},
        {"blink frame (intro art)", {false, {blink_on, blink_off}}},
        {"auto-scroll (credits, whole)", {false, rolling(credits)}},
    };
}

struct Figures {
    std::size_t bytes = 0;
    std::size_t bound = 0;
    std::size_t largest_frame = 0;
};

// The bytes the renderer writes for the run, and with_bound, the bound for each frame from the
// terminal's state before it.
Figures measure(const FrameRun& run, ColourMode mode, bool with_bound) {
    Figures figures;
    TerminalState terminal;
    const DisplayState* before = nullptr;
    for (const DisplayState& frame : run.frames) {
        if (before == nullptr && !run.from_nothing) {
            terminal::render_frame(terminal, frame, mode);
        } else {
            if (with_bound) figures.bound += testing_support::frame_byte_bound(before, frame, mode, terminal);
            const std::size_t bytes = terminal::render_frame(terminal, frame, mode).size();
            figures.bytes += bytes;
            figures.largest_frame = std::max(figures.largest_frame, bytes);
        }
        before = &frame;
    }
    return figures;
}

void print_table(const std::vector<Case>& cases) {
    std::printf(
        "Terminal output on the demo: bytes written / bound, and the ratio (goal: at most %.1fx the\n"
        "bound; a one-line scroll (*) also at most %.0fx its new line and scroll sequence; a fade (~)\n"
        "with palette fades also at most %zu bytes a step, its largest step in brackets).\n\n",
        bound_goal, one_line_goal, palette_fade_step_goal);
    std::printf("%-32s", "case");
    for (const Mode& mode : modes) std::printf(" %24s", mode.name);
    std::printf("  goal\n");
    bool all_met = true;
    for (const Case& c : cases) {
        std::printf("%-31s%s", c.name, c.kind == Kind::one_line_scroll ? "*" : c.kind == Kind::fade ? "~" : " ");
        for (const Mode& mode : modes) {
            const Figures figures = measure(c.run, mode.mode, true);
            const double ratio = figures.bound == 0 ? 1.0 : static_cast<double>(figures.bytes) / figures.bound;
            const bool palette_fade = c.kind == Kind::fade && mode.mode == ColourMode::terminal_palette;
            const bool met = ratio <= bound_goal && (c.kind != Kind::one_line_scroll || ratio <= one_line_goal) &&
                             (!palette_fade || figures.largest_frame <= palette_fade_step_goal);
            all_met = all_met && met;
            char step[32] = "";
            if (palette_fade) std::snprintf(step, sizeof step, " [%zu]", figures.largest_frame);
            char cell[64];
            std::snprintf(cell, sizeof cell, "%zu/%zu %.2fx%s%s", figures.bytes, figures.bound, ratio, step,
                          met ? "" : " !");
            std::printf(" %24s", cell);
        }
        switch (c.kind) {
        case Kind::one_line_scroll:
            std::printf("  <= %.1fx, <= %.0fx line\n", bound_goal, one_line_goal);
            break;
        case Kind::fade:
            std::printf("  <= %.1fx, palette <= %zu B/step\n", bound_goal, palette_fade_step_goal);
            break;
        case Kind::other:
            std::printf("  <= %.1fx\n", bound_goal);
            break;
        }
    }
    std::printf("\n%s\n\n", all_met ? "Every case meets its goals." : "Cases marked ! miss their goal.");
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = demo_cases();
    return all;
}

void BM_Case(benchmark::State& state, std::size_t index, ColourMode mode) {
    const FrameRun& run = cases()[index].run;
    for (auto _ : state) benchmark::DoNotOptimize(measure(run, mode, false).bytes);
}

}  // namespace

int main(int argc, char** argv) {
    print_table(cases());
    for (std::size_t index = 0; index < cases().size(); ++index) {
        benchmark::RegisterBenchmark((std::string(cases()[index].name) + ", true colour").c_str(), BM_Case, index,
                                     ColourMode::true_colour)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
