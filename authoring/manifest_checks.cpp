/*
 * Compares values that the reading of a manifest has already gathered, and turns menu references
 * into the numbers the records hold. The map from menu_names feeds settle, which writes into the
 * builder's records; the other checks change none of them and only report through ManifestFields,
 * at the node that gave the value. References can be settled only once every menu is in the
 * builder, because a menu number is checked against the count of menus there.
 */
#include "authoring/manifest_checks.h"

#include <algorithm>

#include "authoring/label_position.h"
#include "console/screen_geometry.h"

namespace authoring {

// Each element must already be known to be a table. Unnamed menus get no entry but still count, so
// menus named A, nothing and B give A = 1 and B = 3. When a name comes twice, emplace keeps the
// first menu's number and the second is the one reported.
std::map<std::string, std::size_t> menu_names(const toml::array& menus, ManifestFields& fields) {
    std::map<std::string, std::size_t> menu_numbers;
    for (std::size_t m = 0; m < menus.size(); ++m) {
        const toml::table& menu = *menus[m].as_table();
        if (const toml::node* name = menu.get("name")) {
            const std::string field = "menus[" + std::to_string(m + 1) + "].name";
            if (!name->is_string()) {
                fields.error(*name, field, "must be a string");
            } else if (!menu_numbers.emplace(name->as_string()->get(), m + 1).second) {
                fields.error(*name, field, "\"" + name->as_string()->get() + "\" names two menus");
            }
        }
    }
    return menu_numbers;
}

void settle(const MenuReference& reference, const std::map<std::string, std::size_t>& menu_numbers,
            PresentationBuilder& out, ManifestFields& fields) {
    std::optional<std::size_t> number;
    const auto* stored = reference.node->as_table();
    // Only a parent may be stored. An item's target written as a table falls through to the last
    // error below.
    if (stored && !reference.item) {
        const auto parent = fields.stored_byte(*reference.node, reference.field, "parent");
        if (parent) out.menus.at(reference.menu).record.parent_menu = *parent;
        return;
    }
    if (const auto* name = reference.node->as_string()) {
        const auto found = menu_numbers.find(name->get());
        if (found == menu_numbers.end()) {
            return fields.error(*reference.node, reference.field, "\"" + name->get() + "\" names no menu");
        }
        number = found->second;
    } else if (const auto* integer = reference.node->as_integer()) {
        // The test for less than 1 comes before the cast to an unsigned type. With three menus, 1
        // to 3 pass, while 0 and 4 are refused.
        if (integer->get() < 1 || static_cast<std::size_t>(integer->get()) > out.menus.size()) {
            return fields.error(
                *reference.node, reference.field,
                std::to_string(integer->get()) + " names no menu: there are " + std::to_string(out.menus.size()));
        }
        number = static_cast<std::size_t>(integer->get());
    } else {
        return fields.error(*reference.node, reference.field, "must be a menu's name or number");
    }
    MenuSpec& menu = out.menus.at(reference.menu);
    if (reference.item) {
        // A target is kept in the item's screen range: the menu's number comes first and 0 second,
        // so menu 3 becomes {3, 0}.
        menu.items.at(*reference.item).record.screen = {static_cast<std::int32_t>(*number), 0};
    } else {
        menu.record.parent_menu = static_cast<std::uint8_t>(*number);
    }
}

void check_label_position(const toml::table& table, const std::string& prefix, const player::ItemRecord& item,
                          bool column_stored, bool row_stored, ManifestFields& fields) {
    const auto problem = off_page_label(item.column, item.row);
    // A position that the manifest gave no part of is passed over, even if it is off the page.
    if (!problem || (!table.get("column") && !table.get("row"))) return;
    // The column is looked at first, so when both are off the page the error names the column.
    const bool column_off = item.column < 1 || item.column > console::screen_columns;
    const std::string key = column_off ? "column" : "row";
    // The part that is off may be one the manifest left out. If only row is given and the column
    // is off, the error names column but points to row's line.
    const toml::node* node = table.get(key) ? table.get(key) : table.get(column_off ? "row" : "column");
    // The built file's check tells of a stored one, as inspect would.
    if (column_off ? column_stored : row_stored) return;
    fields.error(*node, prefix + key, *problem);
}

void check_fixed_screens(std::vector<FixedScreen> fixed_screens, std::size_t records_end, ManifestFields& fields) {
    // In order of start, it is enough to compare each screen with its neighbour: if any two
    // overlap, the screen right after the earlier one starts before that one's end too.
    std::sort(fixed_screens.begin(), fixed_screens.end(),
              [](const FixedScreen& a, const FixedScreen& b) { return a.start < b.start; });
    for (std::size_t i = 0; i < fixed_screens.size(); ++i) {
        const FixedScreen& screen = fixed_screens[i];
        // Ends are exclusive: with records ending at byte 100, a screen may start at 100 but not
        // at 99.
        if (screen.start < records_end) {
            fields.error(*screen.node, screen.field + ".offset",
                         "lies inside the records, which end at byte " + std::to_string(records_end));
        } else if (i > 0 && screen.start < fixed_screens[i - 1].end) {
            fields.error(*screen.node, screen.field + ".offset", "overlaps the screen placed before it");
        }
    }
}

void check_screens_fit(const PresentationBuilder& out, const std::vector<ScreenUse>& screen_uses,
                       ManifestFields& fields) {
    const std::vector<ScreenPlace> places = out.screen_places();
    for (std::size_t id = 0; id < places.size(); ++id) {
        if (places[id].fits()) continue;
        // Places and uses share one index, the screen's id, so a use must have been recorded for
        // each screen in the order they were added to the builder.
        const ScreenUse& use = screen_uses.at(id);
        fields.error(*use.node, use.field,
                     "the screen would take bytes " + std::to_string(places[id].start) + ".." +
                         std::to_string(places[id].end - 1) + ", and its range would end at " +
                         std::to_string(places[id].end) + ", past " + std::to_string(max_file_size) +
                         ", the largest offset a presentation file can hold");
    }
}

void check_bright_backgrounds(const PresentationBuilder& out, const std::vector<BrightBackgroundArt>& art,
                              ManifestFields& fields) {
    // Any value but 0 counts as the setting being on.
    if (out.header.bright_background != 0) return;
    for (const BrightBackgroundArt& screen : art) {
        fields.warning(*screen.node, screen.field,
                       screen.file +
                           " draws attribute bit 7 as a bright background (iCE colours), but this presentation "
                           "shows it as blinking on a dark background; bright_background = true shows the art "
                           "as drawn");
    }
}

}  // namespace authoring
