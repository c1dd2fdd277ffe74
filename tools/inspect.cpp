#include "tools/inspect.h"

#include <algorithm>
#include <map>

#include "console/cp437.h"
#include "console/pipe_writer.h"
#include "console/screen_geometry.h"
#include "console/utf8.h"
#include "player/records.h"
#include "posix/escaped_text.h"
#include "tools/inspect_findings.h"
#include "tools/inspect_wording.h"
#include "tools/record_walk.h"

namespace tools {

namespace {

using player::FrameLayout;
using player::ItemAction;
using player::ItemRecord;
using player::MenuRecord;
using player::PresentationHeader;
using player::ScreenRange;
using Part = FindingPlace::Part;

constexpr auto line_bytes = static_cast<std::int64_t>(console::line_bytes);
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
    posix::append_escaped_byte(out, byte);
}

std::string flag(std::uint8_t value) {
    if (value == 0) return "no";
    if (value == 1) return "yes";
    return "yes (stored " + std::to_string(value) + ")";
}

std::string describe(ScreenRange range) {
    const std::int64_t size = range_size(range);
    if (size == 0) return range_bounds(range) + " (empty)";
    if (size < 0) return range_bounds(range) + " (ends before it starts)";
    std::string text = range_bounds(range) + " (" + plural(size, "byte") + ", " + plural(size / line_bytes, "line");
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

// Lists the records, each finding under the value it is about.
struct Printer {
    std::ostream& out;
    std::map<FindingPlace, std::vector<const Finding*>> findings;
    FindingPlace record = {};  // the record being listed

    void heading(int indent, const std::string& text) { out << std::string(indent, ' ') << text << '\n'; }

    void line(int indent, std::string_view name, const std::string& value) {
        std::string line(indent, ' ');
        line += name;
        line.resize(std::max(line.size() + 1, indent + name_width), ' ');
        out << line << value << '\n';
    }

    void findings_under(int indent, std::string_view name) {
        FindingPlace place = record;
        place.value = name;
        const auto found = findings.find(place);
        if (found == findings.end()) return;
        for (const Finding* finding : found->second) {
            out << std::string(indent, ' ') << (finding->is_warning() ? "warning: " : "note: ") << finding->message()
                << '\n';
        }
    }

    void field(int indent, std::string_view name, const std::string& value) {
        line(indent, name, value);
        findings_under(indent, name);
    }

    template <std::size_t Capacity>
    void string_field(int indent, std::string_view name, const player::BoundedString<Capacity>& string) {
        line(indent, name, "stored \"" + text_as_stored(string.text()) + "\"");
        line(indent, "", "shown  \"" + text_as_shown(string.text()) + "\"");
        findings_under(indent, name);
    }
};

void print_settings(Printer& p, const RecordWalk& walk) {
    using O = PresentationHeader::Offsets;
    const PresentationHeader& h = walk.header;
    p.record = {Part::header};
    p.heading(0, "header " + byte_span(PresentationHeader::file_offset, PresentationHeader::stored_size));
    const auto setting = [&](std::size_t offset, std::string_view name, const std::string& value) {
        p.field(2, name, walk.has_header_field(offset, 1) ? value : "(missing)");
    };
    setting(O::bright_background, "bright_background", flag(h.bright_background));
    setting(O::menu_wrap, "menu_wrap", flag(h.menu_wrap));
    setting(O::keep_cursor, "keep_cursor", flag(h.keep_cursor));
    setting(O::fade_delay, "fade_delay", std::to_string(h.fade_delay) + " ms");
    setting(O::reveal_delay, "reveal_delay", std::to_string(h.reveal_delay) + " ms");
    setting(O::menu_count, "menu_count", std::to_string(h.menu_count));
}

// Returns false when the part is cut off.
bool header_part(Printer& p, const RecordWalk& walk, const std::string& name, std::size_t offset, std::size_t size) {
    p.heading(0, name + " " + byte_span(PresentationHeader::file_offset + offset, size));
    if (walk.has_header_field(offset, size)) return true;
    p.heading(2, "(cut off by the end of the file)");
    return false;
}

void print_frame(Printer& p, const RecordWalk& walk) {
    p.record = {Part::frame};
    if (!header_part(p, walk, "frame", PresentationHeader::Offsets::frame, FrameLayout::stored_size)) return;
    const FrameLayout& f = walk.header.frame;
    if (!frame_used(walk)) p.heading(2, "(no screen is framed: the frame is not used, and not checked)");
    p.field(2, "frame_screen", describe(f.frame_screen));
    const bool row_valid = f.first_text_row >= 1 && f.first_text_row <= 24;
    p.field(2, "first_text_row",
            std::to_string(f.first_text_row) +
                (row_valid ? " (text window rows " + std::to_string(f.first_text_row) + "..24)" : ""));
    p.field(2, "title_at", position(f.title_column, f.title_row));
    p.field(2, "subtitle_at", position(f.subtitle_column, f.subtitle_row));
    p.field(2, "bar_at", position(f.bar_column, f.bar_row));
    p.field(2, "bar_length", plural(f.bar_length, "segment"));
    p.string_field(2, "bar_filled", f.bar_filled);
    p.string_field(2, "bar_empty", f.bar_empty);
}

void print_flags(Printer& p, int indent, const ItemRecord& item) {
    p.field(indent, "framed", flag(item.framed));
    p.field(indent, "auto_scroll", flag(item.auto_scroll));
    p.field(indent, "fade_after", flag(item.fade_after));
}

// Only the screen and the flags of these two are used.
void print_header_item(Printer& p, const RecordWalk& walk, Part part, const std::string& name, std::size_t offset,
                       const ItemRecord& item) {
    p.record = {part};
    if (!header_part(p, walk, name, offset, ItemRecord::stored_size)) return;
    p.field(2, "screen", describe(item.screen) + (item.screen.start == item.screen.end ? ": not shown" : ""));
    print_flags(p, 2, item);
}

void print_item(Printer& p, std::size_t menu, std::size_t number, std::size_t offset, const ItemRecord& item) {
    p.record = {Part::item, menu, number};
    p.heading(2, "item " + std::to_string(number) + " " + byte_span(offset, ItemRecord::stored_size));
    p.field(4, "action", action_name(item.action));
    p.field(4, "position", position(item.column, item.row));
    p.string_field(4, "normal_label", item.normal_label);
    p.string_field(4, "selected_label", item.selected_label);
    switch (item.action) {
    case ItemAction::view:
        p.field(4, "screen", describe(item.screen));
        print_flags(p, 4, item);
        p.string_field(4, "title", item.title);
        p.string_field(4, "subtitle", item.subtitle);
        break;
    case ItemAction::open_menu:
        p.field(4, "target_menu", std::to_string(item.target_menu()));
        break;
    default:
        break;
    }
}

void print_menu(Printer& p, const RecordWalk& walk, std::size_t index) {
    const WalkedMenu& menu = walk.menus[index];
    const MenuRecord& r = menu.record;
    p.record = {Part::menu, index + 1};
    p.heading(0, "menu " + std::to_string(index + 1) + " " + byte_span(menu.offset, MenuRecord::stored_size));
    p.field(2, "menu_number", std::to_string(r.menu_number));
    p.field(2, "parent_menu",
            std::to_string(r.parent_menu) + (r.parent_menu == r.menu_number ? " (a top menu: Esc quits)" : ""));
    p.field(2, "item_count", std::to_string(r.item_count));
    p.field(2, "background", describe(r.background));
    p.field(2, "fade_on_enter", flag(r.fade_on_enter));
    for (std::size_t k = 0; k < menu.items.size(); ++k)
        print_item(p, index + 1, k + 1, menu.item_offset(k), menu.items[k]);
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

int inspect_presentation(std::span<const std::uint8_t> file, std::ostream& out) {
    const RecordWalk walk = walk_records(file);
    const std::vector<Finding> findings = presentation_findings(walk, file.size());
    Printer p{out, {}};
    for (const Finding& finding : findings) p.findings[finding.place].push_back(&finding);
    const auto count = [&](auto counted) { return std::count_if(findings.begin(), findings.end(), counted); };
    const auto warnings = count([](const Finding& finding) { return finding.is_warning(); });
    const auto unplayable = count([](const Finding& finding) { return finding.severity == Severity::unplayable; });

    p.heading(0, "presentation file of " + plural(static_cast<std::int64_t>(file.size()), "byte"));
    print_settings(p, walk);
    print_frame(p, walk);
    using O = PresentationHeader::Offsets;
    print_header_item(p, walk, Part::intro_item, "intro_item", O::intro_item, walk.header.intro_item);
    print_header_item(p, walk, Part::exit_item, "exit_item", O::exit_item, walk.header.exit_item);
    for (std::size_t m = 0; m < walk.menus.size(); ++m) print_menu(p, walk, m);
    p.record = {Part::file};
    p.findings_under(0, "");  // where the file ends inside or before a record
    if (!walk.cut && walk.records_end < file.size()) {
        p.heading(0, "records end at byte " + std::to_string(walk.records_end) + "; " +
                         plural(static_cast<std::int64_t>(file.size() - walk.records_end), "byte") +
                         " of screens follow");
    } else if (!walk.cut) {
        p.heading(0, "records end at byte " + std::to_string(walk.records_end) + ", the end of the file");
    }
    p.heading(0, plural(warnings, "warning"));
    if (unplayable > 0) {
        p.heading(0, "textdeck-make play refuses this file: the player cannot get past " + std::to_string(unplayable) +
                         " of the warnings above (play --force plays it anyway)");
    }
    return static_cast<int>(warnings);
}

}  // namespace tools
