// Importing ANSI art: a page of ordinary art, and crafted art whose sequences name far-away
// lines (a cursor on line 65535, erases of the display above it). Each sequence should cost what
// it touches on the 80-column canvas, whatever coordinates it names.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "authoring/ansi_art.h"

namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// 25 lines of coloured blocks and text, as art of the scene is drawn: colour changes, CR LF.
std::vector<std::uint8_t> ordinary_page() {
    std::string art;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; column += 8) {
            art += "\x1b[1;3" + std::to_string((row + column) % 8) + ";4" + std::to_string(column % 8) + "m";
            art += "\xDB\xDB\xB2\xB1 Ab ";
        }
        art += "\x1b[0m\r\n";
    }
    return bytes_of(art);
}

// About 15 KB of "ESC[65535;1H X ESC[1J", repeated.
std::vector<std::uint8_t> far_cursor_erases() {
    std::string art;
    while (art.size() < 15 * 1024) art += "\x1b[65535;1HX\x1b[1J";
    return bytes_of(art);
}

// A far cursor, something drawn there, and the whole display cleared, repeated.
std::vector<std::uint8_t> far_cursor_clears() {
    std::string art;
    while (art.size() < 15 * 1024) art += "\x1b[65535;1HX\x1b[2J";
    return bytes_of(art);
}

void import(benchmark::State& state, const std::vector<std::uint8_t>& art) {
    for (auto _ : state) {
        authoring::ArtImport imported = authoring::import_ansi(art);
        benchmark::DoNotOptimize(imported.image.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * art.size()));
}

void import_ordinary_page(benchmark::State& state) { import(state, ordinary_page()); }
void import_far_cursor_erases(benchmark::State& state) { import(state, far_cursor_erases()); }
void import_far_cursor_clears(benchmark::State& state) { import(state, far_cursor_clears()); }

}  // namespace

BENCHMARK(import_ordinary_page);
BENCHMARK(import_far_cursor_erases)->Unit(benchmark::kMillisecond);
BENCHMARK(import_far_cursor_clears)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
