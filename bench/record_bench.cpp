// What record costs: the demo presentation's tour (the intro, each item of the first menu viewed
// and left, a menu of its own opened and left) recorded to a GIF and to an asciicast, as recorded
// seconds for each second of work, with the frames and bytes written.

#include <benchmark/benchmark.h>

#include <string>

#include "authoring/manifest.h"
#include "testing/presentation_fixture.h"
#include "tools/record.h"

namespace {

constexpr const char* tour = "Enter Down Enter 3s Esc Down Enter 3s Esc Down Enter 2s Esc Esc Down Enter 3s Esc";

// A PSF 1 font of 8 x 16 glyphs, each its own byte in every row.
std::vector<std::uint8_t> generated_font() {
    std::vector<std::uint8_t> bytes = {0x36, 0x04, 0x00, 0x10};
    for (unsigned g = 0; g < 256; ++g) bytes.insert(bytes.end(), 16, static_cast<std::uint8_t>(g));
    return bytes;
}

void record_tour(benchmark::State& state, const char* output) {
    testing_support::PresentationFixture fixture;
    fixture.write(authoring::read_manifest(DEMO_MANIFEST).presentation->build().value(), "DEMO.DAT");
    testing_support::write_file(fixture.directory.path() / "font.psf", generated_font());
    tools::RecordRequest request;
    request.presentation = fixture.directory.path() / "DEMO.DAT";
    request.output = fixture.directory.path() / output;
    request.format = *tools::record_format_of(request.output);
    request.font = fixture.directory.path() / "font.psf";
    request.keys = tools::parse_key_script(tour, 1'000'000).value().keys;
    tools::RecordSummary summary;
    for (auto _ : state) {
        const posix::Result<tools::RecordSummary> recorded = tools::record_presentation(request);
        if (!recorded) {
            state.SkipWithError(recorded.problem().c_str());
            return;
        }
        summary = recorded.value();
    }
    const double seconds = static_cast<double>(summary.recorded.recorded_us) / 1e6;
    state.counters["recorded_s_per_s"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["recorded_s"] = seconds;
    state.counters["frames"] = static_cast<double>(summary.recorded.pictures);
    state.counters["bytes"] = static_cast<double>(summary.recorded.bytes);
}

}  // namespace

BENCHMARK_CAPTURE(record_tour, gif, "tour.gif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(record_tour, cast, "tour.cast")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
