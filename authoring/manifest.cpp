// The walk over a manifest: the header settings, then the frame, the intro and exit items and
// the menus with their items, each read through the field readers (manifest_fields.h) and the
// screen loading (manifest_screens.h), then the cross-checks (manifest_checks.h) once all is
// read.

#include "authoring/manifest.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include <toml++/toml.h>

#include "authoring/manifest_checks.h"
#include "authoring/manifest_fields.h"
#include "authoring/manifest_nesting.h"
#include "authoring/manifest_screens.h"
#include "posix/read_file.h"

namespace authoring {

namespace {

using player::ItemAction;
using player::ItemRecord;

constexpr std::size_t most_menus = 255;
constexpr std::size_t most_items = 255;

const std::set<std::string> header_keys = {
    "bright_background", "menu_wrap", "keep_cursor", "fade_delay", "reveal_delay", "first_byte",
    "header_unused",     "frame",     "intro",       "exit",       "menus"};
const std::set<std::string> frame_keys = {"screen",          "first_text_row", "title_column", "title_row",
                                          "subtitle_column", "subtitle_row",   "bar_column",   "bar_row",
                                          "bar_length",      "bar_filled",     "bar_empty"};
const std::set<std::string> menu_keys = {"name", "number", "parent", "background", "fade_on_enter", "items", "slots"};
const std::set<std::string> item_keys = {"label",       "selected_label", "title",  "subtitle", "column",
                                         "row",         "action",         "screen", "target",   "framed",
                                         "auto_scroll", "fade_after",     "unused"};

const std::map<std::string, ItemAction> action_names = {{"view", ItemAction::view},
                                                        {"open_menu", ItemAction::open_menu},
                                                        {"back", ItemAction::back},
                                                        {"quit", ItemAction::quit}};

class ManifestReader {
public:
    explicit ManifestReader(const std::filesystem::path& manifest)
        : manifest_(manifest), fields_(manifest), screens_(manifest, fields_, out_) {}

    ManifestBuild read(std::string_view text) {
        ManifestBuild result;
        if (const std::optional<std::size_t> line = line_nested_too_deep(text)) {
            fields_.add_error(fields_.where(*line) + "TOML nesting: the keys, tables and arrays here nest more than " +
                              std::to_string(most_manifest_nesting) + " deep; a manifest needs 4 at most");
            result.errors = fields_.errors();
            return result;
        }
        auto root = std::make_shared<toml::table>();
        try {
            *root = toml::parse(text, manifest_.string());
        } catch (const toml::parse_error& failure) {
            fields_.add_error(fields_.where(failure.source().begin.line) +
                              "TOML syntax: " + std::string(failure.description()));
            result.errors = fields_.errors();
            return result;
        }
        read_header(*root);
        result.locate = [root, manifest = manifest_.string()](const std::string& field) {
            const std::optional<std::size_t> line = line_of(*root, field);
            return manifest + (line ? ":" + std::to_string(*line) : "") + ": " + field + ": ";
        };
        result.errors = fields_.errors();
        result.warnings = fields_.warnings();
        result.errors_left_out = fields_.errors_left_out();
        result.warnings_left_out = fields_.warnings_left_out();
        result.screen_files = screens_.screen_files();
        if (result.errors.empty()) result.presentation = std::move(out_);
        return result;
    }

private:
    void error(const toml::node& node, const std::string& field, const std::string& message) {
        fields_.error(node, field, message);
    }

