#pragma once

// textdeck-make new DIR: a small presentation to start from, which builds without a warning and
// plays as it is. presentation.toml, a manifest with a comment on each part it uses; menu.ans,
// the ANSI art both menus stand on; about.txt and formats.txt, text screens. The main menu
// views one, opens a submenu and quits; the submenu views the other and goes back.

#include <filesystem>
#include <ostream>
#include <vector>

#include "posix/result.h"
#include "tools/new_files.h"

namespace tools {

std::vector<NewFile> starter_deck();

// Writes the starter deck into `directory`, which is made, or must be empty: nothing a user has
// is added to or replaced.
posix::Result<void> write_starter_deck(const std::filesystem::path& directory);

// The command: writes the deck and says how to build and play it; returns the exit status.
int new_deck(const std::filesystem::path& directory, std::ostream& out, std::ostream& err);

}  // namespace tools
