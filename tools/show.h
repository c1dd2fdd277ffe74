#pragma once

// Showing one art file in the player's viewer, without a manifest: a presentation made in memory
// for the art, whose intro screen the player's viewer shows from a private temporary directory
// that goes when the viewer is left. One key leaves: Esc, Enter, or q as show's own key for Esc.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "posix/result.h"
#include "tools/play.h"

namespace tools {

// The presentation that shows the art file: the art as its intro screen, and the one menu a
// presentation needs, whose one item quits; show's viewer never reaches it. Bright backgrounds
// when the art has iCE colours. The format is the file's extension's, as in a manifest; warnings
// of the import go to warnings.
posix::Result<std::vector<std::uint8_t>> show_presentation(const std::filesystem::path& art,
                                                           std::vector<std::string>& warnings);

// The name the presentation is played under, which names its exports: the art's file name when
// a player can be bound to it, else "show.dat".
std::string shown_name_of(const std::filesystem::path& art);

// What shows the presentation named name in the current directory, run in a child process: its
// exit status.
using ArtViewer = std::function<int(const std::string& name)>;

// The player at that path, run in place of the child as "PLAYER --view-art NAME": its intro
// screen alone in the player's viewer, on the player's own front end, left by one Esc, Enter or
// q (app/art_viewer.h).
ArtViewer player_viewer(const std::filesystem::path& player);

// Runs the viewer in a child process, in a new directory under TMPDIR that holds the presentation
// and is removed once the child has ended, whichever way (the signals that would end this tool go
// to the child, which gives the terminal back); in_window: with TEXTDECK_DISPLAY=window. The
// exports of B and T are moved into the current directory, never over a file there: one that
// would be is named in a warning and dropped.
posix::Result<PlayerEnd> show_art(const std::vector<std::uint8_t>& presentation, const std::string& name,
                                  bool in_window, std::ostream& err, const ArtViewer& viewer);

}  // namespace tools
