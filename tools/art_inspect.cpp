#include "tools/art_inspect.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/sauce.h"
#include "console/cp437.h"
#include "console/screen_geometry.h"
#include "posix/escaped_text.h"
#include "tools/file_kind.h"
#include "tools/inspect_findings.h"
#include "tools/inspect_wording.h"

namespace tools {

namespace {

using authoring::ArtFormat;
using authoring::ArtImport;
using authoring::Sauce;

constexpr std::size_t name_width = 19;
constexpr std::size_t columns = console::screen_columns;

// Code page 437 as UTF-8, quoted, with what a terminal would act on escaped.
std::string quoted_field(std::string_view cp437) {
    std::string utf8;
    for (const char character : cp437) {
        const auto byte = static_cast<std::uint8_t>(character);
        if (byte < 0x80) {
            utf8 += character;
        } else {
            utf8 += console::cp437_utf8(byte);
        }
    }
    return "\"" + posix::escaped_for_message(utf8) + "\"";
}

std::string hex(std::uint8_t byte) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 15], 'h'};
}

std::string yes_no(bool value) { return value ? "yes" : "no"; }

void field(std::ostream& out, std::string_view name, const std::string& value) {
    std::string line = "  ";
    line += name;
    line.resize(std::max(line.size() + 1, name_width + 2), ' ');
    out << line << value << '\n';
}

bool has_text_fields(const Sauce& sauce) { return authoring::has_text_fields(sauce.data_type); }

// What the file itself says about attribute bit 7.
std::string ice_colours_said(ArtFormat format, std::span<const std::uint8_t> file, const std::optional<Sauce>& sauce) {
    if (format == ArtFormat::adf || format == ArtFormat::idf) return "yes (the format has no blinking)";
    if (format == ArtFormat::xb) {
        constexpr std::uint8_t non_blink = 1 << 3;
        return yes_no(file.size() > 10 && (file[10] & non_blink) != 0) + " (the XBin header's non-blink flag)";
    }
    if (sauce && has_text_fields(*sauce)) return yes_no(sauce->ice_colours) + " (the SAUCE flags)";
    return "nothing (bit 7 blinks)";
}

std::string data_type_name(std::uint8_t type) {
    constexpr std::array<const char*, 9> names = {"none",        "character art", "bitmap",  "vector",    "audio",
                                                  "binary text", "XBin",          "archive", "executable"};
    return std::to_string(type) + (type < names.size() ? std::string(" (") + names[type] + ")" : " (unknown)");
}

std::string file_type_name(const Sauce& sauce) {
    const std::string number = std::to_string(sauce.file_type);
    if (sauce.data_type == Sauce::binary_text)
        return number + " (half the width: " + std::to_string(sauce.width) + " columns)";
    if (sauce.data_type != Sauce::character_art) return number;
    constexpr std::array<const char*, 9> names = {"ASCII",  "ANSI", "ANSImation", "RIP script", "PCBoard",
                                                  "Avatar", "HTML", "source",     "TundraDraw"};
    return number + (sauce.file_type < names.size() ? std::string(" (") + names[sauce.file_type] + ")" : "");
}

std::string flags_meaning(std::uint8_t flags, const Sauce& sauce) {
    std::string text = hex(flags);
    if (!has_text_fields(sauce)) return text;
    std::vector<std::string> meanings;
    if ((flags & 1) != 0) meanings.emplace_back("iCE colours");
    const int spacing = (flags >> 1) & 3;
    if (spacing == 1) meanings.emplace_back("8-pixel letters");
    if (spacing == 2) meanings.emplace_back("9-pixel letters");
    const int aspect = (flags >> 3) & 3;
    if (aspect == 1) meanings.emplace_back("stretched to the old aspect ratio");
    if (aspect == 2) meanings.emplace_back("square pixels");
    for (std::size_t n = 0; n < meanings.size(); ++n) text += (n == 0 ? " (" : ", ") + meanings[n];
    return meanings.empty() ? text : text + ")";
}

