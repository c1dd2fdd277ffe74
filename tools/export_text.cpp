#include "tools/export_text.h"

#include <algorithm>
#include <vector>

#include "console/ascii.h"
#include "console/cp437.h"
#include "console/screen_geometry.h"

namespace tools {

namespace {

constexpr std::size_t columns = console::screen_columns;
constexpr std::size_t line_end_bytes = 2;  // CR LF

void append_line(std::string& text, std::span<const std::uint8_t> characters) {
    for (const std::uint8_t character : characters) text += console::cp437_utf8(character);
    text += '\n';
}

bool ends_in_line_end(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= line_end_bytes && bytes[bytes.size() - 2] == '\r' && bytes.back() == '\n';
}

// Full lines of 80 characters and CR LF, then at most one shorter line without an LF: a file
// that is all one short line of text could have been edited.
bool has_export_shape(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t full_line = columns + line_end_bytes;
    const std::size_t full_lines = bytes.size() / full_line;
    for (std::size_t line = 0; line < full_lines; ++line) {
        if (!ends_in_line_end(bytes.subspan(line * full_line, full_line))) return false;
    }
    const std::span<const std::uint8_t> rest = bytes.subspan(full_lines * full_line);
    return rest.size() < columns && std::find(rest.begin(), rest.end(), '\n') == rest.end();
}

std::string text_export_as_utf8(std::span<const std::uint8_t> bytes) {
    std::string text;
    if (has_export_shape(bytes)) {
        // Cell for cell: a character that is a CR or an LF byte shows as its glyph.
        for (std::size_t start = 0; start < bytes.size(); start += columns + line_end_bytes) {
            append_line(text, bytes.subspan(start, std::min(columns, bytes.size() - start)));
        }
        return text;
    }
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto end = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end(), '\n');
        const auto line_end = static_cast<std::size_t>(end - bytes.begin());
        std::span<const std::uint8_t> line = bytes.subspan(start, line_end - start);
        if (end != bytes.end() && !line.empty() && line.back() == '\r') line = line.first(line.size() - 1);
        append_line(text, line);
        start = line_end + 1;
    }
    return text;
}

std::string screen_image_as_utf8(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (std::size_t start = 0; start < bytes.size(); start += console::line_bytes) {
        const std::span<const std::uint8_t> line =
            bytes.subspan(start, std::min(console::line_bytes, bytes.size() - start));
        std::vector<std::uint8_t> characters;
        for (std::size_t cell = 0; cell < line.size(); cell += console::cell_bytes) characters.push_back(line[cell]);
        append_line(text, characters);
    }
    return text;
}

}  // namespace

ExportForm export_form_of(const std::filesystem::path& path) {
    const std::string extension = console::ascii_lower(path.extension().string());
    return extension == ".bin" ? ExportForm::screen_image : ExportForm::text;
}

std::string export_as_utf8(std::span<const std::uint8_t> bytes, ExportForm form) {
    return form == ExportForm::screen_image ? screen_image_as_utf8(bytes) : text_export_as_utf8(bytes);
}

}  // namespace tools
