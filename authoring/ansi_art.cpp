#include "authoring/ansi_art.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "authoring/ansi_canvas.h"
#include "console/screen_geometry.h"

namespace authoring {

namespace {

constexpr std::size_t sauce_size = 128;
constexpr std::size_t comment_line_size = 64;
constexpr std::size_t comment_id_size = 5;  // "COMNT"
constexpr std::uint8_t character_art = 1;
constexpr std::uint8_t binary_text = 5;

constexpr auto image_columns = static_cast<std::size_t>(console::screen_columns);
constexpr std::size_t max_lines = console::max_screen_lines;
// Larger parameters mean nothing on any screen; capping them keeps the arithmetic small.
constexpr unsigned max_parameter = 65535;

constexpr std::uint8_t esc = 0x1B;
constexpr std::uint8_t end_of_file = 0x1A;

std::string trimmed(std::span<const std::uint8_t> field) {
    std::size_t length = field.size();
    while (length > 0 && (field[length - 1] == ' ' || field[length - 1] == 0)) --length;
    return std::string(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(length));
}

std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// PC colour numbers of the ANSI colours black, red, green, yellow, blue, magenta, cyan, white.
constexpr std::uint8_t pc_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Counts one kind of oddity and keeps its first instance for the warning.
struct Oddity {
    std::size_t count = 0;
    std::string first;
    void note(std::string instance) {
        if (count++ == 0) first = std::move(instance);
    }
};

class Painter {
public:
    Painter(std::size_t width, bool ice_colours) : width_(width), ice_colours_(ice_colours), canvas_(width) {}

    void draw(std::span<const std::uint8_t> art) {
        std::size_t at = 0;
        while (at < art.size()) {
            const std::uint8_t byte = art[at];
            if (byte == end_of_file) return;
            if (byte == esc) {
                if (at + 1 < art.size() && art[at + 1] == '[') {
                    at = sequence(art, at + 2);
                } else {
                    stray_escapes_.note({});
                    ++at;
                }
                continue;
            }
            ++at;
            switch (byte) {
            case '\r':
                move_to(row_, 0);
                break;
            case '\n':
                move_to(row_ + 1, 0);
                break;
            case '\t':
                move_to(row_, (column_ / 8 + 1) * 8);
                break;
            default:
                put(byte);
            }
        }
    }

    AnsiImport finish(std::optional<Sauce> sauce) && {
        AnsiImport result;
        result.lines = canvas_.lines();
        result.image = canvas_.image();
        result.sauce = std::move(sauce);
        result.ice_colours = ice_colours_;
        if (wide_cells_.count > 0) {
            result.warnings.push_back("the art is " + std::to_string(width_) + " columns wide; what lies past column " +
                                      std::to_string(image_columns) + " is dropped");
        }
        if (deep_cells_.count > 0) {
            result.warnings.push_back("the art runs past line " + std::to_string(max_lines) +
                                      "; what lies below is dropped");
        }
        if (unknown_.count > 0) {
            result.warnings.push_back(std::to_string(unknown_.count) +
                                      " escape sequences not understood are ignored (the first: " + unknown_.first +
                                      ")");
        }
        if (broken_.count > 0) {
            result.warnings.push_back(std::to_string(broken_.count) +
                                      " broken escape sequences are dropped (the first: " + broken_.first + ")");
        }
        if (stray_escapes_.count > 0) {
            result.warnings.push_back(std::to_string(stray_escapes_.count) +
                                      " ESC bytes that start no ESC [ sequence are skipped");
        }
        return result;
    }

private:
    // Reads an ESC [ sequence from its first byte after the '['; returns where the art goes on.
    std::size_t sequence(std::span<const std::uint8_t> art, std::size_t at) {
        const std::size_t start = at - 2;
        const auto text = [&](std::size_t end) {
            constexpr std::size_t longest = 24;
            std::string shown = "ESC";
            shown.append(art.begin() + static_cast<std::ptrdiff_t>(start + 1),
                         art.begin() + static_cast<std::ptrdiff_t>(std::min(end, start + 1 + longest)));
            if (end > start + 1 + longest) shown += "...";
            return shown;
        };
        std::vector<unsigned> parameters;
        unsigned value = 0;
        bool private_or_unusual = false;
        for (; at < art.size(); ++at) {
            const std::uint8_t byte = art[at];
            if (byte >= '0' && byte <= '9') {
                value = std::min(value * 10 + (byte - '0'), max_parameter);
            } else if (byte == ';') {
                parameters.push_back(value);
                value = 0;
            } else if (byte >= 0x20 && byte <= 0x3F) {
                // Private markers (?, <, =, >), sub-parameters (:) and intermediate bytes: modes
                // and extensions that leave the picture as it is.
                private_or_unusual = true;
            } else if (byte >= 0x40 && byte <= 0x7E) {
                parameters.push_back(value);
                if (!private_or_unusual && !perform(byte, parameters)) unknown_.note(text(at + 1));
                return at + 1;
            } else {
                broken_.note(text(at));
                return at;
            }
        }
        broken_.note(text(at));
        return at;
    }

