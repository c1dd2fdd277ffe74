/*
 * Turns the records that walk_records reads from a presentation file into a list of findings. One
 * Checks object goes through the header settings, the frame, the intro and exit items and then
 * each walked menu with its items; each check function first sets `record`, and the findings it
 * adds copy that place. The order of the calls is thus the order of the list, with the finding
 * about the file's end last. unplayable_problems runs the same checks, moves that last finding to
 * the front and keeps the messages of unplayable findings.
 */
#include "tools/inspect_findings.h"

#include <algorithm>
#include <utility>

#include "authoring/label_position.h"
#include "console/screen_geometry.h"
#include "player/records.h"
#include "tools/inspect_wording.h"

namespace tools {

namespace {

using player::FrameLayout;
using player::ItemAction;
using player::ItemRecord;
using player::MenuRecord;
using player::PresentationHeader;
using player::ScreenRange;
using Part = FindingPlace::Part;

// Signed 64-bit copies, so that comparing them with stored offsets and sizes, which can be
// negative, never turns a negative value into a huge unsigned one.
constexpr auto line_bytes = static_cast<std::int64_t>(console::line_bytes);
constexpr auto page_bytes = static_cast<std::int64_t>(console::text_page_bytes);
constexpr std::int64_t max_line_count = console::max_screen_lines;

// The action comes from a stored byte, so an ItemAction can hold a value that none of its
// enumerators has, such as 9.
bool known_action(ItemAction action) {
    return action == ItemAction::view || action == ItemAction::open_menu || action == ItemAction::back ||
           action == ItemAction::quit;
}

// How much of a range the player reads: `page` (frame, menu background) stops after one page,
// `screen` (views, intro, exit) goes to the range's end.
enum class RangeUse { page, screen };

// The checks of one record after another; each finding is placed under the value it is about,
// which the checks name as the listing does (`what`).
struct Checks {
    // Signed, because it is compared with range starts and ends that may lie below 0.
    std::int64_t file_size = 0;
    // Must be set before the checks of each record; a stale value would list findings under the
    // previous record.
    FindingPlace record = {};
    std::vector<Finding> found = {};

    // The value's name goes into a copy of `record`, so several findings about one record can
    // follow each other without resetting it.
    void add(Severity severity, const std::string& what, const std::string& field, const std::string& subject,
             std::string text) {
        FindingPlace place = record;
        place.value = what;
        found.push_back({severity, field, subject, std::move(text), std::move(place)});
    }

    void warn(const std::string& what, const std::string& field, const std::string& subject, std::string text) {
        add(Severity::warning, what, field, subject, std::move(text));
    }

    // The order matters: a backwards range has a negative size, on which the later tests would
    // mean nothing, and an empty range reads no bytes, so where it points does not count. After
    // that one range can get two findings: a frame of -160..7444 lies partly outside the file and,
    // with 7604 bytes, is also longer than a page.
    void check_range(const std::string& field, const std::string& subject, const std::string& what, ScreenRange range,
                     RangeUse use) {
        const std::int64_t size = range_size(range);
        if (size < 0) {
            warn(what, field, subject, what + " ends before it starts (" + range_bounds(range) + ")");
            return;
        }
        if (size == 0) return;
        if (range.start < 0 || range.end > file_size) {
            // The end is exclusive, so a range that starts exactly at file_size, or ends at 0, has
            // no byte in the file.
            const bool wholly = range.start >= file_size || range.end <= 0;
            std::string text = what + " " + range_bounds(range) + " lies " + (wholly ? "" : "partly ") +
                               "outside the file (" + plural(file_size, "byte") + ")";
            // Of a page only the first page is read; a screen may be read to its end.
            const std::int64_t read_end = range.start + (use == RangeUse::page ? std::min(size, page_bytes) : size);
            // For a file of 16654 bytes, 7444..20000 as a page is read up to 7444 + 4000 = 11444
            // and stays a warning; as a screen it is read up to 20000 and is unplayable.
            const bool unplayable = range.start < 0 || read_end > file_size;
            add(unplayable ? Severity::unplayable : Severity::warning, what, field, subject, std::move(text));
        }
        if (use == RangeUse::page && size > page_bytes)
            warn(what, field, subject,
                 what + " is " + plural(size, "byte") + ", longer than one page (" + std::to_string(page_bytes) +
                     " bytes)");
        // The division drops a partial last line, so 65535 lines and 159 bytes still pass.
        if (use == RangeUse::screen && size / line_bytes > max_line_count)
            warn(what, field, subject,
                 what + " has " + plural(size / line_bytes, "line") + ", more than the viewer counts (" +
                     std::to_string(max_line_count) + ")");
    }

