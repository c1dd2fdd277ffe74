/*
 * Carries out the snapshot command for art files. The command line is checked first, then the
 * output directory is made and the font read, and after that the batch runner calls
 * take_art_snapshot for each file on several threads. They share the options and the font, which
 * are only read. Failures of single files are collected and reported together after the run, and
 * they decide the exit status.
 */
#include "tools/snapshot_files.h"

#include <unistd.h>

#include <iostream>
#include <string>
#include <thread>

#include "raster/font_file.h"
#include "raster/png_image.h"
#include "tools/exit_status.h"
#include "tools/snapshot_art.h"
#include "tools/snapshot_batch.h"
#include "tools/whole_file.h"

namespace tools {

namespace {

// A slash at the end is enough, so a directory that does not exist yet can be named. The error
// code keeps is_directory from throwing, and a path that cannot be looked up counts as no
// directory.
bool names_directory(const std::string& output) {
    std::error_code ignored;
    return output.ends_with('/') || std::filesystem::is_directory(output, ignored);
}

}  // namespace

posix::Result<void> take_art_snapshot(const SnapshotJob& job, const ArtSnapshotRequest& options,
                                      const raster::Font& font, const std::filesystem::path& font_path) {
    // The options are shared by all the threads, so each job fills in its own copy.
    ArtSnapshotRequest request = options;
    request.art = job.input;
    // The extension must be an art format's, or there is no value to take here. snapshot_art_files
    // has tested each operand before it makes the jobs.
    request.format = *art_format_of(job.input);
    const posix::Result<raster::Image> image = art_snapshot_image(request, font);
    if (!image) return posix::Problem{image.problem()};
    const posix::Result<std::vector<std::uint8_t>> png = raster::encode_png(image.value());
    if (!png) return posix::Problem{"cannot picture " + job.input.string() + ": " + png.problem()};
    const std::filesystem::path inputs[] = {job.input, font_path};
    return write_file_whole(job.output, png.value(), 0644, inputs);
}

// Several operands count as art even when one is a presentation, which snapshot_art_files then
// refuses by name.
bool snapshots_art(const CommandLine& line) {
    return line.operands.size() > 1 || (line.operands.size() == 1 && art_format_of(line.operands[0]));
}

// Needs at least one operand, as snapshots_art makes certain when it answers true. Misuse is
// reported before anything is created or read.
int snapshot_art_files(const Invocation& call, int cell_pixels, int scale) {
    for (const std::string_view presentation_only : {"--keys", "--whole"}) {
        if (call.line.has(presentation_only))
            return call.misuse(std::string(presentation_only) + " is for presentations, not art files");
    }
    std::vector<std::filesystem::path> inputs;
    for (const std::string& operand : call.line.operands) {
        if (!art_format_of(operand)) {
            return call.misuse("many files at once must all be art files (" + authoring::art_format_names() +
                               "): " + operand + " is not; a presentation takes one snapshot at a time");
        }
        inputs.emplace_back(operand);
    }
    const std::string output = call.line.value("--output");
    // One file can go into a directory as well: "x.ans" with -o out/ is written to out/x.png and
    // treated like a batch of one.
    const bool many = inputs.size() > 1 || names_directory(output);
    if (many && !names_directory(output)) {
        return call.misuse("pictures of many files go into a directory: -o DIRECTORY/, not " + output);
    }
    std::vector<SnapshotJob> jobs =
        many ? snapshot_jobs(inputs, output) : std::vector<SnapshotJob>{{inputs[0], output}};
    if (const posix::Result<void> distinct = check_distinct_outputs(jobs); !distinct) {
        return call.misuse(distinct.problem());
    }
    if (many) {
        std::error_code error;
        // A directory that exists already is no error, and missing parents are made too.
        std::filesystem::create_directories(output, error);
        if (error) return call.fail("cannot make the directory " + output + ": " + error.message());
    }

    const std::filesystem::path font_path =
        call.line.has("--font") ? std::filesystem::path(call.line.value("--font")) : raster::default_font_path;
    const posix::Result<raster::Font> font = raster::read_font_file(font_path);
    if (!font) return call.fail(font.problem());
    ArtSnapshotRequest options;
    options.cell_pixels = cell_pixels;
    options.scale = scale;
    options.aspect = call.line.has("--aspect");

    // Only the real standard error can be a terminal; a progress line anywhere else is noise.
    const bool shows_progress = many && &call.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    const std::string total = std::to_string(jobs.size());
    const std::vector<SnapshotFailure> failures = run_snapshots(
        jobs, std::max(1U, std::thread::hardware_concurrency()),
        [&](const SnapshotJob& job) { return take_art_snapshot(job, options, font.value(), font_path); },
        [&](std::size_t done) {
            // The carriage return writes each count over the last one, and the flush is needed
            // because no newline follows. Writing here takes no lock of its own, since progress
            // calls come one at a time.
            if (shows_progress) call.err << "\r" << done << "/" << total << " files" << std::flush;
        });
    if (shows_progress) call.err << "\n";
    if (failures.empty()) return exit_status::success;
    // A single picture reports its problem alone, without the count of failed files that ends a
    // batch.
    if (!many) return call.fail(failures[0].problem);
    // Every problem names its file already.
    for (const SnapshotFailure& failure : failures) report(call.err, failure.problem);
    report(call.err, std::to_string(failures.size()) + " of " + total + " files were not pictured");
    return exit_status::failed;
}

}  // namespace tools
