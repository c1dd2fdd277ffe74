#include "tools/file_kind.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "authoring/art_formats.h"
#include "authoring/sauce.h"
#include "console/ascii.h"

namespace tools {

namespace {

using authoring::ArtFormat;

std::string_view text_of(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view magic) {
    return text_of(bytes).starts_with(magic);
}

std::optional<std::string> image_name(std::span<const std::uint8_t> bytes) {
    if (starts_with(bytes, "\x89PNG\r\n\x1a\n")) return "a PNG image";
    if (starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a")) return "a GIF image";
    if (starts_with(bytes, "\xFF\xD8\xFF")) return "a JPEG image";
    return std::nullopt;
}

// The first few hundred bytes, in lower case, after a byte order mark and blanks.
std::string opening(std::span<const std::uint8_t> bytes) {
    std::string_view text = text_of(bytes.first(std::min<std::size_t>(bytes.size(), 512)));
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    return start == std::string_view::npos ? "" : console::ascii_lower(text.substr(start));
}

bool is_page(std::span<const std::uint8_t> bytes) {
    const std::string start = opening(bytes);
    return start.starts_with("<!doctype html") || start.starts_with("<html");
}

// Text as an editor writes it: no control bytes but tabs, line ends and the end-of-file byte.
bool is_text(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return false;
    return std::none_of(bytes.begin(), bytes.end(), [](std::uint8_t b) {
        return (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != 0x1A) || b == 0x7F;
    });
}

// TOML whose tables are a manifest's: its first line that is no comment opens a table or sets a
// key (so that a text that merely quotes a manifest is text), and some line opens one of a
// manifest's tables.
bool looks_like_manifest(std::string_view text) {
    constexpr std::array<std::string_view, 3> tables = {"[intro]", "[[menus]]", "[[menus.items]]"};
    bool first = true;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t start = line.find_first_not_of(" \t\r\xEF\xBB\xBF");
        if (start == std::string_view::npos || line[start] == '#') continue;
        line.remove_prefix(start);
        if (first) {
            const std::size_t key_end =
                line.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.");
            const std::size_t after =
                key_end == std::string_view::npos ? key_end : line.find_first_not_of(" \t", key_end);
            const bool sets_key = key_end > 0 && after != std::string_view::npos && line[after] == '=';
            if (!line.starts_with('[') && !sets_key) return false;
            first = false;
        }
        if (std::any_of(tables.begin(), tables.end(), [&](std::string_view t) { return line.starts_with(t); })) {
            return true;
        }
    }
    return false;
}

// The art format a file's own bytes announce.
std::optional<ArtFormat> art_by_magic(std::span<const std::uint8_t> bytes) {
    if (starts_with(bytes, "XBIN\x1a")) return ArtFormat::xb;
    if (starts_with(bytes, "\x18TUNDRA24")) return ArtFormat::tnd;
    if (starts_with(bytes,
                    "\x04"
                    "1.4") ||
        starts_with(bytes,
                    "\x04"
                    "1.3"))
        return ArtFormat::idf;
    return std::nullopt;
}

}  // namespace

std::string art_name(ArtFormat format) {
    switch (format) {
    case ArtFormat::bin:
        return "a screen image (.bin)";
    case ArtFormat::ans:
        return "ANSI art";
    case ArtFormat::asc:
        return "text art";
    case ArtFormat::pcb:
        return "PCBoard art";
    case ArtFormat::avt:
        return "Avatar art";
    case ArtFormat::tnd:
        return "TundraDraw art";
    case ArtFormat::xb:
        return "XBin art";
    case ArtFormat::adf:
        return "ArtWorx art";
    case ArtFormat::idf:
        return "iCE Draw art";
    }
    return "art";
}

std::optional<KnownFile> known_file(std::string_view file_name, std::span<const std::uint8_t> bytes) {
    if (const std::optional<std::string> image = image_name(bytes)) return KnownFile{FileKind::image, *image};
    if (is_page(bytes)) return KnownFile{FileKind::page, "a web page"};
    const std::string extension = console::ascii_lower(std::filesystem::path(file_name).extension().string());
    const std::optional<ArtFormat> named = extension.empty() ? std::nullopt : authoring::art_format_named(extension);
    const std::optional<ArtFormat> announced = art_by_magic(bytes);
    if (announced) return KnownFile{FileKind::art, art_name(*announced), announced};
    // A presentation's records hold zero bytes; ANSI art never does.
    const bool escapes = text_of(bytes).find("\x1b[") != std::string_view::npos &&
                         std::find(bytes.begin(), bytes.end(), 0) == bytes.end();
    if (authoring::read_sauce(bytes) || escapes) {
        const ArtFormat format = named.value_or(escapes ? ArtFormat::ans : ArtFormat::asc);
        return KnownFile{FileKind::art, art_name(format), format};
    }
    const bool text = is_text(bytes);
    if (extension == ".toml" || (text && looks_like_manifest(text_of(bytes)))) {
        return KnownFile{FileKind::manifest, "a manifest"};
    }
    if (named && *named != ArtFormat::bin) return KnownFile{FileKind::art, art_name(*named), named};
    if (text) return KnownFile{FileKind::text, "text"};
    return std::nullopt;
}

std::string wrong_file_advice(const KnownFile& file) {
    const std::string is = "this is " + file.name + ", not a presentation: ";
    switch (file.kind) {
    case FileKind::manifest:
        return is + "build it with textdeck-make build";
    case FileKind::art:
    case FileKind::text:
        return is + "make a presentation of it with textdeck-make new, or name it as a screen in a manifest";
    case FileKind::image:
        return is + "a presentation's screens are text or art, built with textdeck-make build";
    case FileKind::page:
        return is + "open it in a web browser";
    }
    return is;
}

}  // namespace tools
