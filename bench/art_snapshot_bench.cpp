// What pictures of many art files cost, as `snapshot A.ans B.xb ... -o DIR/` takes them: a
// generated set of files in the formats galleries hold (ANSI, binary text 160 columns wide, XBin
// with its own palette and font, ArtWorx, iCE Draw), each read, drawn, encoded and written, on
// one thread and then on every core. Files and megabytes read a second, per core as well, show
// whether the cores share the work or wait on each other.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/sauce.h"
#include "bench/every_core.h"
#include "raster/font_file.h"
#include "testing/presentation_fixture.h"
#include "tools/snapshot_batch.h"
#include "tools/snapshot_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t files_in_set = 60;
constexpr std::size_t art_lines = 50;

std::uint8_t cell_character(std::size_t n) { return static_cast<std::uint8_t>(0xB0 + n % 0x30); }
std::uint8_t cell_attribute(std::size_t n) { return static_cast<std::uint8_t>(n * 37 + n / 7); }

Bytes cells(std::size_t count, std::size_t seed) {
    Bytes out;
    for (std::size_t n = 0; n < count; ++n) out.insert(out.end(), {cell_character(n + seed), cell_attribute(n + seed)});
    return out;
}

Bytes ansi(std::size_t seed) {
    std::string text;
    for (std::size_t line = 0; line < art_lines; ++line) {
        for (std::size_t column = 0; column < 80; ++column) {
            const std::uint8_t attribute = cell_attribute(line * 80 + column + seed);
            if (column % 4 == 0) {
                text += "\x1B[" + std::to_string((attribute >> 3) & 1) + ";" + std::to_string(30 + (attribute & 7)) +
                        ";" + std::to_string(40 + ((attribute >> 4) & 7)) + "m";
            }
            text += static_cast<char>(cell_character(line * 80 + column + seed));
        }
        text += "\r\n";
    }
    return {text.begin(), text.end()};
}

Bytes wide_binary(std::size_t seed) {
    Bytes file = cells(160 * art_lines, seed);
    authoring::Sauce sauce;
    sauce.data_type = authoring::Sauce::binary_text;
    sauce.width = 160;
    const Bytes suffix = authoring::sauce_suffix(sauce);
    file.insert(file.end(), suffix.begin(), suffix.end());
    return file;
}

Bytes xbin(std::size_t seed) {
    Bytes file = {'X', 'B', 'I', 'N', 0x1A, 80, 0, art_lines, 0, 16, 0x0B};  // palette, font, iCE colours
    for (std::size_t n = 0; n < 48; ++n) file.push_back(static_cast<std::uint8_t>((n * 5 + seed) % 64));
    for (std::size_t n = 0; n < 256 * 16; ++n) file.push_back(static_cast<std::uint8_t>(n * 13));
    const Bytes image = cells(80 * art_lines, seed);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

Bytes artworx(std::size_t seed) {
    Bytes file = {1};
    for (std::size_t n = 0; n < 192 + 4096; ++n) file.push_back(static_cast<std::uint8_t>((n + seed) % 64));
    const Bytes image = cells(80 * art_lines, seed);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

Bytes icedraw(std::size_t seed) {
    Bytes file = {4, '1', '.', '4', 0, 0, 0, 0, 79, 0, art_lines - 1, 0};
    const Bytes image = cells(80 * art_lines, seed);
    file.insert(file.end(), image.begin(), image.end());
    for (std::size_t n = 0; n < 4096 + 48; ++n) file.push_back(static_cast<std::uint8_t>((n + seed) % 64));
    return file;
}

struct ArtSet {
    testing_support::PresentationFixture place;
    std::vector<tools::SnapshotJob> jobs;
    std::uint64_t bytes = 0;
};

void generate(ArtSet& set) {
    const struct {
        const char* extension;
        Bytes (*make)(std::size_t);
    } formats[] = {{"ans", ansi}, {"bin", wide_binary}, {"xb", xbin}, {"adf", artworx}, {"idf", icedraw}};
    std::vector<std::filesystem::path> inputs;
    for (std::size_t n = 0; n < files_in_set; ++n) {
        const auto& format = formats[n % std::size(formats)];
        const Bytes file = format.make(n);
        inputs.push_back(set.place.directory.path() / ("ART" + std::to_string(n) + "." + format.extension));
        testing_support::write_file(inputs.back(), file);
        set.bytes += file.size();
    }
    std::filesystem::create_directory(set.place.directory.path() / "pictures");
    set.jobs = tools::snapshot_jobs(inputs, set.place.directory.path() / "pictures");
}

// A PSF 1 font of 8 x 16 glyphs, each its own byte in every row.
Bytes generated_font() {
    Bytes bytes = {0x36, 0x04, 0x00, 0x10};
    for (unsigned g = 0; g < 256; ++g) bytes.insert(bytes.end(), 16, static_cast<std::uint8_t>(g));
    return bytes;
}

void art_snapshots(benchmark::State& state) {
    ArtSet set;
    generate(set);
    const std::filesystem::path font_path = set.place.directory.path() / "font.psf";
    testing_support::write_file(font_path, generated_font());
    const raster::Font font = raster::read_font_file(font_path).value();
    const tools::ArtSnapshotRequest options;
    const auto threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        const std::vector<tools::SnapshotFailure> failures = tools::run_snapshots(
            set.jobs, threads,
            [&](const tools::SnapshotJob& job) { return tools::take_art_snapshot(job, options, font, font_path); },
            [](std::size_t) {});
        if (!failures.empty()) state.SkipWithError(failures.front().problem.c_str());
    }
    const auto runs = static_cast<double>(state.iterations());
    const double files = runs * static_cast<double>(set.jobs.size());
    const double megabytes = runs * static_cast<double>(set.bytes) / 1e6;
    state.counters["threads"] = threads;
    state.counters["files_per_s"] = benchmark::Counter(files, benchmark::Counter::kIsRate);
    state.counters["MB_per_s"] = benchmark::Counter(megabytes, benchmark::Counter::kIsRate);
    state.counters["files_per_s_per_core"] = benchmark::Counter(files / threads, benchmark::Counter::kIsRate);
    state.counters["MB_per_s_per_core"] = benchmark::Counter(megabytes / threads, benchmark::Counter::kIsRate);
}

BENCHMARK(art_snapshots)->Apply(bench::on_one_and_every_core);

}  // namespace

BENCHMARK_MAIN();
