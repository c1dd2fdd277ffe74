#pragma once

// The exit statuses of textdeck-make, the same for every command, one for each kind of outcome:
// a finding (inspect's warnings), a command line that cannot be carried out, a file that cannot
// be read, used or written (the message on standard error says which). `play` ends with the
// player's own status once the player has run.

namespace tools::exit_status {

inline constexpr int success = 0;
inline constexpr int warnings = 1;  // inspect found values outside the player's limits
inline constexpr int usage = 2;     // a mistake on the command line
inline constexpr int failed = 3;    // a file could not be read, used or written

}  // namespace tools::exit_status
