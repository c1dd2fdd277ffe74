#pragma once

// The snapshot command for art files: one picture to -o IMAGE.png, or many, one for each file,
// into -o DIRECTORY, on every core, with a line of progress where standard error is a terminal.

#include <vector>

#include "raster/raster.h"
#include "tools/command_line.h"
#include "tools/snapshot_art.h"
#include "tools/snapshot_batch.h"

namespace tools {

// Whether the command line pictures art files: it names more than one file, or one whose
// extension is an art format's.
bool snapshots_art(const CommandLine& line);

// The picture of job.input (an art file, by its extension) written to job.output as a PNG image;
// `options` gives its cells and size, `font` (read from font_path) draws art without a font of
// its own. Every problem names its file.
posix::Result<void> take_art_snapshot(const SnapshotJob& job, const ArtSnapshotRequest& options,
                                      const raster::Font& font, const std::filesystem::path& font_path);

// `scale` is checked already; `cell_pixels` is 8 or 9.
int snapshot_art_files(const Invocation& call, int cell_pixels, int scale);

}  // namespace tools
