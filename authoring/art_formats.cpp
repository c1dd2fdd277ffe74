#include "authoring/art_formats.h"

#include <array>
#include <utility>

#include "authoring/ansi_art.h"
#include "authoring/artworx_art.h"
#include "authoring/avatar_art.h"
#include "authoring/binary_art.h"
#include "authoring/icedraw_art.h"
#include "authoring/pcboard_art.h"
#include "authoring/tundra_art.h"
#include "authoring/xbin_art.h"
#include "console/ascii.h"

namespace authoring {

namespace {

constexpr std::array<std::pair<ArtFormat, std::string_view>, 9> names = {{
    {ArtFormat::bin, "bin"},
    {ArtFormat::ans, "ans"},
    {ArtFormat::asc, "asc"},
    {ArtFormat::pcb, "pcb"},
    {ArtFormat::avt, "avt"},
    {ArtFormat::tnd, "tnd"},
    {ArtFormat::xb, "xb"},
    {ArtFormat::adf, "adf"},
    {ArtFormat::idf, "idf"},
}};

}  // namespace

std::optional<ArtFormat> art_format_named(std::string_view name) {
    if (name.starts_with('.')) name.remove_prefix(1);
    for (const auto& [format, format_name] : names) {
        if (console::ascii_iequal(name, format_name)) return format;
    }
    return std::nullopt;
}

std::string_view art_format_name(ArtFormat format) {
    for (const auto& [known, name] : names) {
        if (known == format) return name;
    }
    return {};
}

std::string art_format_names() {
    std::string list;
    for (const auto& [format, name] : names) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

bool takes_ice_colours(ArtFormat format) {
    return format == ArtFormat::ans || format == ArtFormat::pcb || format == ArtFormat::avt || format == ArtFormat::tnd;
}

posix::Result<ArtImport> import_art(ArtFormat format, std::span<const std::uint8_t> file,
                                    std::optional<bool> ice_colours_override, std::optional<std::size_t> binary_width,
                                    ArtWidth kept) {
    switch (format) {
    case ArtFormat::bin:
        return import_binary(file, binary_width, kept);
    case ArtFormat::ans:
        return import_ansi(file, ice_colours_override, kept);
    case ArtFormat::asc: {
        CharacterArt plain;
        plain.escapes = false;
        return import_character_art(file, plain, std::nullopt, kept);
    }
    case ArtFormat::pcb:
        return import_pcboard(file, ice_colours_override, kept);
    case ArtFormat::avt:
        return import_avatar(file, ice_colours_override, kept);
    case ArtFormat::tnd:
        return import_tundra(file, ice_colours_override, kept);
    case ArtFormat::xb:
        return import_xbin(file, kept);
    case ArtFormat::adf:
        return import_artworx(file, kept);
    case ArtFormat::idf:
        return import_icedraw(file, kept);
    }
    return ArtImport{};
}

}  // namespace authoring
