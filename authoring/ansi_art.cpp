#include "authoring/ansi_art.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "authoring/art_encoding.h"
#include "authoring/nearest_colour.h"
#include "console/cp437.h"
#include "console/screen_geometry.h"
#include "console/utf8.h"

namespace authoring {

namespace {

constexpr auto image_columns = static_cast<std::size_t>(console::screen_columns);
// Larger parameters mean nothing on any screen; capping them keeps the arithmetic small.
constexpr unsigned max_parameter = 65535;

constexpr std::uint8_t esc = 0x1B;
constexpr std::uint8_t end_of_file = 0x1A;
constexpr char32_t no_break_space = 0xA0;

// The parameters of one sequence; a sub-parameter is one that follows a colon.
struct Parameters {
    std::vector<unsigned> values;
    std::vector<bool> sub;

    std::size_t size() const { return values.size(); }
    // How many sub-parameters follow parameter `index`.
    std::size_t subs_after(std::size_t index) const {
        std::size_t count = 0;
        while (index + 1 + count < size() && sub[index + 1 + count]) ++count;
        return count;
    }
};

class StreamReader {
public:
    StreamReader(ArtPainter& painter, const CharacterArt& format, bool utf8)
        : painter_(painter), format_(format), utf8_(utf8) {}

    void draw(std::span<const std::uint8_t> art) {
        std::size_t at = 0;
        while (at < art.size()) {
            const std::uint8_t byte = art[at];
            if (byte == end_of_file) return;
            if (byte == esc && format_.escapes) {
                if (at + 1 < art.size() && art[at + 1] == '[') {
                    at = sequence(art, at + 2);
                } else if (at + 1 < art.size() && art[at + 1] == ']') {
                    at = operating_system_command(art, at);
                } else {
                    stray_escapes_.note();
                    ++at;
                }
                continue;
            }
            if (byte == '\r' || byte == '\n' || byte == '\t') {
                if (byte == '\r') painter_.carriage_return();
                if (byte == '\n') painter_.line_feed();
                if (byte == '\t') painter_.tab();
                ++at;
                continue;
            }
            if (format_.codes) {
                if (const std::size_t taken = format_.codes(art.subspan(at), painter_); taken > 0) {
                    at += taken;
                    continue;
                }
            }
            if (utf8_ && byte >= 0x80) {
                const console::Utf8Character character = console::decode_utf8(art.subspan(at));
                painter_.put(glyph_of(character.code_point));
                at += std::max<std::size_t>(character.length, 1);
                continue;
            }
            painter_.put(byte);
            ++at;
        }
    }

    // The code page 437 glyph a character of UTF-8 art is drawn as.
    static std::uint8_t glyph_of(char32_t code_point) {
        if (code_point == no_break_space) return 0xFF;
        if (const std::optional<std::uint8_t> code = console::unicode_to_cp437(code_point)) return *code;
        return character_stand_in(code_point).value_or('?');
    }

    void add_warnings(std::vector<std::string>& warnings) const {
        if (approximated_.count > 0)
            warnings.push_back(approximated_colours_warning(approximated_.count, approximated_.first));
        if (unknown_.count > 0) {
            warnings.push_back(std::to_string(unknown_.count) +
                               " escape sequences not understood are ignored (the first: " + unknown_.first + ")");
        }
        if (broken_.count > 0) {
            warnings.push_back(std::to_string(broken_.count) +
                               " broken escape sequences are dropped (the first: " + broken_.first + ")");
        }
        if (stray_escapes_.count > 0) {
            warnings.push_back(std::to_string(stray_escapes_.count) +
                               " ESC bytes that start no ESC [ sequence are skipped");
        }
    }

private:
    // Skips an ESC ] string from its ESC; returns where the art goes on. One cut short by the
    // end of the art or by SUB is dropped as a broken sequence.
    std::size_t operating_system_command(std::span<const std::uint8_t> art, std::size_t start) {
        if (const std::size_t end = operating_system_command_end(art, start); end > 0) return end;
        std::size_t cut = start + 2;
        while (cut < art.size() && art[cut] != end_of_file) ++cut;
        // Shown up to its first control byte, which a warning cannot show.
        constexpr std::size_t longest = 24;
        std::string shown = "ESC]";
        std::size_t at = start + 2;
        for (; at < cut && art[at] >= 0x20 && shown.size() < longest; ++at) shown += static_cast<char>(art[at]);
        if (at < cut) shown += "...";
        broken_.note(shown);
        return cut;
    }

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
        Parameters parameters;
        unsigned value = 0;
        bool next_is_sub = false;
        bool has_subs = false;
        bool private_or_unusual = false;
        const auto close = [&] {
            parameters.values.push_back(value);
            parameters.sub.push_back(next_is_sub);
            value = 0;
        };
        for (; at < art.size(); ++at) {
            const std::uint8_t byte = art[at];
            if (byte >= '0' && byte <= '9') {
                value = std::min(value * 10 + (byte - '0'), max_parameter);
            } else if (byte == ';' || byte == ':') {
                close();
                next_is_sub = byte == ':';
                has_subs = has_subs || next_is_sub;
            } else if (byte >= 0x20 && byte <= 0x3F) {
                // Private markers (?, <, =, >) and intermediate bytes: modes and extensions that
                // leave the picture as it is.
                private_or_unusual = true;
            } else if (byte >= 0x40 && byte <= 0x7E) {
                close();
                // Sub-parameters mean something only to renditions.
                if (private_or_unusual || (has_subs && byte != 'm')) return at + 1;
                if (!perform(byte, parameters, text(at + 1))) unknown_.note(text(at + 1));
                return at + 1;
            } else {
                broken_.note(text(at));
                return at;
            }
        }
        broken_.note(text(at));
        return at;
    }

