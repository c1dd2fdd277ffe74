// Building a manifest of 255 menus of 40 items each, whose items share a few screen files
// named by several spellings and through a link. Prints the time of a build and, as the
// counter peak_rss_kb, the process's peak resident memory (which only grows, so it is the
// peak of every build so far), beside the built file's size.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testing/presentation_fixture.h"
#include "tools/textdeck_make.h"

namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// The manifest and its screens in `directory`; returns the manifest's path.
std::filesystem::path write_deck(const std::filesystem::path& directory) {
    testing_support::write_file(directory / "art.ans", bytes_of("\x1b[1;31mArt\x1b[0m\r\n\x1b[20BEnd"));
    testing_support::write_file(directory / "notes.txt", bytes_of("first line\nsecond line\n"));
    std::filesystem::create_symlink("notes.txt", directory / "link.txt");
    const char* screens[] = {"\"art.ans\"", "\"./art.ans\"", "\"notes.txt\"", "\"link.txt\"",
                             "{ file = \"art.ans\", ice_colours = true }"};
    std::ostringstream manifest;
    for (int m = 1; m <= 255; ++m) {
        manifest << "[[menus]]\nname = \"m" << m << "\"\nbackground = " << screens[m % 5] << "\n";
        for (int k = 1; k <= 40; ++k) {
            manifest << "[[menus.items]]\nlabel = \"Item " << k << "\"\ncolumn = 2\nrow = " << k % 25 + 1
                     << "\nscreen = " << screens[(m + k) % 5] << "\n";
        }
    }
    const std::filesystem::path path = directory / "deck.toml";
    testing_support::write_file(path, bytes_of(manifest.str()));
    return path;
}

void build_many_items(benchmark::State& state) {
    testing_support::TemporaryDirectory directory;
    const std::string manifest = write_deck(directory.path()).string();
    const std::string output = (directory.path() / "DECK.DAT").string();
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (tools::textdeck_make({"build", manifest, "-o", output}, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(output));
}

}  // namespace

BENCHMARK(build_many_items)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
