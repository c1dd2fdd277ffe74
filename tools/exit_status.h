#pragma once

// The exit statuses of textdeck-make, the same for every command. As with diff and cmp, 1 is
// a finding and 2 is trouble: a command line that cannot be carried out, or a file that cannot
// be read, used or written (the message on standard error says which). `play` ends with the
// player's own status once the player has run.

namespace tools::exit_status {

inline constexpr int success = 0;
inline constexpr int warnings = 1;  // inspect found values outside the player's limits
inline constexpr int usage = 2;     // a mistake on the command line
inline constexpr int failed = 2;    // a file could not be read, used or written

}  // namespace tools::exit_status
