#include "testing/vt_model.h"

#include <algorithm>
#include <optional>

#include "console/utf8.h"

namespace testing_support {

namespace {

constexpr char escape_byte = '\x1b';
constexpr int default_parameter = -1;

bool is_final_byte(char byte) { return byte >= 0x40 && byte <= 0x7E; }

// CSI parameters: numbers separated by ';', an empty one is default_parameter. Returns false
// for anything else (sub-parameters, intermediates).
bool parse_parameters(std::string_view text, std::vector<int>& out) {
    out.clear();
    if (text.empty()) return true;
    int value = default_parameter;
    for (const char byte : text) {
        if (byte == ';') {
            out.push_back(value);
            value = default_parameter;
        } else if (byte >= '0' && byte <= '9') {
            value = (value == default_parameter ? 0 : value) * 10 + (byte - '0');
            if (value > 100000) return false;
        } else {
            return false;
        }
    }
    out.push_back(value);
    return true;
}

// A decimal number, the whole of the text.
std::optional<int> number_of(std::string_view text) {
    std::vector<int> parsed;
    if (text.empty() || text.find(';') != std::string_view::npos || !parse_parameters(text, parsed)) {
        return std::nullopt;
    }
    return parsed[0];
}

// An X colour value rgb:R/G/B, each component 1 to 4 hex digits, as 0xRRGGBB: scaled to
// 16 bits, then the high byte, as xterm keeps them.
std::optional<std::uint32_t> x_colour_value(std::string_view text) {
    constexpr std::string_view prefix = "rgb:";
    if (!text.starts_with(prefix)) return std::nullopt;
    text.remove_prefix(prefix.size());
    std::uint32_t colour = 0;
    for (int component = 0; component < 3; ++component) {
        const std::size_t end = component < 2 ? text.find('/') : text.size();
        if (end == std::string_view::npos || end == 0 || end > 4) return std::nullopt;
        std::uint32_t value = 0;
        for (const char digit : text.substr(0, end)) {
            const std::size_t at =
                std::string_view("0123456789abcdef")
                    .find(static_cast<char>(digit >= 'A' && digit <= 'F' ? digit - 'A' + 'a' : digit));
            if (at == std::string_view::npos) return std::nullopt;
            value = value * 16 + static_cast<std::uint32_t>(at);
        }
        const std::uint32_t largest = (1U << (4 * end)) - 1;
        colour = colour << 8 | (value * 0xFFFFU / largest) >> 8;
        text.remove_prefix(component < 2 ? end + 1 : end);
    }
    return colour;
}

// A count parameter: missing and 0 both mean 1.
int count_of(const std::vector<int>& parameters, std::size_t index = 0) {
    if (index >= parameters.size() || parameters[index] <= 0) return 1;
    return parameters[index];
}

}  // namespace

VtModel::VtModel(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)), bottom_margin_(rows) {}

const VtCell& VtModel::cell(int column, int row) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
}

VtCell& VtModel::at(int column, int row) { return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)]; }

bool VtModel::fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
}

VtCell VtModel::blank() const {
    VtCell cell;
    cell.background = background_;
    return cell;
}

void VtModel::erase(int column, int row, int count) {
    for (int c = column; c < column + count && c <= columns_; ++c) at(c, row) = blank();
}

void VtModel::scroll(int first, int last, int count) {
    const int height = last - first + 1;
    std::vector<VtCell> band(cells_.begin() + (first - 1) * columns_, cells_.begin() + last * columns_);
    for (int row = first; row <= last; ++row) {
        const int source = row - first + count;
        for (int column = 1; column <= columns_; ++column) {
            at(column, row) = source >= 0 && source < height
                                  ? band[static_cast<std::size_t>(source * columns_ + column - 1)]
                                  : blank();
        }
    }
}

void VtModel::put(char32_t glyph) {
    if (wrap_pending_ && auto_wrap_) {
        cursor_column_ = 1;
        control(U'\n');
    }
    wrap_pending_ = false;
    VtCell& cell = at(cursor_column_, cursor_row_);
    cell.glyph = glyph;
    cell.foreground = foreground_;
    cell.background = background_;
    cell.written = true;
    if (cursor_column_ < columns_) {
        ++cursor_column_;
    } else if (auto_wrap_) {
        wrap_pending_ = true;
    }
}

bool VtModel::control(char32_t code) {
    switch (code) {
    case U'\r':
        cursor_column_ = 1;
        break;
    case U'\n':
        if (cursor_row_ == bottom_margin_) {
            scroll(top_margin_, bottom_margin_, 1);
        } else if (cursor_row_ < rows_) {
            ++cursor_row_;
        }
        break;
    case U'\b':
        cursor_column_ = std::max(1, cursor_column_ - 1);
        break;
    case U'\a':
        return true;
    default:
        return fail("control character " + std::to_string(static_cast<unsigned>(code)));
    }
    wrap_pending_ = false;
    return true;
}

