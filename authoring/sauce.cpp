#include "authoring/sauce.h"

#include <algorithm>
#include <string_view>

namespace authoring {

namespace {

using O = Sauce::Offsets;
constexpr std::size_t comment_id_size = 5;  // "COMNT"
constexpr std::size_t font_name_size = Sauce::record_size - O::font_name;
constexpr std::uint8_t end_of_file = 0x1A;

std::string trimmed(std::span<const std::uint8_t> field) {
    std::size_t length = field.size();
    while (length > 0 && (field[length - 1] == ' ' || field[length - 1] == 0)) --length;
    return std::string(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(length));
}

// A zero-terminated field: what comes before its first NUL.
std::string terminated(std::span<const std::uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return trimmed(field.first(static_cast<std::size_t>(end - field.begin())));
}

std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void write_u16(std::span<std::uint8_t> bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void write_field(std::span<std::uint8_t> bytes, std::size_t at, std::size_t size, std::string_view text,
                 std::uint8_t padding) {
    for (std::size_t i = 0; i < size; ++i)
        bytes[at + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : padding;
}

}  // namespace

bool has_text_fields(std::uint8_t data_type) {
    return data_type == Sauce::character_art || data_type == Sauce::binary_text;
}

std::optional<Sauce> read_sauce(std::span<const std::uint8_t> file) {
    if (file.size() < Sauce::record_size) return std::nullopt;
    const std::span<const std::uint8_t> record = file.last(Sauce::record_size);
    constexpr std::string_view id = "SAUCE00";
    if (!std::equal(id.begin(), id.end(), record.begin())) return std::nullopt;

    Sauce sauce;
    sauce.title = trimmed(record.subspan(O::title, 35));
    sauce.author = trimmed(record.subspan(O::author, 20));
    sauce.group = trimmed(record.subspan(O::group, 20));
    sauce.data_type = record[O::data_type];
    sauce.file_type = record[O::file_type];
    if (sauce.data_type == Sauce::character_art || sauce.data_type == Sauce::xbin) {
        sauce.width = read_u16(record, O::tinfo1);
        sauce.height = read_u16(record, O::tinfo2);
    }
    if (sauce.data_type == Sauce::binary_text) sauce.width = static_cast<std::uint16_t>(sauce.file_type * 2);
    if (has_text_fields(sauce.data_type)) {
        sauce.ice_colours = (record[O::flags] & 1) != 0;
        sauce.font_name = terminated(record.subspan(O::font_name, font_name_size));
    }
    sauce.data_size = file.size() - Sauce::record_size;
    sauce.date.assign(reinterpret_cast<const char*>(record.data()) + O::date, 8);
    sauce.flags = record[O::flags];
    for (std::size_t n = 0; n < sauce.tinfo.size(); ++n) sauce.tinfo[n] = read_u16(record, O::tinfo1 + 2 * n);

    sauce.comment_lines = record[O::comments];
    const std::size_t comment_lines = sauce.comment_lines;
    const std::size_t block_size = comment_id_size + comment_lines * Sauce::comment_line_size;
    if (comment_lines > 0 && sauce.data_size >= block_size) {
        const std::span<const std::uint8_t> block = file.subspan(sauce.data_size - block_size, block_size);
        constexpr std::string_view comment_id = "COMNT";
        if (std::equal(comment_id.begin(), comment_id.end(), block.begin())) {
            for (std::size_t line = 0; line < comment_lines; ++line) {
                sauce.comments.push_back(trimmed(
                    block.subspan(comment_id_size + line * Sauce::comment_line_size, Sauce::comment_line_size)));
            }
            sauce.data_size -= block_size;
        }
    }
    return sauce;
}

std::span<const std::uint8_t> without_sauce(std::span<const std::uint8_t> file, const std::optional<Sauce>& sauce) {
    if (!sauce) return file;
    std::span<const std::uint8_t> data = file.first(sauce->data_size);
    if (!data.empty() && data.back() == end_of_file) data = data.first(data.size() - 1);
    return data;
}

std::vector<std::string> sauce_warnings(const std::optional<Sauce>& sauce) {
    if (!sauce || sauce->comment_lines == 0 || !sauce->comments.empty()) return {};
    return {"the SAUCE record counts comment lines, but no COMNT block comes before it"};
}

bool names_code_page_437(const Sauce& sauce) {
    constexpr std::string_view ibm = "IBM ";
    const std::string_view name = sauce.font_name;
    if (!name.starts_with(ibm)) return false;
    const std::size_t space = name.find(' ', ibm.size());
    return space == std::string_view::npos || name.substr(space + 1) == "437";
}

std::vector<std::uint8_t> sauce_suffix(const Sauce& sauce) {
    // Reserved whole first: besides saving copies, it keeps GCC 12's optimiser from warning
    // falsely about the inserts below (-Warray-bounds).
    std::vector<std::uint8_t> suffix;
    suffix.reserve(1 + 5 + sauce.comments.size() * Sauce::comment_line_size + Sauce::record_size);
    suffix.push_back(end_of_file);
    if (!sauce.comments.empty()) {
        constexpr std::string_view comment_id = "COMNT";
        suffix.insert(suffix.end(), comment_id.begin(), comment_id.end());
        for (const std::string& comment : sauce.comments) {
            std::vector<std::uint8_t> line(Sauce::comment_line_size);
            write_field(line, 0, line.size(), comment, ' ');
            suffix.insert(suffix.end(), line.begin(), line.end());
        }
    }
    std::vector<std::uint8_t> record(Sauce::record_size, 0);
    write_field(record, 0, 7, "SAUCE00", ' ');
    write_field(record, O::title, 35, sauce.title, ' ');
    write_field(record, O::author, 20, sauce.author, ' ');
    write_field(record, O::group, 20, sauce.group, ' ');
    write_field(record, O::date, 8, "", ' ');
    record[O::data_type] = sauce.data_type;
    record[O::file_type] =
        sauce.data_type == Sauce::binary_text ? static_cast<std::uint8_t>(sauce.width / 2) : sauce.file_type;
    if (sauce.data_type == Sauce::character_art || sauce.data_type == Sauce::xbin) {
        write_u16(record, O::tinfo1, sauce.width);
        write_u16(record, O::tinfo2, sauce.height);
    }
    record[O::comments] = static_cast<std::uint8_t>(sauce.comments.size());
    record[O::flags] = sauce.ice_colours ? 1 : 0;
    if (has_text_fields(sauce.data_type)) write_field(record, O::font_name, font_name_size, sauce.font_name, 0);
    suffix.insert(suffix.end(), record.begin(), record.end());
    return suffix;
}

}  // namespace authoring