    void read_header(const toml::table& root) {
        fields_.check_keys(root, header_keys, "");
        auto& header = out_.header;
        fields_.read_byte(root, "bright_background", "", header.bright_background, true);
        fields_.read_byte(root, "menu_wrap", "", header.menu_wrap, true);
        fields_.read_byte(root, "keep_cursor", "", header.keep_cursor, true);
        fields_.read_byte(root, "fade_delay", "", header.fade_delay);
        fields_.read_byte(root, "reveal_delay", "", header.reveal_delay);
        fields_.read_byte(root, "first_byte", "", out_.first_byte);
        if (const toml::node* unused = root.get("header_unused")) {
            const auto bytes = unused->is_string() ? from_hex(unused->as_string()->get()) : std::nullopt;
            if (!bytes || bytes->size() != header.unused.size()) {
                error(*unused, "header_unused", "must be 164 hexadecimal digits");
            } else {
                std::copy(bytes->begin(), bytes->end(), header.unused.begin());
            }
        }
        if (const toml::node* frame = root.get("frame")) read_frame(*frame);
        if (const toml::node* intro = root.get("intro"))
            read_single_item(*intro, "intro", header.intro_item, out_.intro_screen);
        if (const toml::node* exit = root.get("exit"))
            read_single_item(*exit, "exit", header.exit_item, out_.exit_screen);
        if (const toml::node* menus = root.get("menus")) read_menus(*menus);
        check_fixed_screens(screens_.fixed_screens(), out_.records_size(), fields_);
        check_screens_fit(out_, screens_.screen_uses(), fields_);
        check_bright_backgrounds(out_, screens_.bright_background_art(), fields_);
    }

    void read_frame(const toml::node& node) {
        const auto* table = node.as_table();
        if (!table) return error(node, "frame", "must be a table");
        fields_.check_keys(*table, frame_keys, "frame.");
        auto& frame = out_.header.frame;
        if (const auto screen = screens_.read_screen(*table, "screen", "frame.", true)) {
            if (screen->id) out_.frame_screen = *screen->id;
            if (screen->range) frame.frame_screen = *screen->range;
        }
        fields_.read_byte(*table, "first_text_row", "frame.", frame.first_text_row);
        fields_.read_byte(*table, "title_column", "frame.", frame.title_column);
        fields_.read_byte(*table, "title_row", "frame.", frame.title_row);
        fields_.read_byte(*table, "subtitle_column", "frame.", frame.subtitle_column);
        fields_.read_byte(*table, "subtitle_row", "frame.", frame.subtitle_row);
        fields_.read_byte(*table, "bar_column", "frame.", frame.bar_column);
        fields_.read_byte(*table, "bar_row", "frame.", frame.bar_row);
        fields_.read_byte(*table, "bar_length", "frame.", frame.bar_length);
        fields_.read_string(*table, "bar_filled", "frame.", frame.bar_filled);
        fields_.read_string(*table, "bar_empty", "frame.", frame.bar_empty);
    }

    void read_single_item(const toml::node& node, const std::string& name, ItemRecord& item,
                          std::optional<ScreenId>& screen) {
        const auto* table = node.as_table();
        if (!table) return error(node, name, "must be a table");
        read_item(*table, name + ".", item, screen, std::nullopt);
    }

    // Items of menus take part in menu references; the intro and exit items do not.
    void read_item(const toml::table& table, const std::string& prefix, ItemRecord& item,
                   std::optional<ScreenId>& screen, std::optional<std::pair<std::size_t, std::size_t>> place) {
        fields_.check_keys(table, item_keys, prefix);
        fields_.read_string(table, "label", prefix, item.normal_label);
        item.selected_label = item.normal_label;
        fields_.read_string(table, "selected_label", prefix, item.selected_label);
        fields_.read_string(table, "title", prefix, item.title);
        fields_.read_string(table, "subtitle", prefix, item.subtitle);
        const bool column_stored = fields_.read_position(table, "column", prefix, item.column);
        const bool row_stored = fields_.read_position(table, "row", prefix, item.row);
        if (place) check_label_position(table, prefix, item, column_stored, row_stored, fields_);
        fields_.read_byte(table, "framed", prefix, item.framed, true);
        fields_.read_byte(table, "auto_scroll", prefix, item.auto_scroll, true);
        fields_.read_byte(table, "fade_after", prefix, item.fade_after, true);
        fields_.read_byte(table, "unused", prefix, item.unused);
        if (const toml::node* action = table.get("action")) {
            if (const auto* name = action->as_string()) {
                const auto found = action_names.find(name->get());
                if (found == action_names.end()) {
                    error(*action, prefix + "action", "\"" + name->get() + "\" is none of view, open_menu, back, quit");
                } else {
                    item.action = found->second;
                }
            } else if (const auto value = fields_.byte_value(table, "action", prefix + "action", false)) {
                item.action = static_cast<ItemAction>(*value);
            }
        }
        const auto given = screens_.read_screen(table, "screen", prefix, false);
        const toml::node* target = table.get("target");
        if (item.action == ItemAction::open_menu && place) {
            if (given && given->id) error(*table.get("screen"), prefix + "screen", "an open_menu item shows no screen");
            if (target && given) error(*target, prefix + "target", "give the target or the stored range, not both");
            if (!target && !given) error(table, prefix + "target", "an open_menu item needs the menu it opens");
            if (target) references_.push_back({target, prefix + "target", place->first, place->second});
        } else if (target) {
            error(*target, prefix + "target", "only an open_menu item has a target");
        }
        if (given) {
            if (given->id) screen = given->id;
            if (given->range) item.screen = *given->range;
        }
    }

