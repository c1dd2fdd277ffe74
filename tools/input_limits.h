#pragma once

// How large a file each command reads may be. A file beyond its limit is refused before it is
// read (a file that grows while it is read, as far as one byte past the limit), so that a wrong
// path costs a message, not the machine's memory.

#include "posix/read_file.h"

namespace tools {

// A presentation's positions are signed 32-bit numbers: nothing past 2^31 - 1 can be reached.
inline constexpr posix::SizeLimit presentation_limit{0x7FFF'FFFF, "a presentation file", "its positions are 32-bit"};

// A manifest's is the manifest reader's own: authoring::manifest_limit (authoring/manifest.h).

// The page template is the player compiled to WebAssembly and a few kilobytes of page.
inline constexpr posix::SizeLimit page_template_limit{64 * 1024 * 1024, "a page template", "the player is far smaller"};

// Players are a few megabytes (a sanitized build a few more).
inline constexpr posix::SizeLimit player_limit{256 * 1024 * 1024, "a player program", "no player is nearly as large"};

}  // namespace tools
