#pragma once

// What a file given in place of a presentation plainly is, told by its first bytes, its end and
// its name: a manifest, art in one of the formats a manifest takes, text, an image or a web page.
// Asked only of a file that is no playable presentation, so that a presentation is never
// refused for looking like something else.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "authoring/art_formats.h"

namespace tools {

enum class FileKind { manifest, art, text, image, page };

struct KnownFile {
    FileKind kind;
    std::string name;                                               // "a manifest", "ANSI art", "a PNG image"
    std::optional<authoring::ArtFormat> art_format = std::nullopt;  // of art
};

// What the file is, when it plainly is one of these; none for a file that looks like nothing in
// particular (a damaged presentation, most likely).
std::optional<KnownFile> known_file(std::string_view file_name, std::span<const std::uint8_t> bytes);

// "ANSI art", "a screen image (.bin)"
std::string art_name(authoring::ArtFormat format);

// The sentence that names it and the command that takes it: "this is a manifest: build it with
// textdeck-make build".
std::string wrong_file_advice(const KnownFile& file);

}  // namespace tools
