#pragma once

// Showing one art file in the player's viewer, without a manifest: a presentation made in memory
// for the art, whose intro screen the viewer shows from a private temporary directory that goes
// when the viewer is left. One key leaves: Esc, Enter, or q as show's own key for Esc.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "console/machine.h"
#include "posix/result.h"
#include "tools/play.h"

namespace tools {

// The presentation that shows the art file: the art as its intro screen, and the one menu a
// presentation needs, whose one item quits; view_art never reaches it. Bright backgrounds when
// the art has iCE colours. The format is the file's extension's, as in a manifest; warnings of
// the import go to warnings.
posix::Result<std::vector<std::uint8_t>> show_presentation(const std::filesystem::path& art,
                                                           std::vector<std::string>& warnings);

// The name the presentation is played under, which names its exports: the art's file name when
// a player can be bound to it, else "show.dat".
std::string shown_name_of(const std::filesystem::path& art);

// The program show runs: the presentation named name, in the current directory, as the player
// starts it, with its intro screen in the viewer, and ended as the player ends once the viewer is
// left. q and Q are Esc here, the key that leaves a viewer elsewhere.
void view_art(console::Machine& machine, const std::string& name);

// What shows the presentation named name in the current directory, and its exit status.
using ArtViewer = std::function<int(const std::string& name)>;

// view_art on the player's own front end: the terminal, or a window where TEXTDECK_DISPLAY says.
int view_on_display(const std::string& name);

// Runs the viewer in a child process, in a new directory under TMPDIR that holds the presentation
// and is removed once the child has ended, whichever way (the signals that would end this tool go
// to the child, which gives the terminal back); in_window: with TEXTDECK_DISPLAY=window. The
// exports of B and T are moved into the current directory, never over a file there: one that
// would be is named in a warning and dropped.
posix::Result<PlayerEnd> show_art(const std::vector<std::uint8_t>& presentation, const std::string& name,
                                  bool in_window, std::ostream& err, const ArtViewer& viewer = view_on_display);

}  // namespace tools
