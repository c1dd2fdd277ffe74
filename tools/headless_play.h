#pragma once

// A presentation played on the front end without a screen, as snapshot and record play it: in
// its own directory, where the player opens it by name and writes its exports, as play runs it.
// A file name too long for a presentation's name plays under presentation_name's shorter one
// (tools/name_tail.h) from a private directory, and its exports, named after that, are copied
// beside the file afterwards.

#include <filesystem>
#include <functional>

#include "console/machine.h"
#include "headless/headless_front_end.h"
#include "player/player.h"
#include "posix/result.h"

namespace tools {

struct HeadlessPlayEnd {
    // The presentation ended by itself; otherwise the front end ended its run (the keys were
    // used up, or its recording's end came).
    bool presentation_ended = false;
};

// Whether the file can be played so: its name makes a presentation's name (presentation_name,
// check_tail_name) and it is a regular file that can be read. Asked before the work around the
// play (a font read, an output made), so that a wrong file is the problem named.
posix::Result<void> check_playable(const std::filesystem::path& presentation);

// Plays until the presentation ends or the front end ends the run; its keys are typed already.
// `after` looks at the machine and the player once play has stopped, still in the directory
// played in. An error stop, or the break key, is a problem that quotes the stop's line.
posix::Result<HeadlessPlayEnd> play_headless(
    const std::filesystem::path& presentation, headless::HeadlessFrontEnd& front_end,
    const std::function<posix::Result<void>(console::Machine&, player::Player&)>& after = {});

}  // namespace tools