void print_sauce(std::ostream& out, const Sauce& sauce) {
    out << "SAUCE record (the last " << Sauce::record_size << " bytes)\n";
    field(out, "title", quoted_field(sauce.title));
    field(out, "author", quoted_field(sauce.author));
    field(out, "group", quoted_field(sauce.group));
    const std::string_view date = sauce.date;
    std::string shown_date = quoted_field(date);
    if (std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        shown_date += " (" + std::string(date.substr(0, 4)) + "-" + std::string(date.substr(4, 2)) + "-" +
                      std::string(date.substr(6, 2)) + ")";
    }
    field(out, "date", shown_date);
    field(out, "data_type", data_type_name(sauce.data_type));
    field(out, "file_type", file_type_name(sauce));
    field(out, "flags", flags_meaning(sauce.flags, sauce));
    if (has_text_fields(sauce)) field(out, "font", sauce.font_name.empty() ? "(none)" : quoted_field(sauce.font_name));
    std::string tinfo;
    for (std::size_t n = 0; n < sauce.tinfo.size(); ++n) tinfo += (n == 0 ? "" : ", ") + std::to_string(sauce.tinfo[n]);
    field(out, "tinfo1..4", tinfo);
    field(out, "comments", plural(sauce.comment_lines, "line"));
    for (const std::string& comment : sauce.comments) field(out, "", quoted_field(comment));
}

std::size_t bright_cells(const ArtImport& art) {
    std::size_t count = 0;
    for (std::size_t at = 1; at < art.image.size(); at += 2) count += (art.image[at] & 0x80) != 0 ? 1 : 0;
    return count;
}

}  // namespace

std::optional<ArtFormat> art_to_inspect(std::string_view file_name, std::span<const std::uint8_t> bytes) {
    if (unplayable_problems(bytes).empty()) return std::nullopt;
    const std::string extension = std::filesystem::path(file_name).extension().string();
    if (!extension.empty()) {
        if (const std::optional<ArtFormat> named = authoring::art_format_named(extension)) return named;
    }
    const std::optional<KnownFile> known = known_file(file_name, bytes);
    return known ? known->art_format : std::nullopt;
}

int inspect_art(ArtFormat format, std::span<const std::uint8_t> file, std::ostream& out) {
    const std::optional<Sauce> sauce = authoring::read_sauce(file);
    const posix::Result<ArtImport> imported = authoring::import_art(format, file);
    std::vector<std::string> warnings;
    out << art_name(format) << ", format " << authoring::art_format_name(format) << ", "
        << plural(static_cast<std::int64_t>(file.size()), "byte") << '\n';
    if (imported) {
        const ArtImport& art = imported.value();
        const std::size_t width = art.own_columns;
        const std::string kept = std::to_string(std::min(width, columns)) + " x " + std::to_string(art.lines);
        field(out, "size",
              std::to_string(width) + " x " + plural(static_cast<std::int64_t>(art.lines), "line") +
                  (width > columns ? " (textdeck keeps " + kept + ")" : ""));
        field(out, "ice_colours", "the file says " + ice_colours_said(format, file, sauce));
        field(out, "",
              "textdeck uses " + yes_no(art.ice_colours) +
                  (authoring::takes_ice_colours(format) ? " (a manifest's ice_colours switches it)" : ""));
        warnings = art.warnings;
    } else {
        warnings.push_back("textdeck cannot read it as " + std::string(authoring::art_format_name(format)) + ": " +
                           imported.problem());
        for (std::string& warning : authoring::sauce_warnings(sauce)) warnings.push_back(std::move(warning));
    }
    if (sauce) {
        print_sauce(out, *sauce);
    } else {
        out << "no SAUCE record\n";
    }
    for (const std::string& warning : warnings) out << "warning: " << posix::escaped_for_message(warning) << '\n';
    if (imported && imported.value().ice_colours) {
        if (const std::size_t bright = bright_cells(imported.value()); bright > 0) {
            out << "note: " << plural(static_cast<std::int64_t>(bright), "cell")
                << " draw attribute bit 7 as a bright background: a presentation shows them so with "
                   "bright_background = true (as textdeck-make new writes it), else they blink\n";
        }
    }
    out << plural(static_cast<std::int64_t>(warnings.size()), "warning") << '\n';
    return static_cast<int>(warnings.size());
}

}  // namespace tools
