// What a site of 1,000 presentations costs, as `textdeck-make site *.DAT -o DIR` writes it: a
// generated set of presentations (a menu on a framed background of text and colour, and two
// screens to view), each read, checked, pictured, reduced to a thumbnail, encoded and written
// with its script form and page, on one thread and then on every core; the web player is
// written once, and left out of the sizes below.
//
// Counters: presentations a second (and per core); the presentations' own bytes; what each adds
// beyond its own file, with its script form (the price of playing from a disk) and without it;
// the thumbnail and the page alone.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/presentation_builder.h"
#include "bench/every_core.h"
#include "testing/presentation_fixture.h"
#include "tools/site.h"
#include "tools/site_pages.h"
#include "tools/web_player.h"

namespace {

constexpr std::size_t presentations_in_site = 1000;

// A page of text as presentations have them: a frame of line drawing around a title and lines of
// words, on a background whose colours change from one presentation to the next.
authoring::ScreenImage menu_background(std::size_t seed) {
    const std::string words[] = {"textdeck", "menu", "screen", "colour", "art", "presentation", "VGA", "frame"};
    authoring::ScreenImage cells;
    for (std::size_t row = 0; row < 25; ++row) {
        std::string line;
        if (row == 0 || row == 24) {
            line = "\xC9" + std::string(78, '\xCD') + "\xBB";
        } else {
            line = "\xBA ";
            for (std::size_t word = row + seed; line.size() < 70; ++word) line += words[word % std::size(words)] + " ";
            line.resize(79, ' ');
            line += "\xBA";
        }
        const auto background = static_cast<std::uint8_t>(((seed + row / 8) % 7 + 1) << 4);
        for (std::size_t column = 0; column < 80; ++column) {
            const auto foreground = static_cast<std::uint8_t>(row == 0 || row == 24 ? 0x0F : 0x07 + (column / 20) % 8);
            cells.push_back(static_cast<std::uint8_t>(line[column]));
            cells.push_back(static_cast<std::uint8_t>(background | foreground));
        }
    }
    return cells;
}

std::vector<std::uint8_t> presentation(std::size_t seed) {
    authoring::PresentationBuilder builder;
    authoring::MenuSpec menu;
    menu.record.menu_number = 1;
    menu.record.parent_menu = 1;
    menu.background = builder.add_screen(menu_background(seed));
    for (int item = 0; item < 2; ++item) {
        menu.items.push_back({authoring::make_item(player::ItemAction::view, "  screen", "> screen", 4,
                                                   static_cast<std::uint8_t>(6 + item)),
                              builder.add_screen(testing_support::numbered_screen(40 + item * 60))});
    }
    menu.items.push_back({authoring::make_item(player::ItemAction::quit, "  quit", "> quit", 4, 8), {}});
    builder.menus.push_back(menu);
    return builder.build().value();
}

std::uint64_t bytes_under(const std::filesystem::path& directory, bool (*counted)(const std::filesystem::path&)) {
    std::uint64_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        if (entry.is_regular_file() && counted(entry.path())) bytes += entry.file_size();
    }
    return bytes;
}

bool ends_with(const std::filesystem::path& path, std::string_view end) { return path.string().ends_with(end); }

void site_of_many(benchmark::State& state) {
    testing_support::TemporaryDirectory place;
    std::vector<std::filesystem::path> inputs;
    std::uint64_t own_bytes = 0;
    for (std::size_t n = 0; n < presentations_in_site; ++n) {
        const std::vector<std::uint8_t> file = presentation(n);
        inputs.push_back(place.path() / ("DECK" + std::to_string(n) + ".DAT"));
        testing_support::write_file(inputs.back(), file);
        own_bytes += file.size();
    }
    const auto threads = static_cast<unsigned>(state.range(0));
    const tools::SitePlayer player{.write_player = [](const std::filesystem::path&) { return posix::Result<void>{}; },
                                   .script = tools::presentation_script};
    const std::filesystem::path site = place.path() / "site";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(site);
        state.ResumeTiming();
        const posix::Result<std::vector<tools::SnapshotFailure>> failures = tools::write_site(
            {.presentations = inputs, .directory = site, .threads = threads}, player, [](std::size_t) {});
        if (!failures) state.SkipWithError(failures.problem().c_str());
        if (failures && !failures.value().empty()) state.SkipWithError(failures.value().front().problem.c_str());
    }
    const auto count = static_cast<double>(presentations_in_site);
    const double runs = static_cast<double>(state.iterations());
    const auto all = static_cast<double>(bytes_under(site, [](const std::filesystem::path&) { return true; }));
    const auto scripts =
        static_cast<double>(bytes_under(site, [](const auto& path) { return ends_with(path, ".js"); }));
    const auto thumbnails =
        static_cast<double>(bytes_under(site, [](const auto& path) { return ends_with(path, ".png"); }));
    const auto pages =
        static_cast<double>(bytes_under(site / "decks", [](const auto& path) { return ends_with(path, ".html"); }));
    const auto own = static_cast<double>(own_bytes);
    state.counters["threads"] = threads;
    state.counters["presentations_per_s"] = benchmark::Counter(runs * count, benchmark::Counter::kIsRate);
    state.counters["presentations_per_s_per_core"] =
        benchmark::Counter(runs * count / threads, benchmark::Counter::kIsRate);
    state.counters["own_bytes_each"] = own / count;
    state.counters["added_bytes_each"] = (all - own) / count;
    state.counters["added_bytes_each_without_script"] = (all - own - scripts) / count;
    state.counters["thumbnail_bytes_each"] = thumbnails / count;
    state.counters["page_bytes_each"] = pages / count;
    state.counters["index_bytes"] = static_cast<double>(std::filesystem::file_size(site / tools::index_page_name));
}

BENCHMARK(site_of_many)->Apply(bench::on_one_and_every_core);

}  // namespace

BENCHMARK_MAIN();
