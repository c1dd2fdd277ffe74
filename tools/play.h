#pragma once

// Playing a presentation file without binding a player by hand.

#include <filesystem>
#include <functional>

#include "posix/result.h"

namespace tools {

// How the player ended: its exit status, or 128 + the signal that ended it.
struct PlayerEnd {
    int status = 0;
    bool by_signal = false;

    // Whether the player stopped on a failed file operation, with that error's number (its
    // numbered line is on the screen, "(2) - File not found!").
    bool on_file_error() const;
};

// The directory the player runs in, where it looks for the file and writes its exports.
std::filesystem::path directory_played_in(const std::filesystem::path& file);

// Binds a temporary copy of the player to the file's name, which check_tail_name accepts, runs
// it in the file's directory, and tells how it ended. The copy is a file in memory; only where
// the system cannot run one is it written under TMPDIR, and removed with its directory as soon
// as the player has started. in_window: the player runs with
// TEXTDECK_DISPLAY=window, whatever this process has.
posix::Result<PlayerEnd> play_presentation(const std::filesystem::path& file, const std::filesystem::path& player,
                                           bool in_window = false);

// Runs body in a child process, as the player runs: it ends with this tool, the signals that
// would end this tool go to it instead, and its exit status is what body returns.
posix::Result<PlayerEnd> run_in_child(const std::function<int()>& body);

}  // namespace tools