    bool perform(std::uint8_t command, const std::vector<unsigned>& parameters) {
        const unsigned first = parameters.front();
        const std::size_t count = std::max(first, 1U);  // a move of 0 moves by 1
        switch (command) {
        case 'm':
            for (unsigned parameter : parameters) select_graphic_rendition(parameter);
            return true;
        case 'A':
            move_to(row_ - std::min(count, row_), column_);
            return true;
        case 'B':
            move_to(row_ + count, column_);
            return true;
        case 'C':
            move_to(row_, column_ + count);
            return true;
        case 'D':
            move_to(row_, column_ - std::min(count, column_));
            return true;
        case 'H':
        case 'f': {
            const unsigned column = parameters.size() > 1 ? parameters[1] : 1;
            move_to(count - 1, std::max(column, 1U) - 1);
            return true;
        }
        case 's':
            saved_row_ = row_;
            saved_column_ = column_;
            return true;
        case 'u':
            move_to(saved_row_, saved_column_);
            return true;
        case 'J':
            return erase_display(first);
        case 'K':
            return erase_line(first);
        default:
            return false;
        }
    }

    void select_graphic_rendition(unsigned parameter) {
        if (parameter == 0) {
            foreground_ = 7;
            background_ = 0;
            bold_ = blink_ = inverse_ = false;
        } else if (parameter == 1) {
            bold_ = true;
        } else if (parameter == 22) {
            bold_ = false;
        } else if (parameter == 5) {
            blink_ = true;
        } else if (parameter == 25) {
            blink_ = false;
        } else if (parameter == 7) {
            inverse_ = true;
        } else if (parameter == 27) {
            inverse_ = false;
        } else if (parameter >= 30 && parameter <= 37) {
            foreground_ = pc_colour[parameter - 30];
        } else if (parameter == 39) {
            foreground_ = 7;
        } else if (parameter >= 40 && parameter <= 47) {
            background_ = pc_colour[parameter - 40];
        } else if (parameter == 49) {
            background_ = 0;
        } else if (parameter >= 90 && parameter <= 97) {
            foreground_ = static_cast<std::uint8_t>(pc_colour[parameter - 90] + 8);
        } else if (parameter >= 100 && parameter <= 107) {
            background_ = static_cast<std::uint8_t>(pc_colour[parameter - 100] + 8);
        }
    }

    std::uint8_t attribute() const {
        unsigned foreground = foreground_ | (bold_ ? 8U : 0U);
        unsigned background = background_ | (blink_ ? 8U : 0U);
        if (inverse_) {
            const unsigned swapped = (foreground & 8U) | (background & 7U);
            background = (background & 8U) | (foreground & 7U);
            foreground = swapped;
        }
        return static_cast<std::uint8_t>((background << 4) | foreground);
    }

    std::uint8_t blank_attribute() const {
        return ice_colours_ ? attribute() : static_cast<std::uint8_t>(attribute() & 0x7F);
    }

    void move_to(std::size_t row, std::size_t column) {
        row_ = std::min(row, max_lines);
        column_ = std::min(column, width_ - 1);
        pending_wrap_ = false;
    }

    void put(std::uint8_t character) {
        if (pending_wrap_) move_to(row_ + 1, 0);
        store(row_, column_, character, attribute());
        if (column_ + 1 < width_) {
            ++column_;
        } else {
            pending_wrap_ = true;
        }
    }

    // Stores a cell, growing the image down to its line; nothing past the image's edges.
    void store(std::size_t row, std::size_t column, std::uint8_t character, std::uint8_t attribute) {
        if (row >= max_lines) return deep_cells_.note({});
        canvas_.reach(row);
        if (column >= image_columns) return wide_cells_.note({});
        canvas_.store(row, column, character, attribute);
    }