    void read_menus(const toml::node& node) {
        const auto* menus = node.as_array();
        if (!menus || !menus->is_array_of_tables())
            return error(node, "menus", "must be an array of tables ([[menus]])");
        if (menus->size() > most_menus) {
            return error(node, "menus", std::to_string(menus->size()) + " menus; a presentation holds at most 255");
        }
        // Names first, so that references may point forward.
        const std::map<std::string, std::size_t> menu_numbers = menu_names(*menus, fields_);
        for (std::size_t m = 0; m < menus->size(); ++m) read_menu(*(*menus)[m].as_table(), m);
        for (const MenuReference& reference : references_) settle(reference, menu_numbers, out_, fields_);
    }

    void read_menu(const toml::table& table, std::size_t index) {
        const std::string prefix = "menus[" + std::to_string(index + 1) + "].";
        fields_.check_keys(table, menu_keys, prefix);
        MenuSpec menu;
        menu.record.menu_number = static_cast<std::uint8_t>(index + 1);
        fields_.read_byte(table, "number", prefix, menu.record.menu_number);
        menu.record.parent_menu = menu.record.menu_number;
        fields_.read_byte(table, "fade_on_enter", prefix, menu.record.fade_on_enter, true);
        if (const toml::node* parent = table.get("parent"))
            references_.push_back({parent, prefix + "parent", index, {}});
        if (const auto screen = screens_.read_screen(table, "background", prefix, true)) {
            if (screen->id) menu.background = *screen->id;
            if (screen->range) menu.record.background = *screen->range;
        }
        if (const toml::node* slots = table.get("slots")) {
            const auto bytes = slots->is_string() ? from_hex(slots->as_string()->get()) : std::nullopt;
            if (!bytes || bytes->size() != player::MenuRecord::item_slots * 4) {
                error(*slots, prefix + "slots", "must be 2040 hexadecimal digits");
            } else {
                menu.stored_slots.emplace();
                std::copy(bytes->begin(), bytes->end(), menu.stored_slots->begin());
            }
        }
        if (const toml::node* items = table.get("items")) {
            const auto* array = items->as_array();
            if (!array || !array->is_array_of_tables()) {
                error(*items, prefix + "items", "must be an array of tables ([[menus.items]])");
            } else if (array->size() > most_items) {
                error(*items, prefix + "items", std::to_string(array->size()) + " items; a menu holds at most 255");
            } else {
                for (std::size_t k = 0; k < array->size(); ++k) {
                    ItemSpec item;
                    read_item(*(*array)[k].as_table(), prefix + "items[" + std::to_string(k + 1) + "].", item.record,
                              item.screen, std::pair{index, k});
                    menu.items.push_back(std::move(item));
                }
            }
        }
        out_.menus.push_back(std::move(menu));
    }

    std::filesystem::path manifest_;
    ManifestFields fields_;
    PresentationBuilder out_;
    ManifestScreens screens_;
    std::vector<MenuReference> references_;
};

}  // namespace

ManifestBuild read_manifest_text(std::string_view text, const std::filesystem::path& manifest) {
    return ManifestReader(manifest).read(text);
}

ManifestBuild read_manifest(const std::filesystem::path& manifest) {
    const posix::Result<std::vector<std::uint8_t>> contents =
        posix::read_file(manifest, {.limit = manifest_limit, .regular_only = true, .named = "the manifest"});
    if (!contents) {
        ManifestBuild result;
        result.errors.push_back(manifest.string() + ": " + contents.problem());
        return result;
    }
    return read_manifest_text(std::string(contents.value().begin(), contents.value().end()), manifest);
}

}  // namespace authoring
