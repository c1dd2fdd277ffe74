#pragma once

// Presentation manifests: a TOML file that describes a whole presentation (the header
// settings, the frame, the intro and exit screens, the menus and their items) with its screens
// in files beside it (.bin raw screen images, .ans ANSI art, .txt plain text) or inline.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/presentation_builder.h"
#include "posix/read_file.h"

namespace authoring {

// A manifest of a million mistakes is told by its first ones: no more are kept of each kind.
inline constexpr std::size_t most_listed_messages = 100;

struct ManifestBuild {
    std::optional<PresentationBuilder> presentation;  // only when there are no errors
    std::vector<std::string> errors;                  // "FILE:LINE: FIELD: what is wrong"
    std::vector<std::string> warnings;                // values the player copes with, but oddly
    // Past the first most_listed_messages of each, only how many more there were.
    std::size_t errors_left_out = 0;
    std::size_t warnings_left_out = 0;
    std::vector<std::filesystem::path> screen_files;  // every screen file it names: no build writes over one
    // Where the manifest sets a field of the records it builds, named as the manifest names it
    // ("menus[2].items[1].target"): "FILE:LINE: FIELD: " at the line of the field, else of the
    // nearest table that holds it; "FILE: FIELD: " when the manifest holds none of them. Set
    // whenever the manifest is valid TOML; what is amiss in the built file is told with it.
    std::function<std::string(const std::string& field)> locate;
};

// A larger manifest is refused unread. The largest that unpack writes, 255 menus of 255 items
// with every field at its longest, is about 51 MB; hand-written ones are far smaller.
inline constexpr posix::SizeLimit manifest_limit{std::uint64_t{64} << 20, "a manifest",
                                                 "the largest that unpack writes is about 51 MB"};

ManifestBuild read_manifest(const std::filesystem::path& manifest);

// The manifest's text, as if read from `manifest` (which names it in messages and whose
// directory holds its screen files).
ManifestBuild read_manifest_text(std::string_view text, const std::filesystem::path& manifest);

}  // namespace authoring
