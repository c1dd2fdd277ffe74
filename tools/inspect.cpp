#include "tools/inspect.h"

#include <algorithm>

#include "authoring/label_position.h"
#include "console/cp437.h"
#include "console/pipe_writer.h"
#include "console/screen_geometry.h"
#include "console/utf8.h"
#include "player/records.h"
#include "tools/record_walk.h"

namespace tools {

namespace {

using player::FrameLayout;
using player::ItemAction;
using player::ItemRecord;
using player::MenuRecord;
using player::PresentationHeader;
using player::ScreenRange;

constexpr auto line_bytes = static_cast<std::int64_t>(console::line_bytes);
constexpr auto page_bytes = static_cast<std::int64_t>(console::text_page_bytes);
constexpr std::int64_t max_line_count = console::max_screen_lines;
constexpr std::size_t name_width = 19;

// Unlike a space, these do not show as what they are.
bool escaped(std::uint8_t byte) {
    return byte == 0x00 || byte == 0x07 || byte == 0x08 || byte == 0x0A || byte == 0x0D || byte == 0xFF;
}

void append_shown_byte(std::string& out, char character) {
    const auto byte = static_cast<std::uint8_t>(character);
    if (!escaped(byte)) {
        out += console::cp437_utf8(byte);
        return;
    }
    constexpr const char* digits = "0123456789ABCDEF";
    console::append_utf8(out, U'\u27E8');
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
    console::append_utf8(out, U'\u27E9');
}

std::string plural(std::int64_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::string flag(std::uint8_t value) {
    if (value == 0) return "no";
    if (value == 1) return "yes";
    return "yes (stored " + std::to_string(value) + ")";
}

std::string bytes_of(std::size_t first, std::size_t size) {
    return "(bytes " + std::to_string(first) + ".." + std::to_string(first + size - 1) + ")";
}

std::string bounds(ScreenRange range) { return std::to_string(range.start) + ".." + std::to_string(range.end); }

std::int64_t range_size(ScreenRange range) { return std::int64_t{range.end} - range.start; }

std::string describe(ScreenRange range) {
    const std::int64_t size = range_size(range);
    if (size == 0) return bounds(range) + " (empty)";
    if (size < 0) return bounds(range) + " (ends before it starts)";
    std::string text = bounds(range) + " (" + plural(size, "byte") + ", " + plural(size / line_bytes, "line");
    if (size % line_bytes != 0) text += " and a partial line of " + plural(size % line_bytes, "byte");
    return text + ")";
}

std::string position(std::uint8_t column, std::uint8_t row) {
    return "column " + std::to_string(column) + ", row " + std::to_string(row);
}

std::string action_name(ItemAction action) {
    switch (action) {
    case ItemAction::view:
        return "view";
    case ItemAction::open_menu:
        return "open_menu";
    case ItemAction::back:
        return "back";
    case ItemAction::quit:
        return "quit";
    }
    return "unknown (" + std::to_string(static_cast<int>(action)) + ")";
}

bool known_action(ItemAction action) {
    return action == ItemAction::view || action == ItemAction::open_menu || action == ItemAction::back ||
           action == ItemAction::quit;
}

// Checks matter only where the player uses a value: the frame only when some screen is framed.
bool frame_used(const RecordWalk& walk) {
    const auto framed_screen = [](const ItemRecord& item) {
        return item.framed != 0 && item.screen.start != item.screen.end;
    };
    using O = PresentationHeader::Offsets;
    if (walk.has_header_field(O::intro_item, ItemRecord::stored_size) && framed_screen(walk.header.intro_item))
        return true;
    if (walk.has_header_field(O::exit_item, ItemRecord::stored_size) && framed_screen(walk.header.exit_item))
        return true;
    for (const WalkedMenu& menu : walk.menus) {
        for (const ItemRecord& item : menu.items) {
            if (item.action == ItemAction::view && item.framed != 0) return true;
        }
    }
    return false;
}

enum class RangeUse { page, screen };

struct Printer {
    std::ostream& out;
    std::int64_t file_size = 0;
    std::vector<PresentationWarning>* found = nullptr;
    int warnings = 0;
    std::vector<std::string> unplayable = {};  // the warnings about what the player cannot get past

    void heading(int indent, const std::string& text) { out << std::string(indent, ' ') << text << '\n'; }

    void field(int indent, std::string_view name, const std::string& value) {
        std::string line(indent, ' ');
        line += name;
        line.resize(std::max(line.size() + 1, indent + name_width), ' ');
        out << line << value << '\n';
    }

    template <std::size_t Capacity>
    void string_field(int indent, std::string_view name, const player::BoundedString<Capacity>& string) {
        field(indent, name, "stored \"" + text_as_stored(string.text()) + "\"");
        field(indent, "", "shown  \"" + text_as_shown(string.text()) + "\"");
    }

    // `field` is the manifest's name of the value, `subject` inspect's of its record.
    void warn(int indent, const std::string& field, const std::string& subject, const std::string& text) {
        out << std::string(indent, ' ') << "warning: " << (subject.empty() ? text : subject + ": " + text) << '\n';
        ++warnings;
        if (found) found->push_back({field, subject, text});
    }

    void warn_unplayable(int indent, const std::string& field, const std::string& subject, const std::string& text) {
        warn(indent, field, subject, text);
        unplayable.push_back(subject.empty() ? text : subject + ": " + text);
    }

    void note(int indent, const std::string& text) { out << std::string(indent, ' ') << "note: " << text << '\n'; }

    void check_range(int indent, const std::string& field, const std::string& subject, const std::string& what,
                     ScreenRange range, RangeUse use) {
        const std::int64_t size = range_size(range);
        if (size < 0) {
            warn(indent, field, subject, what + " ends before it starts (" + bounds(range) + ")");
            return;
        }
        if (size == 0) return;
        if (range.start < 0 || range.end > file_size) {
            const bool wholly = range.start >= file_size || range.end <= 0;
            const std::string text = what + " " + bounds(range) + " lies " + (wholly ? "" : "partly ") +
                                     "outside the file (" + plural(file_size, "byte") + ")";
            // Of a page only the first page is read; a screen may be read to its end.
            const std::int64_t read_end = range.start + (use == RangeUse::page ? std::min(size, page_bytes) : size);
            if (range.start < 0 || read_end > file_size) {
                warn_unplayable(indent, field, subject, text);
            } else {
                warn(indent, field, subject, text);
            }
        }
        if (use == RangeUse::page && size > page_bytes)
            warn(indent, field, subject,
                 what + " is " + plural(size, "byte") + ", longer than one page (" + std::to_string(page_bytes) +
                     " bytes)");
        if (use == RangeUse::screen && size / line_bytes > max_line_count)
            warn(indent, field, subject,
                 what + " has " + plural(size / line_bytes, "line") + ", more than the viewer counts (" +
                     std::to_string(max_line_count) + ")");
    }

    template <std::size_t Capacity>
    void check_length(int indent, const std::string& field, const std::string& subject, const std::string& what,
                      const player::BoundedString<Capacity>& string) {
        if (string.length <= Capacity) return;
        warn(indent, field, subject,
             what + " has the length byte " + std::to_string(string.length) + ", above its capacity of " +
                 std::to_string(Capacity));
    }

    void check_menu_number(int indent, const std::string& field, const std::string& subject, const std::string& what,
                           std::uint8_t number, std::uint8_t menu_count) {
        if (number >= 1 && number <= menu_count) return;
        warn(indent, field, subject,
             what + " " + std::to_string(number) + " is outside 1.." + std::to_string(menu_count));
    }
};

void print_settings(Printer& p, const RecordWalk& walk) {
    using O = PresentationHeader::Offsets;
    const PresentationHeader& h = walk.header;
    p.heading(0, "header " + bytes_of(PresentationHeader::file_offset, PresentationHeader::stored_size));
    const auto setting = [&](std::size_t offset, std::string_view name, const std::string& value) {
        p.field(2, name, walk.has_header_field(offset, 1) ? value : "(missing)");
    };
    setting(O::bright_background, "bright_background", flag(h.bright_background));
    setting(O::menu_wrap, "menu_wrap", flag(h.menu_wrap));
    setting(O::keep_cursor, "keep_cursor", flag(h.keep_cursor));
    setting(O::fade_delay, "fade_delay", std::to_string(h.fade_delay) + " ms");
    setting(O::reveal_delay, "reveal_delay", std::to_string(h.reveal_delay) + " ms");
    setting(O::menu_count, "menu_count", std::to_string(h.menu_count));
    if (walk.whole_header() && h.menu_count == 0)
        p.warn_unplayable(2, "menus", "", "menu_count is 0: the player starts at menu 1, which is not there");
}

// Returns false when the part is cut off.
bool header_part(Printer& p, const RecordWalk& walk, const std::string& name, std::size_t offset, std::size_t size) {
    p.heading(0, name + " " + bytes_of(PresentationHeader::file_offset + offset, size));
    if (walk.has_header_field(offset, size)) return true;
    p.heading(2, "(cut off by the end of the file)");
    return false;
}

void print_frame(Printer& p, const RecordWalk& walk) {
    if (!header_part(p, walk, "frame", PresentationHeader::Offsets::frame, FrameLayout::stored_size)) return;
    const FrameLayout& f = walk.header.frame;
    const bool used = frame_used(walk);
    if (!used) p.heading(2, "(no screen is framed: the frame is not used, and not checked)");
    p.field(2, "frame_screen", describe(f.frame_screen));
    if (used) p.check_range(2, "frame.screen", "frame", "frame_screen", f.frame_screen, RangeUse::page);
    const bool row_valid = f.first_text_row >= 1 && f.first_text_row <= 24;
    p.field(2, "first_text_row",
            std::to_string(f.first_text_row) +
                (row_valid ? " (text window rows " + std::to_string(f.first_text_row) + "..24)" : ""));
    if (used && !row_valid)
        p.warn(2, "frame.first_text_row", "frame",
               "first_text_row " + std::to_string(f.first_text_row) + " is outside 1..24");
    p.field(2, "title_at", position(f.title_column, f.title_row));
    p.field(2, "subtitle_at", position(f.subtitle_column, f.subtitle_row));
    p.field(2, "bar_at", position(f.bar_column, f.bar_row));
    p.field(2, "bar_length", plural(f.bar_length, "segment"));
    p.string_field(2, "bar_filled", f.bar_filled);
    if (used) p.check_length(2, "frame.bar_filled", "frame", "bar_filled", f.bar_filled);
    p.string_field(2, "bar_empty", f.bar_empty);
    if (used) p.check_length(2, "frame.bar_empty", "frame", "bar_empty", f.bar_empty);
}

void print_flags(Printer& p, int indent, const ItemRecord& item) {
    p.field(indent, "framed", flag(item.framed));
    p.field(indent, "auto_scroll", flag(item.auto_scroll));
    p.field(indent, "fade_after", flag(item.fade_after));
}

// Only the screen and the flags of these two are walk. `field` is the manifest's name.
void print_header_item(Printer& p, const RecordWalk& walk, const std::string& name, const std::string& field,
                       std::size_t offset, const ItemRecord& item) {
    if (!header_part(p, walk, name, offset, ItemRecord::stored_size)) return;
    p.field(2, "screen", describe(item.screen) + (item.screen.start == item.screen.end ? ": not shown" : ""));
    p.check_range(2, field + ".screen", name, "screen", item.screen, RangeUse::screen);
    print_flags(p, 2, item);
}

void print_item(Printer& p, const RecordWalk& walk, const std::string& menu, const std::string& menu_field,
                std::size_t number, std::size_t offset, const ItemRecord& item) {
    const std::uint8_t menu_count = walk.header.menu_count;
    const std::string where = menu + " item " + std::to_string(number);
    const std::string field = menu_field + ".items[" + std::to_string(number) + "]";
    p.heading(2, "item " + std::to_string(number) + " " + bytes_of(offset, ItemRecord::stored_size));
    p.field(4, "action", action_name(item.action));
    p.field(4, "position", position(item.column, item.row));
    if (const auto off_page = authoring::off_page_label(item.column, item.row)) {
        const bool column_off = item.column < 1 || item.column > console::screen_columns;
        p.warn(4, field + (column_off ? ".column" : ".row"), where, *off_page);
    }
    p.string_field(4, "normal_label", item.normal_label);
    p.check_length(4, field + ".label", where, "normal_label", item.normal_label);
    p.string_field(4, "selected_label", item.selected_label);
    p.check_length(4, field + ".selected_label", where, "selected_label", item.selected_label);
    switch (item.action) {
    case ItemAction::view:
        p.field(4, "screen", describe(item.screen));
        p.check_range(4, field + ".screen", where, "screen", item.screen, RangeUse::screen);
        if (item.screen.start == item.screen.end) p.note(4, where + ": the screen range is empty");
        print_flags(p, 4, item);
        p.string_field(4, "title", item.title);
        p.check_length(4, field + ".title", where, "title", item.title);
        p.string_field(4, "subtitle", item.subtitle);
        p.check_length(4, field + ".subtitle", where, "subtitle", item.subtitle);
        break;
    case ItemAction::open_menu:
        p.field(4, "target_menu", std::to_string(item.target_menu()));
        p.check_menu_number(4, field + ".target", where, "target_menu", item.target_menu(), menu_count);
        break;
    default:
        if (!known_action(item.action)) p.note(4, where + ": Enter on this item does nothing");
        break;
    }
}

void print_menu(Printer& p, const RecordWalk& walk, std::size_t index) {
    const WalkedMenu& menu = walk.menus[index];
    const MenuRecord& r = menu.record;
    const std::string where = "menu " + std::to_string(index + 1);
    const std::string field = "menus[" + std::to_string(index + 1) + "]";
    p.heading(0, where + " " + bytes_of(menu.offset, MenuRecord::stored_size));
    p.field(2, "menu_number", std::to_string(r.menu_number));
    p.field(2, "parent_menu",
            std::to_string(r.parent_menu) + (r.parent_menu == r.menu_number ? " (a top menu: Esc quits)" : ""));
    p.check_menu_number(2, field + ".parent", where, "parent_menu", r.parent_menu, walk.header.menu_count);
    p.field(2, "item_count", std::to_string(r.item_count));
    if (r.item_count == 0) p.warn(2, field, "", where + " has no items");
    p.field(2, "background", describe(r.background));
    p.check_range(2, field + ".background", where, "background", r.background, RangeUse::page);
    p.field(2, "fade_on_enter", flag(r.fade_on_enter));
    for (std::size_t k = 0; k < menu.items.size(); ++k)
        print_item(p, walk, where, field, k + 1, menu.item_offset(k), menu.items[k]);
}

}  // namespace

std::string text_as_stored(std::string_view text) {
    std::string out;
    for (char character : text) append_shown_byte(out, character);
    return out;
}

std::string text_as_shown(std::string_view text) {
    std::string out;
    std::size_t position = 0;
    while (position < text.size()) {
        if (text[position] != '|') {
            append_shown_byte(out, text[position++]);
            continue;
        }
        const console::PipeCode code = console::read_pipe_code(text.substr(position));
        position += console::PipeCode::bytes_taken;
        if (code.kind == console::PipeCodeKind::line_end) console::append_utf8(out, U'\u23CE');
        if (code.kind == console::PipeCodeKind::written_back) {
            for (const char character : code.written_text()) append_shown_byte(out, character);
        }
    }
    return out;
}

namespace {

Printer inspection(std::span<const std::uint8_t> file, std::ostream& out, std::vector<PresentationWarning>* found) {
    const RecordWalk walk = walk_records(file);
    Printer p{out, static_cast<std::int64_t>(file.size()), found};
    p.heading(0, "presentation file of " + plural(p.file_size, "byte"));
    print_settings(p, walk);
    print_frame(p, walk);
    print_header_item(p, walk, "intro_item", "intro", PresentationHeader::Offsets::intro_item, walk.header.intro_item);
    print_header_item(p, walk, "exit_item", "exit", PresentationHeader::Offsets::exit_item, walk.header.exit_item);
    for (std::size_t m = 0; m < walk.menus.size(); ++m) print_menu(p, walk, m);
    if (walk.cut) {
        const CutRecord& cut = *walk.cut;
        p.warn_unplayable(0, "", "",
                          "the file ends at byte " + std::to_string(file.size()) +
                              (file.size() > cut.first ? ", inside " : ", before ") + cut.name() + " " +
                              bytes_of(cut.first, cut.size));
        // The loader stops there, before any other problem counts.
        std::rotate(p.unplayable.begin(), p.unplayable.end() - 1, p.unplayable.end());
    } else if (walk.records_end < file.size()) {
        p.heading(0, "records end at byte " + std::to_string(walk.records_end) + "; " +
                         plural(static_cast<std::int64_t>(file.size() - walk.records_end), "byte") +
                         " of screens follow");
    } else {
        p.heading(0, "records end at byte " + std::to_string(walk.records_end) + ", the end of the file");
    }
    p.heading(0, plural(p.warnings, "warning"));
    if (!p.unplayable.empty()) {
        p.heading(0, "textdeck-make play refuses this file: the player cannot get past " +
                         std::to_string(p.unplayable.size()) + " of the warnings above (play --force plays it anyway)");
    }
    return p;
}

}  // namespace

int inspect_presentation(std::span<const std::uint8_t> file, std::ostream& out) {
    return inspection(file, out, nullptr).warnings;
}

std::vector<std::string> unplayable_problems(std::span<const std::uint8_t> file) {
    std::ostream nowhere(nullptr);
    return inspection(file, nowhere, nullptr).unplayable;
}

std::vector<PresentationWarning> presentation_warnings(std::span<const std::uint8_t> file) {
    std::vector<PresentationWarning> found;
    std::ostream nowhere(nullptr);
    inspection(file, nowhere, &found);
    return found;
}

}  // namespace tools
