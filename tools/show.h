#pragma once

// Showing one art file in the player's viewer, without a manifest: a presentation made in memory
// for the art, played from a private temporary directory that goes when the player ends.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "posix/result.h"
#include "tools/play.h"

namespace tools {

// The presentation that shows the art file: the art as its intro screen, which the viewer
// scrolls and Esc or Enter leaves, then a menu whose one item quits, left by Esc or Enter too
// (the player reads a key in every menu it shows). Bright backgrounds when the art has iCE
// colours. The format is the file's extension's, as in a manifest; warnings of the import go
// to warnings.
posix::Result<std::vector<std::uint8_t>> show_presentation(const std::filesystem::path& art,
                                                           std::vector<std::string>& warnings);

// The name the presentation is played under, which names its exports: the art's file name when
// a player can be bound to it, else "show.dat".
std::string shown_name_of(const std::filesystem::path& art);

// Plays the presentation as play does, from a new directory under TMPDIR that is removed once
// the player has ended, whichever way (play passes the signals that would end this tool on to the
// player). The player's exports are moved into the current directory, never over a file there:
// one that would be is named in a warning and dropped.
posix::Result<PlayerEnd> show_art(const std::vector<std::uint8_t>& presentation, const std::string& name,
                                  const std::filesystem::path& player, bool in_window, std::ostream& err);

}  // namespace tools
