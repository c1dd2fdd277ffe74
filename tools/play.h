#pragma once

// Playing a presentation file without binding a player by hand.

#include <filesystem>

#include "tools/result.h"

namespace tools {

// Binds a temporary copy of the player to the file's name, which check_tail_name accepts, runs
// it in the file's directory, and gives the player's exit status (128 + the signal that ended
// it). The copy and its temporary directory are removed as soon as the player has started.
Result<int> play_presentation(const std::filesystem::path& file, const std::filesystem::path& player);

}  // namespace tools