bool VtModel::escape(char final_byte) {
    switch (final_byte) {
    case 'D':
        return control(U'\n');
    case 'M':
        if (cursor_row_ == top_margin_) {
            scroll(top_margin_, bottom_margin_, -1);
        } else if (cursor_row_ > 1) {
            --cursor_row_;
        }
        wrap_pending_ = false;
        return true;
    default:
        return fail(std::string("escape sequence ESC ") + final_byte);
    }
}

bool VtModel::sgr(const std::vector<int>& parameters) {
    const std::vector<int> reset = {0};
    const std::vector<int>& list = parameters.empty() ? reset : parameters;
    for (std::size_t index = 0; index < list.size(); ++index) {
        const int code = list[index] == default_parameter ? 0 : list[index];
        const auto indexed = [](int value) {
            return VtColour{VtColour::Kind::indexed, static_cast<std::uint32_t>(value)};
        };
        if (code == 0) {
            foreground_ = {};
            background_ = {};
        } else if (code == 39) {
            foreground_ = {};
        } else if (code == 49) {
            background_ = {};
        } else if (code >= 30 && code <= 37) {
            foreground_ = indexed(code - 30);
        } else if (code >= 90 && code <= 97) {
            foreground_ = indexed(code - 90 + 8);
        } else if (code >= 40 && code <= 47) {
            background_ = indexed(code - 40);
        } else if (code >= 100 && code <= 107) {
            background_ = indexed(code - 100 + 8);
        } else if (code == 38 || code == 48) {
            VtColour colour;
            const auto component = [&](std::size_t at) { return at < list.size() && list[at] >= 0 && list[at] <= 255; };
            if (component(index + 1) && list[index + 1] == 5 && component(index + 2)) {
                colour = indexed(list[index + 2]);
                index += 2;
            } else if (component(index + 1) && list[index + 1] == 2 && component(index + 2) && component(index + 3) &&
                       component(index + 4)) {
                colour = {VtColour::Kind::rgb,
                          static_cast<std::uint32_t>(list[index + 2] << 16 | list[index + 3] << 8 | list[index + 4])};
                index += 4;
            } else {
                return fail("malformed extended colour in SGR");
            }
            (code == 38 ? foreground_ : background_) = colour;
        } else {
            return fail("SGR " + std::to_string(code));
        }
    }
    return true;
}

std::optional<std::uint32_t> VtModel::palette_entry(int index) const {
    return palette_[static_cast<std::size_t>(index)];
}

std::optional<std::uint32_t> VtModel::seen(VtColour colour) const {
    switch (colour.kind) {
    case VtColour::Kind::rgb:
        return colour.value;
    case VtColour::Kind::indexed:
        if (colour.value < palette_.size()) return palette_[colour.value];
        return std::nullopt;
    case VtColour::Kind::default_colour:
        break;
    }
    return std::nullopt;
}

bool VtModel::osc(std::string_view text) {
    const std::size_t separator = text.find(';');
    const std::string_view command = text.substr(0, separator);
    const std::string_view rest = separator == std::string_view::npos ? std::string_view() : text.substr(separator + 1);
    // The entries named, each taken from the front of the rest: "n;colour;..." or "n;...".
    std::vector<std::string_view> fields;
    for (std::size_t at = 0; separator != std::string_view::npos && at <= rest.size();) {
        const std::size_t end = std::min(rest.find(';', at), rest.size());
        fields.push_back(rest.substr(at, end - at));
        at = end + 1;
    }
    const auto entry = [&](std::string_view field) -> std::optional<std::size_t> {
        const std::optional<int> index = number_of(field);
        if (!index || *index >= static_cast<int>(palette_.size())) return std::nullopt;
        return static_cast<std::size_t>(*index);
    };
    if (command == "4") {
        if (fields.empty() || fields.size() % 2 != 0) return fail("OSC 4 without pairs of entry and colour");
        for (std::size_t at = 0; at < fields.size(); at += 2) {
            const std::optional<std::size_t> index = entry(fields[at]);
            if (!index) return fail("OSC 4 entry '" + std::string(fields[at]) + "'");
            const std::optional<std::uint32_t> colour = x_colour_value(fields[at + 1]);
            if (!colour) return fail("OSC 4 colour '" + std::string(fields[at + 1]) + "'");
            palette_[*index] = colour;
        }
        return true;
    }
    if (command == "104") {
        if (separator == std::string_view::npos) {
            palette_.fill(std::nullopt);
            return true;
        }
        for (const std::string_view field : fields) {
            const std::optional<std::size_t> index = entry(field);
            if (!index) return fail("OSC 104 entry '" + std::string(field) + "'");
            palette_[*index].reset();
        }
        return true;
    }
    return fail("OSC " + std::string(text));
}