    // Capacity is deduced from the field's type, so each string is held to its own limit; a length
    // equal to the capacity is within it.
    template <std::size_t Capacity>
    void check_length(const std::string& field, const std::string& subject, const std::string& what,
                      const player::BoundedString<Capacity>& string) {
        if (string.length <= Capacity) return;
        warn(what, field, subject,
             what + " has the length byte " + std::to_string(string.length) + ", above its capacity of " +
                 std::to_string(Capacity));
    }

    // Menu numbers count from 1, so 0 is outside whatever menu_count is. std::to_string prints the
    // byte as a number, not as a character.
    void check_menu_number(const std::string& field, const std::string& subject, const std::string& what,
                           std::uint8_t number, std::uint8_t menu_count) {
        if (number >= 1 && number <= menu_count) return;
        warn(what, field, subject,
             what + " " + std::to_string(number) + " is outside 1.." + std::to_string(menu_count));
    }
};

void check_settings(Checks& c, const RecordWalk& walk) {
    c.record = {Part::header};
    // menu_count is tested only when the header is complete; in a shorter file the finding about
    // the file's end covers it. The subject stays empty because the text already names the value.
    if (walk.whole_header() && walk.header.menu_count == 0)
        c.add(Severity::unplayable, "menu_count", "menus", "",
              "menu_count is 0: the player starts at menu 1, which is not there");
}

void check_frame(Checks& c, const RecordWalk& walk) {
    if (!walk.has_header_field(PresentationHeader::Offsets::frame, FrameLayout::stored_size) || !frame_used(walk))
        return;
    c.record = {Part::frame};
    const FrameLayout& f = walk.header.frame;
    c.check_range("frame.screen", "frame", "frame_screen", f.frame_screen, RangeUse::page);
    // The text window runs from this row to row 24, so 24 still leaves one row and 25 none.
    if (f.first_text_row < 1 || f.first_text_row > 24)
        c.warn("first_text_row", "frame.first_text_row", "frame",
               "first_text_row " + std::to_string(f.first_text_row) + " is outside 1..24");
    c.check_length("frame.bar_filled", "frame", "bar_filled", f.bar_filled);
    c.check_length("frame.bar_empty", "frame", "bar_empty", f.bar_empty);
}

// Only the screen of these two is shown. `field` is the manifest's name.
void check_header_item(Checks& c, const RecordWalk& walk, Part part, const std::string& name, const std::string& field,
                       std::size_t offset, const ItemRecord& item) {
    // An item that the file does not hold in full gets no checks of its own, since its values
    // would not be the stored ones.
    if (!walk.has_header_field(offset, ItemRecord::stored_size)) return;
    c.record = {part};
    c.check_range(field + ".screen", name, "screen", item.screen, RangeUse::screen);
}

// Position and both labels are checked for every action, the rest only where the action uses it:
// screen, title and subtitle for a view, the target for open_menu. A title length of 41 in an
// open_menu item therefore gives no finding. Both numbers count from 1.
void check_item(Checks& c, const RecordWalk& walk, const std::string& menu, const std::string& menu_field,
                std::size_t menu_number, std::size_t number, const ItemRecord& item) {
    const std::string where = menu + " item " + std::to_string(number);
    const std::string field = menu_field + ".items[" + std::to_string(number) + "]";
    c.record = {Part::item, menu_number, number};
    // One finding covers both coordinates, but the field can name just one: column 90, row 10 is
    // reported at .column, column 5, row 26 at .row, and a label off the page both ways at
    // .column.
    if (const auto off_page = authoring::off_page_label(item.column, item.row)) {
        const bool column_off = item.column < 1 || item.column > console::screen_columns;
        c.warn("position", field + (column_off ? ".column" : ".row"), where, *off_page);
    }
    c.check_length(field + ".label", where, "normal_label", item.normal_label);
    c.check_length(field + ".selected_label", where, "selected_label", item.selected_label);
    switch (item.action) {
    case ItemAction::view:
        c.check_range(field + ".screen", where, "screen", item.screen, RangeUse::screen);
        // check_range passes an empty range silently, so the note is added here; a backwards range
        // already has its warning and does not get both.
        if (item.screen.start == item.screen.end)
            c.add(Severity::note, "screen", field + ".screen", where, "the screen range is empty");
        c.check_length(field + ".title", where, "title", item.title);
        c.check_length(field + ".subtitle", where, "subtitle", item.subtitle);
        break;
    case ItemAction::open_menu:
        c.check_menu_number(field + ".target", where, "target_menu", item.target_menu(), walk.header.menu_count);
        break;
    // back and quit also end up here and need nothing more, so the test leaves the note to unknown
    // values. It is listed under selected_label, while the field names the action.
    default:
        if (!known_action(item.action))
            c.add(Severity::note, "selected_label", field + ".action", where, "Enter on this item does nothing");
        break;
    }
}

void check_menu(Checks& c, const RecordWalk& walk, std::size_t index) {
    const WalkedMenu& menu = walk.menus[index];
    const MenuRecord& r = menu.record;
    const std::string where = "menu " + std::to_string(index + 1);
    const std::string field = "menus[" + std::to_string(index + 1) + "]";
    c.record = {Part::menu, index + 1};
    c.check_menu_number(field + ".parent", where, "parent_menu", r.parent_menu, walk.header.menu_count);
    // The subject is empty because the text starts with the menu's name; otherwise message() would
    // say "menu 2: menu 2 has no items".
    if (r.item_count == 0) c.warn("item_count", field, "", where + " has no items");
    c.check_range(field + ".background", where, "background", r.background, RangeUse::page);
    // Goes by the items the walk holds rather than by item_count, which can promise more than the
    // file contains.
    for (std::size_t k = 0; k < menu.items.size(); ++k)
        check_item(c, walk, where, field, index + 1, k + 1, menu.items[k]);
}

}  // namespace

bool frame_used(const RecordWalk& walk) {
    const auto framed_screen = [](const ItemRecord& item) {
        // An intro or exit item with an empty range is not shown, so its framed flag alone does
        // not bring the frame into use.
        return item.framed != 0 && item.screen.start != item.screen.end;
    };
    using O = PresentationHeader::Offsets;
    if (walk.has_header_field(O::intro_item, ItemRecord::stored_size) && framed_screen(walk.header.intro_item))
        return true;
    if (walk.has_header_field(O::exit_item, ItemRecord::stored_size) && framed_screen(walk.header.exit_item))
        return true;
    for (const WalkedMenu& menu : walk.menus) {
        for (const ItemRecord& item : menu.items) {
            // Unlike the intro and exit items, a framed view counts even when its screen range is
            // empty.
            if (item.action == ItemAction::view && item.framed != 0) return true;
        }
    }
    return false;
}

std::vector<Finding> presentation_findings(const RecordWalk& walk, std::size_t file_size) {
    Checks c{static_cast<std::int64_t>(file_size)};
    check_settings(c, walk);
    check_frame(c, walk);
    using O = PresentationHeader::Offsets;
    check_header_item(c, walk, Part::intro_item, "intro_item", "intro", O::intro_item, walk.header.intro_item);
    check_header_item(c, walk, Part::exit_item, "exit_item", "exit", O::exit_item, walk.header.exit_item);
    for (std::size_t m = 0; m < walk.menus.size(); ++m) check_menu(c, walk, m);
    // Equal offsets mean that nothing of the record is there: a file of 2054 bytes ends "before" a
    // menu starting at 2054, one of 3000 bytes "inside" it.
    if (walk.cut) {
        const CutRecord& cut = *walk.cut;
        c.record = {Part::file};
        c.add(Severity::unplayable, "", "", "",
              "the file ends at byte " + std::to_string(file_size) +
                  (file_size > cut.first ? ", inside " : ", before ") + cut.name() + " " +
                  byte_span(cut.first, cut.size));
    }
    // A member of a local object is not moved implicitly on return; without std::move the vector
    // would be copied.
    return std::move(c.found);
}

std::vector<Finding> presentation_findings(std::span<const std::uint8_t> file) {
    return presentation_findings(walk_records(file), file.size());
}

std::vector<std::string> unplayable_problems(std::span<const std::uint8_t> file) {
    std::vector<Finding> findings = presentation_findings(file);
    // The partition must be stable: it lifts the finding about the file's end to the front and
    // leaves the others in listing order.
    std::stable_partition(findings.begin(), findings.end(),
                          [](const Finding& finding) { return finding.place.part == Part::file; });
    std::vector<std::string> problems;
    for (const Finding& finding : findings) {
        if (finding.severity == Severity::unplayable) problems.push_back(finding.message());
    }
    return problems;
}

}  // namespace tools
