#include "tools/unpack.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "authoring/text_import.h"
#include "console/screen_geometry.h"
#include "player/records.h"
#include "tools/input_limits.h"
#include "tools/new_files.h"
#include "tools/record_walk.h"
#include "tools/whole_file.h"

namespace tools {

namespace {

using player::ItemAction;
using player::ItemRecord;
using player::MenuRecord;
using player::PresentationHeader;
using player::ScreenRange;

constexpr std::size_t slot_bytes = MenuRecord::item_slots * 4;

std::string hex(std::span<const std::uint8_t> bytes) {
    std::string text;
    char digits[3];
    for (const std::uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

bool all_zero(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::string toml_string(std::string_view utf8) {
    std::string text = "\"";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            text += escape;
        } else {
            text += c;
        }
    }
    return text + "\"";
}

std::string flag(std::uint8_t value) {
    if (value == 0) return "false";
    if (value == 1) return "true";
    return std::to_string(value);
}

// A string as text when it reads back to the same stored bytes; otherwise its stored bytes.
template <std::size_t Capacity>
std::string string_value(const player::BoundedString<Capacity>& string) {
    std::vector<std::uint8_t> stored{string.length};
    stored.insert(stored.end(), string.characters.begin(), string.characters.end());
    const std::string_view text = string.text();
    const bool padded_with_zeros =
        string.length <= Capacity && all_zero(std::span<const std::uint8_t>(stored).subspan(1 + string.length));
    const bool plain = text.find('\0') == std::string_view::npos && text.find('\xFF') == std::string_view::npos;
    if (padded_with_zeros && plain) {
        const std::string utf8 = authoring::cp437_to_utf8(text);
        std::string problem;
        const auto back = authoring::utf8_to_cp437(utf8, problem);
        if (back && *back == text) return toml_string(utf8);
    }
    return "{ raw = \"" + hex(stored) + "\" }";
}

// A string with no length and no stored characters, as the builder leaves one it was not given.
template <std::size_t Capacity>
bool never_set(const player::BoundedString<Capacity>& string) {
    return string.length == 0 &&
           std::all_of(string.characters.begin(), string.characters.end(), [](char c) { return c == '\0'; });
}

class Unpacker {
public:
    explicit Unpacker(std::span<const std::uint8_t> file) : file_(file) {}

    posix::Result<Unpacked> run() {
        const RecordWalk walk = walk_records(file_);
        if (walk.cut) {
            const CutRecord& cut = *walk.cut;
            if (cut.kind == CutRecord::Kind::header) {
                return posix::Problem{"the file is too short to hold a presentation header (" +
                                      std::to_string(file_.size()) + " bytes)"};
            }
            return posix::Problem{"the file ends inside " +
                                  std::string(cut.kind == CutRecord::Kind::menu ? "the record of " : "") + cut.name()};
        }
        const PresentationHeader& header = walk.header;
        const std::vector<WalkedMenu>& menus = walk.menus;
        records_end_ = walk.records_end;

        // Every range whose bytes the player may read, or which holds a screen of its own.
        note_range(header.frame.frame_screen);
        note_range(header.intro_item.screen);
        note_range(header.exit_item.screen);
        for (const WalkedMenu& menu : menus) {
            note_range(menu.record.background);
            for (const ItemRecord& item : menu.items) {
                if (item.action != ItemAction::open_menu) note_range(item.screen);
            }
        }
        gather_screens();

        std::ostringstream out;
        out << "# Unpacked by textdeck-make unpack. Build it again with\n"
            << "#   textdeck-make build presentation.toml -o FILE\n\n";
        out << "bright_background = " << flag(header.bright_background) << "\n"
            << "menu_wrap = " << flag(header.menu_wrap) << "\n"
            << "keep_cursor = " << flag(header.keep_cursor) << "\n"
            << "fade_delay = " << int{header.fade_delay} << "\n"
            << "reveal_delay = " << int{header.reveal_delay} << "\n";
        if (file_[0] != 0) out << "first_byte = " << int{file_[0]} << "\n";
        if (!all_zero(header.unused)) out << "header_unused = \"" << hex(header.unused) << "\"\n";

        const auto& frame = header.frame;
        out << "\n[frame]\n";
        write_screen(out, "screen", frame.frame_screen);
        out << "first_text_row = " << int{frame.first_text_row} << "\n"
            << "title_column = " << int{frame.title_column} << "\n"
            << "title_row = " << int{frame.title_row} << "\n"
            << "subtitle_column = " << int{frame.subtitle_column} << "\n"
            << "subtitle_row = " << int{frame.subtitle_row} << "\n"
            << "bar_column = " << int{frame.bar_column} << "\n"
            << "bar_row = " << int{frame.bar_row} << "\n"
            << "bar_length = " << int{frame.bar_length} << "\n"
            << "bar_filled = " << string_value(frame.bar_filled) << "\n"
            << "bar_empty = " << string_value(frame.bar_empty) << "\n";

        out << "\n[intro]\n";
        write_item(out, header.intro_item, header.menu_count, false);
        out << "\n[exit]\n";
        write_item(out, header.exit_item, header.menu_count, false);

        for (std::size_t m = 0; m < menus.size(); ++m) {
            const WalkedMenu& menu = menus[m];
            out << "\n[[menus]]\n";
            if (menu.record.menu_number != m + 1) out << "number = " << int{menu.record.menu_number} << "\n";
            if (menu.record.parent_menu != menu.record.menu_number) {
                const int parent = menu.record.parent_menu;
                if (parent >= 1 && parent <= header.menu_count) {
                    out << "parent = " << parent << "\n";
                } else {
                    out << "parent = { stored = " << parent << " }\n";
                }
            }
            write_screen(out, "background", menu.record.background);
            out << "fade_on_enter = " << flag(menu.record.fade_on_enter) << "\n";
            const auto slots = menu.bytes.subspan(MenuRecord::Offsets::item_slots, slot_bytes);
            if (!all_zero(slots)) out << "slots = \"" << hex(slots) << "\"\n";
            for (const ItemRecord& item : menu.items) {
                out << "\n[[menus.items]]\n";
                write_item(out, item, header.menu_count, true);
            }
        }
        Unpacked result;
        result.manifest = out.str();
        for (const Screen& screen : screens_) {
            result.screens.push_back({screen.file_name, std::vector<std::uint8_t>(file_.begin() + screen.start,
                                                                                  file_.begin() + screen.end)});
        }
        return result;
    }

private:
    // The bytes after the records that one or more ranges read, kept at their place: ranges
    // that overlap share one screen file, and a range that runs past the end of the file has
    // its part inside the file there. So every range keeps its stored numbers, every byte a
    // range reads comes back at its offset, and the file ends where it ended whenever a range
    // runs past its end.
    struct Screen {
        std::size_t start = 0;
        std::size_t end = 0;
        std::string file_name;
    };

    // The part of a range that lies after the records and inside the file; empty when none.
    std::pair<std::size_t, std::size_t> kept_part(const ScreenRange& range) const {
        const std::int64_t start = std::max<std::int64_t>(range.start, static_cast<std::int64_t>(records_end_));
        const std::int64_t end = std::min<std::int64_t>(range.end, static_cast<std::int64_t>(file_.size()));
        if (start >= end) return {0, 0};
        return {static_cast<std::size_t>(start), static_cast<std::size_t>(end)};
    }

    void note_range(const ScreenRange& range) {
        const auto [start, end] = kept_part(range);
        if (start < end) parts_.push_back({start, end, {}});
    }

    // Overlapping parts become one screen; the screens are numbered in the order the records
    // first name them.
    void gather_screens() {
        std::vector<std::size_t> order(parts_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return parts_[a].start < parts_[b].start; });
        std::vector<std::size_t> first_named;  // by screen: the earliest part in it
        for (const std::size_t part : order) {
            if (screens_.empty() || parts_[part].start >= screens_.back().end) {
                screens_.push_back({parts_[part].start, parts_[part].end, {}});
                first_named.push_back(part);
            } else {
                screens_.back().end = std::max(screens_.back().end, parts_[part].end);
                first_named.back() = std::min(first_named.back(), part);
            }
        }
        std::vector<std::size_t> by_name(screens_.size());
        for (std::size_t i = 0; i < by_name.size(); ++i) by_name[i] = i;
        std::sort(by_name.begin(), by_name.end(),
                  [&](std::size_t a, std::size_t b) { return first_named[a] < first_named[b]; });
        for (std::size_t number = 0; number < by_name.size(); ++number) {
            char name[32];
            std::snprintf(name, sizeof name, "screen-%03zu.bin", number + 1);
            screens_[by_name[number]].file_name = name;
        }
    }

    // A range as the screen file that holds its bytes, with its own numbers when they are not
    // the file's; as its numbers alone when it reads nothing of the file past the records.
    void write_screen(std::ostream& out, const char* key, const ScreenRange& range) {
        if (range == ScreenRange{}) return;
        const auto [start, end] = kept_part(range);
        for (const Screen& screen : screens_) {
            if (start >= end || start < screen.start || end > screen.end) continue;
            out << key << " = { file = " << toml_string(screen.file_name) << ", offset = " << screen.start;
            const bool whole = static_cast<std::int64_t>(screen.start) == range.start &&
                               static_cast<std::int64_t>(screen.end) == range.end;
            if (!whole) out << ", start = " << range.start << ", end = " << range.end;
            out << " }\n";
            return;
        }
        out << key << " = { start = " << range.start << ", end = " << range.end << " }\n";
    }

    // A label's place, stored as it is when it lies off the page (where a plain number is refused).
    static std::string position_value(std::uint8_t value, int last) {
        if (value >= 1 && value <= last) return std::to_string(value);
        return "{ stored = " + std::to_string(value) + " }";
    }

    void write_item(std::ostream& out, const ItemRecord& item, int menu_count, bool in_menu) {
        out << "label = " << string_value(item.normal_label) << "\n"
            << "selected_label = " << string_value(item.selected_label) << "\n";
        if (!never_set(item.title)) out << "title = " << string_value(item.title) << "\n";
        if (!never_set(item.subtitle)) out << "subtitle = " << string_value(item.subtitle) << "\n";
        if (in_menu) {
            out << "column = " << position_value(item.column, console::screen_columns) << "\n"
                << "row = " << position_value(item.row, console::screen_rows) << "\n";
        } else {
            out << "column = " << int{item.column} << "\n"
                << "row = " << int{item.row} << "\n";
        }
        const int action = static_cast<int>(item.action);
        static const char* const names[] = {"view", "open_menu", "back", "quit"};
        if (action <= 3) {
            out << "action = \"" << names[action] << "\"\n";
        } else {
            out << "action = " << action << "\n";
        }
        const bool target_form = in_menu && item.action == ItemAction::open_menu && item.screen.end == 0 &&
                                 item.screen.start >= 1 && item.screen.start <= menu_count;
        if (target_form) {
            out << "target = " << item.screen.start << "\n";
        } else if (item.action != ItemAction::open_menu || !in_menu) {
            write_screen(out, "screen", item.screen);
        } else {
            out << "screen = { start = " << item.screen.start << ", end = " << item.screen.end << " }\n";
        }
        if (item.framed != 0) out << "framed = " << flag(item.framed) << "\n";
        if (item.auto_scroll != 0) out << "auto_scroll = " << flag(item.auto_scroll) << "\n";
        if (item.fade_after != 0) out << "fade_after = " << flag(item.fade_after) << "\n";
        if (item.unused != 0) out << "unused = " << int{item.unused} << "\n";
    }

    std::span<const std::uint8_t> file_;
    std::size_t records_end_ = 0;
    std::vector<Screen> parts_;    // of the ranges, in the order the records name them
    std::vector<Screen> screens_;  // by offset
};

}  // namespace

posix::Result<Unpacked> unpack_presentation(std::span<const std::uint8_t> file) { return Unpacker(file).run(); }

posix::Result<std::size_t> unpack_file(const std::filesystem::path& file, const std::filesystem::path& directory) {
    const posix::Result<std::vector<std::uint8_t>> bytes = read_file_whole(file, presentation_limit);
    if (!bytes) return posix::Problem{bytes.problem()};
    const posix::Result<Unpacked> unpacked = unpack_presentation(bytes.value());
    if (!unpacked) return posix::Problem{"cannot unpack " + file.string() + ": " + unpacked.problem()};
    std::vector<NewFile> files;
    for (const UnpackedScreen& screen : unpacked.value().screens) files.push_back({screen.file_name, screen.bytes});
    const std::string& manifest = unpacked.value().manifest;
    files.push_back({"presentation.toml", std::vector<std::uint8_t>(manifest.begin(), manifest.end())});
    if (const posix::Result<void> written = write_new_files(directory, files); !written)
        return posix::Problem{written.problem()};
    return unpacked.value().screens.size();
}

}  // namespace tools
