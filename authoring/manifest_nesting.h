#pragma once

// How deep a manifest's TOML nests, measured before it is parsed: the TOML parser descends once
// for each part of a dotted key or table header and for each inline table or array, so a text
// nested thousands deep would exhaust the stack. The scan follows strings (basic, literal and
// their multi-line forms) and comments exactly, so that what they hold never counts.

#include <cstddef>
#include <optional>
#include <string_view>

namespace authoring {

// Far deeper than any manifest needs ([[menus.items]] with screen = { ... } is 4 deep).
inline constexpr std::size_t most_manifest_nesting = 100;

// The line (from 1) where the text first nests deeper than `most`, counting the parts of the
// table header above, each open inline table or array and the parts of the key that holds
// it, and the parts of the key being read; nullopt when it never does.
std::optional<std::size_t> line_nested_too_deep(std::string_view text, std::size_t most = most_manifest_nesting);

}  // namespace authoring
