#pragma once

// The snapshot command for art files: one picture to -o IMAGE.png, or many, one for each file,
// into -o DIRECTORY, on every core, with a line of progress where standard error is a terminal.

#include <vector>

#include "tools/command_line.h"

namespace tools {

// Whether the command line pictures art files: it names more than one file, or one whose
// extension is an art format's.
bool snapshots_art(const CommandLine& line);

// `scale` is checked already; `cell_pixels` is 8 or 9.
int snapshot_art_files(const Invocation& call, int cell_pixels, int scale);

}  // namespace tools
