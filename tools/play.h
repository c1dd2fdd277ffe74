#pragma once

// Playing a presentation file without binding a player by hand.

#include <filesystem>
#include <ostream>

namespace tools {

// Binds a temporary copy of the player to the file's name, runs it in the file's directory,
// removes the copy, and returns the player's exit status (128 + the signal that ended it).
int play_presentation(const std::filesystem::path& file, const std::filesystem::path& player, std::ostream& err);

}  // namespace tools
