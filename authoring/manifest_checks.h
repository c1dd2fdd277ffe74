#pragma once

// The manifest's cross-checks, each made once the walk has read all that it compares: the
// menus' names, references to menus by name or number (parents and open_menu targets) settled
// into the numbers the records hold, each label's place on the page, screens placed at offsets
// against the records and one another, every screen against the largest offset a range can
// hold, and art drawn with bright backgrounds against the presentation's setting.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <toml++/toml.h>

#include "authoring/manifest_fields.h"
#include "authoring/manifest_screens.h"
#include "authoring/presentation_builder.h"

namespace authoring {

// A reference to a menu by name or number, settled once every menu is known.
struct MenuReference {
    const toml::node* node;
    std::string field;
    std::size_t menu;                 // index of the menu it belongs to
    std::optional<std::size_t> item;  // index of the item, for targets
};

// Each menu's name and its number (from 1), for references that may point forward.
std::map<std::string, std::size_t> menu_names(const toml::array& menus, ManifestFields& fields);

// A menu by name, or by its number in the manifest (1 = the first menu); a parent may also be
// { stored = N }, the number as a file holds it, whether or not it names a menu.
void settle(const MenuReference& reference, const std::map<std::string, std::size_t>& menu_numbers,
            PresentationBuilder& out, ManifestFields& fields);

// A label that starts off the page is a mistake, unless it is stored so, as a file may hold
// it; then it is worth a warning. A position given in part is checked whole; an item given
// none keeps the builder's.
void check_label_position(const toml::table& table, const std::string& prefix, const player::ItemRecord& item,
                          bool column_stored, bool row_stored, ManifestFields& fields);

void check_fixed_screens(std::vector<FixedScreen> fixed_screens, std::size_t records_end, ManifestFields& fields);

// A range holds 32-bit offsets: a screen placed, or laid out after the others, so that it
// ends past the largest of them cannot be referred to.
void check_screens_fit(const PresentationBuilder& out, const std::vector<ScreenUse>& screen_uses,
                       ManifestFields& fields);

// Art whose bit 7 is a bright background, in a presentation that shows bit 7 blinking: a
// warning at each such screen, with the setting that shows it as drawn.
void check_bright_backgrounds(const PresentationBuilder& out, const std::vector<BrightBackgroundArt>& art,
                              ManifestFields& fields);

}  // namespace authoring
