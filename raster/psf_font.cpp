#include "raster/psf_font.h"

#include <algorithm>
#include <array>
#include <map>
#include <variant>

#include "console/cp437.h"
#include "console/utf8.h"

namespace raster {

namespace {

constexpr std::array<std::uint8_t, 2> psf1_magic = {0x36, 0x04};
constexpr std::array<std::uint8_t, 4> psf2_magic = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t psf1_header_size = 4;
constexpr std::size_t psf2_header_size = 32;
constexpr std::uint8_t psf1_512_glyphs = 0x01;
constexpr std::uint8_t psf1_table_bits = 0x06;  // either bit announces a table
constexpr std::uint32_t psf2_has_table = 0x01;
constexpr std::uint16_t psf1_entry_end = 0xFFFF;
constexpr std::uint16_t psf1_sequence_start = 0xFFFE;
constexpr std::uint8_t psf2_entry_end = 0xFF;
constexpr std::uint8_t psf2_sequence_start = 0xFE;
constexpr std::size_t code_count = 256;

struct Layout {
    std::uint64_t glyph_count = 0;
    std::uint64_t glyph_bytes = 0;
    std::uint64_t width = 8;
    std::uint64_t height = 0;
    std::size_t glyphs_at = 0;
    bool has_table = false;
    bool utf8_table = false;
};

std::uint32_t read_u32_le(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return std::uint32_t{bytes[offset]} | std::uint32_t{bytes[offset + 1]} << 8 |
           std::uint32_t{bytes[offset + 2]} << 16 | std::uint32_t{bytes[offset + 3]} << 24;
}

template <std::size_t Size>
bool starts_with(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, Size>& magic) {
    return bytes.size() >= Size && std::equal(magic.begin(), magic.end(), bytes.begin());
}

std::variant<Layout, std::string> read_layout(std::span<const std::uint8_t> bytes) {
    Layout layout;
    if (starts_with(bytes, psf1_magic)) {
        if (bytes.size() < psf1_header_size) return "ends within its PSF 1 header";
        const std::uint8_t mode = bytes[2];
        layout.glyph_count = (mode & psf1_512_glyphs) != 0 ? 512 : 256;
        layout.glyph_bytes = bytes[3];
        layout.height = bytes[3];
        layout.glyphs_at = psf1_header_size;
        layout.has_table = (mode & psf1_table_bits) != 0;
        return layout;
    }
    if (starts_with(bytes, psf2_magic)) {
        if (bytes.size() < psf2_header_size) return "ends within its PSF 2 header";
        if (const std::uint32_t version = read_u32_le(bytes, 4); version != 0) {
            return "is PSF 2 version " + std::to_string(version) + ", of which only version 0 is known";
        }
        const std::uint32_t header_size = read_u32_le(bytes, 8);
        if (header_size < psf2_header_size || header_size > bytes.size()) {
            return "gives a header size of " + std::to_string(header_size) +
                   " bytes, not one of 32 bytes or more "
                   "within its " +
                   std::to_string(bytes.size());
        }
        layout.has_table = (read_u32_le(bytes, 12) & psf2_has_table) != 0;
        layout.utf8_table = true;
        layout.glyph_count = read_u32_le(bytes, 16);
        layout.glyph_bytes = read_u32_le(bytes, 20);
        layout.height = read_u32_le(bytes, 24);
        layout.width = read_u32_le(bytes, 28);
        layout.glyphs_at = header_size;
        if (layout.glyph_bytes != layout.height * ((layout.width + 7) / 8)) {
            return "gives " + std::to_string(layout.glyph_bytes) + " bytes a glyph, which glyphs of " +
                   std::to_string(layout.width) + " x " + std::to_string(layout.height) + " pixels do not take";
        }
        return layout;
    }
    return "is not a PSF font: it begins with neither 36 04 (PSF 1) nor 72 B5 4A 86 (PSF 2)";
}

// The first glyph that shows each character, from the entries of the Unicode table.
using GlyphsOfCharacters = std::map<char32_t, std::uint64_t>;

// One item of a table entry as a reader takes it from the table.
struct TableItem {
    enum class Kind { character, sequences_start, entry_end, table_end, malformed } kind;
    char32_t code_point = 0;
};

// The table read entry by entry: next_item takes the next item from the table and steps past
// it. Characters after an entry's sequences start belong to sequences, which do not count.
template <typename NextItem>
std::variant<GlyphsOfCharacters, std::string> read_table(std::uint64_t glyph_count, NextItem next_item) {
    GlyphsOfCharacters glyphs;
    for (std::uint64_t glyph = 0; glyph < glyph_count; ++glyph) {
        const std::string where = " the Unicode table, in the entry of glyph " + std::to_string(glyph);
        bool in_sequences = false;
        for (TableItem item = next_item(); item.kind != TableItem::Kind::entry_end; item = next_item()) {
            if (item.kind == TableItem::Kind::table_end) return "ends within" + where;
            if (item.kind == TableItem::Kind::malformed) return "has a byte that is no UTF-8 in" + where;
            if (item.kind == TableItem::Kind::sequences_start) in_sequences = true;
            if (item.kind == TableItem::Kind::character && !in_sequences) glyphs.emplace(item.code_point, glyph);
        }
    }
    return glyphs;
}

// 16-bit values.
std::variant<GlyphsOfCharacters, std::string> read_psf1_table(std::span<const std::uint8_t> table,
                                                              std::uint64_t glyph_count) {
    std::size_t at = 0;
    return read_table(glyph_count, [&]() -> TableItem {
        if (table.size() - at < 2) return {TableItem::Kind::table_end};
        const auto value = static_cast<std::uint16_t>(table[at] | table[at + 1] << 8);
        at += 2;
        if (value == psf1_entry_end) return {TableItem::Kind::entry_end};
        if (value == psf1_sequence_start) return {TableItem::Kind::sequences_start};
        return {TableItem::Kind::character, value};
    });
}

// UTF-8 characters and two bytes that never occur in UTF-8.
std::variant<GlyphsOfCharacters, std::string> read_psf2_table(std::span<const std::uint8_t> table,
                                                              std::uint64_t glyph_count) {
    std::size_t at = 0;
    return read_table(glyph_count, [&]() -> TableItem {
        if (at == table.size()) return {TableItem::Kind::table_end};
        if (table[at] == psf2_entry_end || table[at] == psf2_sequence_start) {
            return {table[at++] == psf2_entry_end ? TableItem::Kind::entry_end : TableItem::Kind::sequences_start};
        }
        const console::Utf8Character character = console::decode_utf8(table.subspan(at));
        if (character.status == console::Utf8Character::Status::incomplete) return {TableItem::Kind::table_end};
        if (character.status == console::Utf8Character::Status::invalid) return {TableItem::Kind::malformed};
        at += character.length;
        return {TableItem::Kind::character, character.code_point};
    });
}

}  // namespace

posix::Result<Font> read_psf(std::span<const std::uint8_t> bytes) {
    const std::variant<Layout, std::string> read = read_layout(bytes);
    if (const auto* problem = std::get_if<std::string>(&read)) return posix::Problem{*problem};
    const Layout& layout = std::get<Layout>(read);
    if (layout.width != 8 || layout.height != cell_height) {
        return posix::Problem{"has glyphs of " + std::to_string(layout.width) + " x " + std::to_string(layout.height) +
                              " pixels; the VGA's text mode takes 8 x 16"};
    }
    if (layout.glyph_count < code_count) {
        return posix::Problem{"has " + std::to_string(layout.glyph_count) +
                              " glyphs, fewer than the 256 of a code page"};
    }
    const std::uint64_t room = bytes.size() - layout.glyphs_at;
    if (layout.glyph_count > room / layout.glyph_bytes) {
        return posix::Problem{"ends within its glyphs: " + std::to_string(layout.glyph_count) + " glyphs of " +
                              std::to_string(layout.glyph_bytes) + " bytes do not fit in " + std::to_string(room) +
                              " bytes"};
    }
    const std::span<const std::uint8_t> glyph_bytes = bytes.subspan(layout.glyphs_at);
    GlyphsOfCharacters shown;
    if (layout.has_table) {
        const std::span<const std::uint8_t> table =
            glyph_bytes.subspan(static_cast<std::size_t>(layout.glyph_count * layout.glyph_bytes));
        auto entries =
            layout.utf8_table ? read_psf2_table(table, layout.glyph_count) : read_psf1_table(table, layout.glyph_count);
        if (const auto* problem = std::get_if<std::string>(&entries)) return posix::Problem{*problem};
        shown = std::move(std::get<GlyphsOfCharacters>(entries));
    }
    Font font;
    for (std::size_t code = 0; code < code_count; ++code) {
        const auto listed = shown.find(console::cp437_to_unicode[code]);
        const std::uint64_t glyph = listed != shown.end() ? listed->second : code;
        const auto source = glyph_bytes.subspan(static_cast<std::size_t>(glyph * layout.glyph_bytes), cell_height);
        std::copy(source.begin(), source.end(), font.glyphs[code].begin());
    }
    return font;
}

std::vector<std::uint8_t> write_psf1(const Font& font) {
    std::vector<std::uint8_t> bytes = {psf1_magic[0], psf1_magic[1], 0x00, cell_height};
    for (const Glyph& glyph : font.glyphs) bytes.insert(bytes.end(), glyph.begin(), glyph.end());
    return bytes;
}

}  // namespace raster
