// What the terminal renderer costs: bytes on the wire for a full repaint of a busy page, for a
// change of 40 cells and for one fade step, each beside the cells it repaints; and the CPU time
// of rendering a whole fade (64 steps out, 64 in), in each colour mode.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "terminal/terminal_renderer.h"

namespace {

using terminal::ColourMode;
using terminal::DisplayState;

// Every cell a different glyph and colour pair from its neighbours.
DisplayState busy_page() {
    DisplayState state;
    state.dac = console::standard_palette;
    state.bright_background = true;
    for (std::size_t cell = 0; cell < console::text_page_bytes / console::cell_bytes; ++cell) {
        state.text_page[cell * console::cell_bytes] = static_cast<std::uint8_t>(cell * 7 + 1);
        state.text_page[cell * console::cell_bytes + 1] = static_cast<std::uint8_t>(cell * 37 + 0x1E);
    }
    state.cursor_visible = true;
    state.cursor_column = 40;
    state.cursor_row = 12;
    return state;
}

// The DAC as a fade leaves it at one level.
DisplayState at_level(const DisplayState& full, unsigned level) {
    DisplayState state = full;
    for (std::size_t index = 0; index < state.dac.size(); ++index) {
        state.dac[index] = static_cast<std::uint8_t>(level * full.dac[index] / 63U);
    }
    return state;
}

ColourMode mode_of(const benchmark::State& state) { return static_cast<ColourMode>(state.range(0)); }

void report(benchmark::State& state, const DisplayState* before, const DisplayState& after) {
    const ColourMode mode = mode_of(state);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string frame = terminal::render_frame(before, after, mode);
        bytes = frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["cells_changed"] = static_cast<double>(terminal::changed_cell_count(before, after, mode));
}

void BM_FullRepaint(benchmark::State& state) {
    const DisplayState page = busy_page();
    report(state, nullptr, page);
}

void BM_FortyCells(benchmark::State& state) {
    const DisplayState before = busy_page();
    DisplayState after = before;
    for (std::size_t cell = 0; cell < 40; ++cell) {
        const std::size_t offset = cell * 50 * console::cell_bytes;  // scattered over the page
        after.text_page[offset] = static_cast<std::uint8_t>(after.text_page[offset] + 1);
    }
    report(state, &before, after);
}

void BM_FadeStep(benchmark::State& state) {
    const DisplayState full = busy_page();
    const DisplayState step = at_level(full, 62);
    report(state, &full, step);
}

void BM_WholeFade(benchmark::State& state) {
    const ColourMode mode = mode_of(state);
    const DisplayState full = busy_page();
    std::vector<DisplayState> levels;
    for (unsigned level = 0; level < 64; ++level) levels.push_back(at_level(full, level));
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        const DisplayState* shown = &full;
        for (int level = 63; level >= 0; --level) {
            bytes += terminal::render_frame(shown, levels[static_cast<std::size_t>(level)], mode).size();
            shown = &levels[static_cast<std::size_t>(level)];
        }
        for (unsigned level = 0; level < 64; ++level) {
            bytes += terminal::render_frame(shown, levels[level], mode).size();
            shown = &levels[level];
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes_per_fade"] = static_cast<double>(bytes);
}

void modes(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("mode");  // 0 true colour, 1 xterm 256, 2 ANSI 16
    for (const ColourMode mode : {ColourMode::true_colour, ColourMode::xterm_256, ColourMode::ansi_16}) {
        benchmark->Arg(static_cast<int>(mode));
    }
}

BENCHMARK(BM_FullRepaint)->Apply(modes);
BENCHMARK(BM_FortyCells)->Apply(modes);
BENCHMARK(BM_FadeStep)->Apply(modes);
BENCHMARK(BM_WholeFade)->Apply(modes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