bool VtModel::csi(std::string_view text, char final_byte) {
    const bool is_private = !text.empty() && text.front() == '?';
    std::vector<int> parameters;
    if (!parse_parameters(is_private ? text.substr(1) : text, parameters)) {
        return fail("CSI parameters '" + std::string(text) + "'");
    }
    const auto parameter = [&](std::size_t index, int fallback) {
        return index < parameters.size() && parameters[index] > 0 ? parameters[index] : fallback;
    };
    if (is_private) {
        if (final_byte != 'h' && final_byte != 'l') return fail(std::string("CSI ? ... ") + final_byte);
        const bool set = final_byte == 'h';
        for (const int mode : parameters) {
            if (mode == 7) {
                auto_wrap_ = set;
            } else if (mode == 25) {
                cursor_visible_ = set;
            } else if (mode != 2026) {
                return fail("DEC mode " + std::to_string(mode));
            }
        }
        return true;
    }
    if (final_byte == 'm') return sgr(parameters);
    wrap_pending_ = false;
    const bool inside_region = cursor_row_ >= top_margin_ && cursor_row_ <= bottom_margin_;
    switch (final_byte) {
    case 'H':
        cursor_row_ = std::min(parameter(0, 1), rows_);
        cursor_column_ = std::min(parameter(1, 1), columns_);
        return true;
    case 'A':
        cursor_row_ = std::max(cursor_row_ - count_of(parameters), inside_region ? top_margin_ : 1);
        return true;
    case 'B':
        cursor_row_ = std::min(cursor_row_ + count_of(parameters), inside_region ? bottom_margin_ : rows_);
        return true;
    case 'C':
        cursor_column_ = std::min(cursor_column_ + count_of(parameters), columns_);
        return true;
    case 'D':
        cursor_column_ = std::max(cursor_column_ - count_of(parameters), 1);
        return true;
    case 'G':
        cursor_column_ = std::min(parameter(0, 1), columns_);
        return true;
    case 'd':
        cursor_row_ = std::min(parameter(0, 1), rows_);
        return true;
    case 'r': {
        const int top = parameter(0, 1);
        const int bottom = std::min(parameter(1, rows_), rows_);
        if (top >= bottom) return fail("scroll region " + std::to_string(top) + ".." + std::to_string(bottom));
        top_margin_ = top;
        bottom_margin_ = bottom;
        cursor_column_ = 1;
        cursor_row_ = 1;
        return true;
    }
    case 'L':
    case 'M':
        if (!inside_region) return fail("insert or delete line outside the scroll region");
        {
            const int count = std::min(count_of(parameters), bottom_margin_ - cursor_row_ + 1);
            scroll(cursor_row_, bottom_margin_, final_byte == 'M' ? count : -count);
        }
        cursor_column_ = 1;
        return true;
    case 'X':
        erase(cursor_column_, cursor_row_, count_of(parameters));
        return true;
    case 'K':
        switch (parameter(0, 0)) {
        case 0:
            erase(cursor_column_, cursor_row_, columns_);
            return true;
        case 1:
            erase(1, cursor_row_, cursor_column_);
            return true;
        case 2:
            erase(1, cursor_row_, columns_);
            return true;
        default:
            return fail("EL " + std::to_string(parameter(0, 0)));
        }
    case 'J':
        if (parameter(0, 0) != 2) return fail("ED " + std::to_string(parameter(0, 0)));
        for (int row = 1; row <= rows_; ++row) erase(1, row, columns_);
        return true;
    default:
        return fail(std::string("CSI ") + std::string(text) + final_byte);
    }
}

bool VtModel::feed(std::string_view bytes) {
    if (!error_.empty()) return false;
    pending_ += bytes;
    std::size_t at = 0;
    const std::string& in = pending_;
    while (at < in.size()) {
        const char byte = in[at];
        if (byte == escape_byte) {
            if (at + 1 >= in.size()) break;
            if (in[at + 1] == ']') {
                // Up to ST (ESC \) or BEL.
                std::size_t end = at + 2;
                while (end < in.size() && in[end] != '\a' && in[end] != escape_byte) {
                    if (static_cast<unsigned char>(in[end]) < 0x20) return fail("control character inside an OSC");
                    ++end;
                }
                if (end >= in.size() || (in[end] == escape_byte && end + 1 >= in.size())) break;
                if (in[end] == escape_byte && in[end + 1] != '\\') return fail("OSC not ended by ST");
                if (!osc(std::string_view(in).substr(at + 2, end - at - 2))) return false;
                at = end + (in[end] == '\a' ? 1 : 2);
                continue;
            }
            if (in[at + 1] != '[') {
                if (!escape(in[at + 1])) return false;
                at += 2;
                continue;
            }
            std::size_t end = at + 2;
            while (end < in.size() && !is_final_byte(in[end])) {
                if (in[end] < 0x20) return fail("control character inside a CSI sequence");
                ++end;
            }
            if (end >= in.size()) break;
            if (!csi(std::string_view(in).substr(at + 2, end - at - 2), in[end])) return false;
            at = end + 1;
            continue;
        }
        const console::Utf8Character character = console::decode_utf8(std::string_view(in).substr(at));
        if (character.status == console::Utf8Character::Status::incomplete) break;
        if (character.status == console::Utf8Character::Status::invalid) return fail("invalid UTF-8");
        if (character.code_point < 0x20 || character.code_point == 0x7F) {
            if (!control(character.code_point)) return false;
        } else if (character.code_point >= 0x80 && character.code_point < 0xA0) {
            return fail("C1 control character");
        } else {
            put(character.code_point);
        }
        at += character.length;
    }
    pending_.erase(0, at);
    return true;
}

}  // namespace testing_support
