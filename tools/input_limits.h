#pragma once

// How large a file each command reads may be. A file beyond its limit is refused before it is
// read (a file that grows while it is read, as far as one byte past the limit), so that a wrong
// path costs a message, not the machine's memory.

#include <cstdint>

namespace tools {

struct SizeLimit {
    std::uint64_t most_bytes;
    const char* what;  // "a presentation file", for the message
    const char* why;   // why no more, for the message
};

// A presentation's positions are signed 32-bit numbers: nothing past 2^31 - 1 can be reached.
inline constexpr SizeLimit presentation_limit{0x7FFF'FFFF, "a presentation file", "its positions are 32-bit"};

// The largest manifest unpack writes, 255 menus of 255 items with every string at its longest,
// is under 50 MB; hand-written ones are far smaller.
inline constexpr SizeLimit manifest_limit{64 * 1024 * 1024, "a manifest", "no presentation needs more"};

// The page template is the player compiled to WebAssembly and a few kilobytes of page.
inline constexpr SizeLimit page_template_limit{64 * 1024 * 1024, "a page template", "the player is far smaller"};

// Players are a few megabytes (a sanitized build a few more).
inline constexpr SizeLimit player_limit{256 * 1024 * 1024, "a player program", "no player is nearly as large"};

}  // namespace tools
