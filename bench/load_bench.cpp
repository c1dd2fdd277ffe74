// Loading the largest presentation the format allows: 255 menus of 255 items.
// Prints the time of a load and the peak of heap memory during it, beside the records' own size.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "authoring/presentation_builder.h"
#include "player/loader.h"
#include "testing/presentation_fixture.h"

namespace {

std::atomic<std::size_t> heap_in_use{0};
std::atomic<std::size_t> heap_peak{0};

}  // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size + sizeof(std::max_align_t));
    if (block == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    const std::size_t now = heap_in_use += size;
    std::size_t peak = heap_peak.load();
    while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {}
    return static_cast<char*>(block) + sizeof(std::max_align_t);
}

void operator delete(void* pointer) noexcept {
    if (pointer == nullptr) return;
    void* block = static_cast<char*>(pointer) - sizeof(std::max_align_t);
    heap_in_use -= *static_cast<std::size_t*>(block);
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace {

authoring::PresentationBuilder largest_presentation() {
    authoring::PresentationBuilder builder;
    for (int m = 1; m <= 255; ++m) {
        authoring::MenuSpec menu;
        menu.record.menu_number = static_cast<std::uint8_t>(m);
        menu.record.parent_menu = 1;
        for (int k = 1; k <= 255; ++k) {
            menu.items.push_back({authoring::make_item(player::ItemAction::view, "|07Item", "|14Item", 2,
                                                       static_cast<std::uint8_t>(k % 25 + 1)),
                                  {}});
        }
        builder.menus.push_back(std::move(menu));
    }
    return builder;
}

void load_largest(benchmark::State& state) {
    testing_support::PresentationFixture fixture;
    fixture.write(largest_presentation().build().value());
    std::size_t peak = 0;
    for (auto _ : state) {
        player::Player player;
        player.data_file_name = fixture.player.data_file_name;
        const std::size_t before = heap_in_use.load();
        heap_peak = before;
        player::load_presentation(fixture.t.machine, player);
        peak = heap_peak.load() - before;
        benchmark::DoNotOptimize(player.menu_table[255].get());
        fileio::dos_close(fixture.t.machine.dos, player.data_file);
    }
    const double records = player::PresentationHeader::stored_size + 255.0 * player::MenuRecord::stored_size +
                           255.0 * 255.0 * player::ItemRecord::stored_size;
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
    state.counters["record_bytes"] = records;
    state.counters["heap_per_record_byte"] = static_cast<double>(peak) / records;
}

}  // namespace

BENCHMARK(load_largest)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
