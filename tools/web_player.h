#pragma once

// The web player for web sites: the files any page needs to embed presentations, written once
// into a directory, with nothing in them of any one presentation.
//
//   <script src="textdeck.js"></script>
//   <textdeck-player src="DECK.DAT"></textdeck-player>
//
// textdeck.js is the player's script with the VGA font inlined; textdeck.wasm the program it
// fetches beside it; textdeck.wasm.js the same program as base64 in a script, which the player
// loads by a script tag where fetch is refused (a page opened from the disk). A presentation that
// such a page cannot fetch comes likewise from a script beside it, DECK.DAT.js, made by
// presentation_script.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "posix/result.h"
#include "raster/raster.h"

namespace tools {

inline constexpr std::array<std::string_view, 3> web_player_files = {"textdeck.js", "textdeck.wasm",
                                                                     "textdeck.wasm.js"};

// Writes web_player_files into `directory`, which is made if it is missing, from the web build's
// files (web_page.h's web_build_file), with `font` (or else the VGA font of
// raster::default_font_path) inlined.
posix::Result<void> write_web_player(const std::filesystem::path& directory);
posix::Result<void> write_web_player(const std::filesystem::path& directory, const raster::Font& font);

// The text of the script that supplies the presentation `bytes` to the player as `name`, the
// last part of its address: textdeck.supply("NAME", "BASE64"); all ASCII.
std::string presentation_script(std::string_view name, std::span<const std::uint8_t> bytes);

}  // namespace tools