    // Blanks columns from..to - 1 of a line, growing the image down to it; a whole line at once.
    void blank(std::size_t row, std::size_t from, std::size_t to) {
        if (row >= max_lines) return deep_cells_.note({});
        canvas_.reach(row);
        to = std::min(to, image_columns);
        if (from == 0 && to >= std::min(width_, image_columns))
            return canvas_.blank_lines(row, row + 1, blank_attribute());
        for (std::size_t column = from; column < to; ++column) canvas_.store(row, column, ' ', blank_attribute());
    }

    bool erase_line(unsigned mode) {
        switch (mode) {
        case 0:
            blank(row_, column_, width_);
            return true;
        case 1:
            blank(row_, 0, column_ + 1);
            return true;
        case 2:
            blank(row_, 0, width_);
            return true;
        default:
            return false;
        }
    }

    bool erase_display(unsigned mode) {
        switch (mode) {
        case 0:
            blank(row_, column_, width_);
            canvas_.cut(row_ + 1);
            return true;
        case 1:
            // The cursor is never below max_lines, so every line above it can be drawn.
            if (row_ > 0) {
                canvas_.reach(row_ - 1);
                canvas_.blank_lines(0, row_, blank_attribute());
            }
            blank(row_, 0, column_ + 1);
            return true;
        case 2:
            canvas_.clear();
            move_to(0, 0);
            return true;
        default:
            return false;
        }
    }

    std::size_t width_;
    bool ice_colours_;
    AnsiCanvas canvas_;
    std::size_t row_ = 0;  // 0-based; max_lines when the cursor has gone below the image's reach
    std::size_t column_ = 0;
    bool pending_wrap_ = false;
    std::size_t saved_row_ = 0;
    std::size_t saved_column_ = 0;
    std::uint8_t foreground_ = 7;  // 0-15
    std::uint8_t background_ = 0;  // 0-15
    bool bold_ = false;
    bool blink_ = false;
    bool inverse_ = false;
    Oddity wide_cells_;
    Oddity deep_cells_;
    Oddity unknown_;
    Oddity broken_;
    Oddity stray_escapes_;
};

}  // namespace

std::optional<Sauce> read_sauce(std::span<const std::uint8_t> file) {
    if (file.size() < sauce_size) return std::nullopt;
    const std::span<const std::uint8_t> record = file.last(sauce_size);
    constexpr std::string_view id = "SAUCE00";
    if (!std::equal(id.begin(), id.end(), record.begin())) return std::nullopt;

    Sauce sauce;
    sauce.title = trimmed(record.subspan(7, 35));
    sauce.author = trimmed(record.subspan(42, 20));
    sauce.group = trimmed(record.subspan(62, 20));
    sauce.data_type = record[94];
    sauce.file_type = record[95];
    if (sauce.data_type == character_art) {
        sauce.width = read_u16(record, 96);
        sauce.height = read_u16(record, 98);
    }
    if (sauce.data_type == character_art || sauce.data_type == binary_text) sauce.ice_colours = (record[105] & 1) != 0;
    sauce.data_size = file.size() - sauce_size;

    sauce.comment_lines = record[104];
    const std::size_t comment_lines = sauce.comment_lines;
    const std::size_t block_size = comment_id_size + comment_lines * comment_line_size;
    if (comment_lines > 0 && sauce.data_size >= block_size) {
        const std::span<const std::uint8_t> block = file.subspan(sauce.data_size - block_size, block_size);
        constexpr std::string_view comment_id = "COMNT";
        if (std::equal(comment_id.begin(), comment_id.end(), block.begin())) {
            for (std::size_t line = 0; line < comment_lines; ++line) {
                sauce.comments.push_back(
                    trimmed(block.subspan(comment_id_size + line * comment_line_size, comment_line_size)));
            }
            sauce.data_size -= block_size;
        }
    }
    return sauce;
}

AnsiImport import_ansi(std::span<const std::uint8_t> file, std::optional<bool> ice_colours_override) {
    std::optional<Sauce> sauce = read_sauce(file);
    const std::size_t width = sauce && sauce->width > 0 ? sauce->width : image_columns;
    const bool ice_colours = ice_colours_override.value_or(sauce && sauce->ice_colours);
    Painter painter(width, ice_colours);
    painter.draw(file.first(sauce ? sauce->data_size : file.size()));
    AnsiImport result = std::move(painter).finish(std::move(sauce));
    if (result.sauce && result.sauce->comment_lines > 0 && result.sauce->comments.empty()) {
        result.warnings.push_back("the SAUCE record counts comment lines, but no COMNT block comes before it");
    }
    return result;
}

}  // namespace authoring
