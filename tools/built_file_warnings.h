#pragma once

// What inspect would warn about in the file that build writes, told at the manifest's lines
// ("deck.toml:9: menus[2]: menu 2 has no items"): build warns of all that inspect would find,
// checked by inspect's own code, whatever part of the manifest made it so.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "authoring/manifest.h"

namespace tools {

std::vector<std::string> built_file_warnings(const authoring::ManifestBuild& manifest,
                                             std::span<const std::uint8_t> file);

// A file whose name no player can be bound to (tools/name_tail.h) is written, but play,
// snapshot and web refuse it: build tells so, and why.
std::optional<std::string> unbindable_name_warning(const std::filesystem::path& output);

}  // namespace tools