    bool perform(std::uint8_t command, const Parameters& parameters, const std::string& text) {
        const unsigned first = parameters.values.front();
        const std::size_t count = std::max(first, 1U);  // a move of 0 moves by 1
        const std::size_t row = painter_.row();
        const std::size_t column = painter_.column();
        switch (command) {
        case 'm':
            select_graphic_rendition(parameters, text);
            return true;
        case 'A':
            painter_.move_to(row - std::min(count, row), column);
            return true;
        case 'B':
            painter_.move_to(row + count, column);
            return true;
        case 'C':
            // From a pending wrap, as art editors do: the wrap first, then the move.
            painter_.take_pending_wrap();
            painter_.move_to(painter_.row(), painter_.column() + count);
            return true;
        case 'D':
            painter_.move_to(row, column - std::min(count, column));
            return true;
        case 'E':
            painter_.move_to(row + count, 0);
            return true;
        case 'F':
            painter_.move_to(row - std::min(count, row), 0);
            return true;
        case 't':
            return true_colour(parameters, text);
        case 'H':
        case 'f': {
            const unsigned to_column = parameters.size() > 1 ? parameters.values[1] : 1;
            painter_.move_to(count - 1, std::max(to_column, 1U) - 1);
            return true;
        }
        case 's':
            saved_row_ = row;
            saved_column_ = column;
            return true;
        case 'u':
            painter_.move_to(saved_row_, saved_column_);
            return true;
        case 'J':
            return painter_.erase_display(first);
        case 'K':
            return painter_.erase_line(first);
        default:
            return false;
        }
    }

    void select_graphic_rendition(const Parameters& parameters, const std::string& text) {
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const unsigned parameter = parameters.values[i];
            const std::size_t subs = parameters.subs_after(i);
            if ((parameter == 38 || parameter == 48) && !parameters.sub[i]) {
                i += extended_colour(parameter == 48, parameters, i, subs, text);
                continue;
            }
            if (!parameters.sub[i]) select(parameter);
            i += subs;
        }
    }

    // PabloDraw's ESC [ 0 ; r ; g ; b t, a background, and ESC [ 1 ; r ; g ; b t, a foreground.
    bool true_colour(const Parameters& parameters, const std::string& text) {
        if (parameters.size() != 4 || parameters.values[0] > 1) return false;
        const auto part = [&](std::size_t index) {
            return static_cast<std::uint8_t>(std::min(parameters.values[index], 255U));
        };
        set_colour(parameters.values[0] == 0, Rgb{part(1), part(2), part(3)}, text);
        return true;
    }

    void set_colour(bool background, Rgb colour, const std::string& text) {
        const std::uint8_t chosen = nearest_vga_colour(colour, background && !painter_.ice_colours() ? 8 : 16);
        if (vga_colour(chosen) != colour) approximated_.note(text);
        (background ? painter_.pen.background : painter_.pen.foreground) = chosen;
    }

    // The colour of 38 or 48 at `index`, from its sub-parameters when it has them, else from
    // the parameters after it; returns how many of those it takes.
    std::size_t extended_colour(bool background, const Parameters& parameters, std::size_t index, std::size_t subs,
                                const std::string& text) {
        const std::size_t available = subs > 0 ? subs : parameters.size() - index - 1;
        if (available == 0) return 0;
        const auto part = [&](std::size_t offset) {
            return static_cast<std::uint8_t>(std::min(parameters.values[index + offset], 255U));
        };
        const unsigned kind = parameters.values[index + 1];
        std::optional<Rgb> colour;
        if (kind == 5 && available >= 2) colour = xterm_colour(part(2));
        if (kind == 2 && available >= 4) {
            // 38:2::r:g:b names a colour space first: the colour is the last three.
            const std::size_t red = subs >= 5 ? subs - 2 : 2;
            colour = Rgb{part(red), part(red + 1), part(red + 2)};
        }
        const std::size_t taken = subs > 0 ? subs : std::min<std::size_t>(available, kind == 5 ? 2 : kind == 2 ? 4 : 1);
        if (colour) set_colour(background, *colour, text);
        return taken;
    }

