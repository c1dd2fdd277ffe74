// What snapshot costs after a long script of keys: the demo presentation, its first menu walked
// again and again (a screen viewed, paged, left; the next one viewed, left), and its peak
// memory beside the number of keys. The peak should not grow with the keys: snapshot keeps only
// the display at the end, not every frame the player presented on the way.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <vector>

#include "authoring/manifest.h"
#include "console/keyboard.h"
#include "testing/presentation_fixture.h"
#include "tools/snapshot.h"

namespace {

namespace keys = console::keys;

// The intro dismissed, then the walk: it ends on the first item of the first menu each time,
// and never reaches its quit item.
std::vector<console::KeyStroke> walk_of(std::size_t count) {
    const console::KeyStroke walk[] = {keys::enter, keys::page_down, keys::page_up, keys::escape,
                                       keys::down,  keys::enter,     keys::escape,  keys::up};
    std::vector<console::KeyStroke> pressed = {keys::enter};
    while (pressed.size() < count) pressed.push_back(walk[(pressed.size() - 1) % std::size(walk)]);
    return pressed;
}

// A PSF 1 font of 8 x 16 glyphs, each its own byte in every row.
std::vector<std::uint8_t> generated_font() {
    std::vector<std::uint8_t> bytes = {0x36, 0x04, 0x00, 0x10};
    for (unsigned g = 0; g < 256; ++g) bytes.insert(bytes.end(), 16, static_cast<std::uint8_t>(g));
    return bytes;
}

long peak_rss_kib() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void snapshot_after_keys(benchmark::State& state) {
    testing_support::PresentationFixture fixture;
    fixture.write(authoring::read_manifest(DEMO_MANIFEST).presentation->build().value(), "DEMO.DAT");
    testing_support::write_file(fixture.directory.path() / "font.psf", generated_font());
    tools::SnapshotRequest request;
    request.presentation = fixture.directory.path() / "DEMO.DAT";
    request.font = fixture.directory.path() / "font.psf";
    request.keys = walk_of(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const posix::Result<raster::Image> image = tools::snapshot_image(request);
        if (!image) state.SkipWithError(image.problem().c_str());
        benchmark::DoNotOptimize(image);
    }
    state.counters["keys"] = static_cast<double>(request.keys.size());
    // The process's peak so far: the runs go from fewer keys to more, so a peak that grew with
    // the keys would show here.
    state.counters["peak_rss_bytes"] = static_cast<double>(peak_rss_kib()) * 1024;
}

}  // namespace

BENCHMARK(snapshot_after_keys)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