    void select(unsigned parameter) {
        Pen& pen = painter_.pen;
        if (parameter == 0) {
            pen = Pen{};
        } else if (parameter == 1) {
            pen.bold = true;
        } else if (parameter == 21 || parameter == 22) {
            // 21 is double underline to ECMA-48, which a PC screen cannot show; the Linux console
            // took it as normal intensity, and programs that export their screens write it so.
            pen.bold = false;
        } else if (parameter == 5) {
            pen.blink = true;
        } else if (parameter == 25) {
            pen.blink = false;
        } else if (parameter == 7) {
            pen.inverse = true;
        } else if (parameter == 27) {
            pen.inverse = false;
        } else if (parameter >= 30 && parameter <= 37) {
            pen.foreground = pc_colour_of_ansi(parameter - 30);
        } else if (parameter == 39) {
            pen.foreground = 7;
        } else if (parameter >= 40 && parameter <= 47) {
            pen.background = pc_colour_of_ansi(parameter - 40);
        } else if (parameter == 49) {
            pen.background = 0;
        } else if (parameter >= 90 && parameter <= 97) {
            pen.foreground = pc_colour_of_ansi(parameter - 90 + 8);
        } else if (parameter >= 100 && parameter <= 107) {
            pen.background = pc_colour_of_ansi(parameter - 100 + 8);
        }
    }

    ArtPainter& painter_;
    const CharacterArt& format_;
    bool utf8_;
    std::size_t saved_row_ = 0;
    std::size_t saved_column_ = 0;
    Oddity approximated_;
    Oddity unknown_;
    Oddity broken_;
    Oddity stray_escapes_;
};

}  // namespace

namespace {

ArtImport draw_art(std::span<const std::uint8_t> art, const CharacterArt& format, const ArtEncoding& encoding,
                   std::size_t width, bool ice_colours, LineWrap wrap, const std::optional<Sauce>& sauce,
                   ArtWidth kept) {
    ArtPainter painter(width, ice_colours, wrap, kept);
    StreamReader reader(painter, format, encoding.utf8);
    reader.draw(art.subspan(encoding.skip));
    ArtImport result = std::move(painter).finish(sauce);
    reader.add_warnings(result.warnings);
    return result;
}

}  // namespace

ArtImport import_character_art(std::span<const std::uint8_t> file, const CharacterArt& format,
                               std::optional<bool> ice_colours_override, ArtWidth kept) {
    std::optional<Sauce> sauce = read_sauce(file);
    const std::size_t width = sauce && sauce->width > 0 ? sauce->width : image_columns;
    const bool ice_colours = ice_colours_override.value_or(sauce && sauce->ice_colours);
    const std::span<const std::uint8_t> art = file.first(sauce ? sauce->data_size : file.size());
    const ArtEncoding encoding = art_encoding(art, sauce, format.controls, format.escapes);
    const auto draw = [&](LineWrap wrap) {
        return draw_art(art, format, encoding, width, ice_colours, wrap, sauce, kept);
    };

    // Art editors record the lines of what they save; a record that counts none comes from
    // elsewhere, and art without one is as likely a terminal's capture.
    const std::size_t sauce_lines = sauce && sauce->data_type == Sauce::character_art ? sauce->height : 0;
    ArtImport result = draw(sauce_lines > 0 ? LineWrap::immediate : LineWrap::pending);
    if (sauce_lines > 0 && result.lines != sauce_lines) {
        ArtImport terminal = draw(LineWrap::pending);
        if (terminal.lines == sauce_lines) result = std::move(terminal);
    }
    if (encoding.note) result.warnings.insert(result.warnings.begin(), *encoding.note);
    if (sauce_lines > 0 && result.lines != sauce_lines) {
        result.warnings.push_back("the SAUCE record says the art has " + std::to_string(sauce_lines) +
                                  " lines; it has " + std::to_string(result.lines));
    }
    for (std::string& warning : sauce_warnings(result.sauce)) result.warnings.push_back(std::move(warning));
    return result;
}

ArtImport import_ansi(std::span<const std::uint8_t> file, std::optional<bool> ice_colours_override, ArtWidth kept) {
    return import_character_art(file, CharacterArt{}, ice_colours_override, kept);
}

}  // namespace authoring
