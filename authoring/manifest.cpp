#include "authoring/manifest.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <toml++/toml.h>

#include "authoring/art_formats.h"
#include "authoring/label_position.h"
#include "authoring/record_encoder.h"
#include "authoring/text_import.h"
#include "console/ascii.h"
#include "console/screen_geometry.h"
#include "posix/read_file.h"

namespace authoring {

namespace {

using player::ItemAction;
using player::ItemRecord;

constexpr std::size_t most_menus = 255;
constexpr std::size_t most_items = 255;

// The most bytes read from a file the manifest names.
constexpr std::size_t most_art_bytes = std::size_t{16} << 20;
constexpr std::size_t most_screen_bytes = console::max_screen_lines * console::line_bytes + console::line_bytes - 1;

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
const std::set<std::string> screen_keys = {"file",        "text",   "format", "attribute",
                                           "ice_colours", "offset", "start",  "end"};

const std::map<std::string, ItemAction> action_names = {{"view", ItemAction::view},
                                                        {"open_menu", ItemAction::open_menu},
                                                        {"back", ItemAction::back},
                                                        {"quit", ItemAction::quit}};

std::optional<std::vector<std::uint8_t>> from_hex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            c = static_cast<char>(c | 0x20);
            return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        };
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

// A reference to a menu by name or number, settled once every menu is known.
struct MenuReference {
    const toml::node* node;
    std::string field;
    std::size_t menu;                 // index of the menu it belongs to
    std::optional<std::size_t> item;  // index of the item, for targets
};

// The line of a field ("menus[2].items[1].column") in the manifest, or of the nearest table
// that holds it; nullopt when the manifest has none of it.
std::optional<std::size_t> line_of(const toml::table& root, std::string_view field) {
    const toml::node* node = &root;
    std::optional<std::size_t> line;
    while (!field.empty()) {
        const std::size_t dot = field.find('.');
        const std::string_view part = field.substr(0, dot);
        field = dot == std::string_view::npos ? std::string_view() : field.substr(dot + 1);
        const std::size_t bracket = part.find('[');
        const auto* table = node->as_table();
        const toml::node* child = table ? table->get(part.substr(0, bracket)) : nullptr;
        if (!child) break;
        if (bracket != std::string_view::npos) {
            const auto* array = child->as_array();
            std::size_t index = 0;
            for (const char digit : part.substr(bracket + 1, part.size() - bracket - 2)) {
                index = index * 10 + static_cast<std::size_t>(digit - '0');
            }
            if (!array || index < 1 || index > array->size()) {
                line = child->source().begin.line;
                break;
            }
            child = array->get(index - 1);
        }
        node = child;
        line = child->source().begin.line;
    }
    return line;
}

class ManifestReader {
public:
    explicit ManifestReader(const std::filesystem::path& manifest)
        : manifest_(manifest), base_(manifest.has_parent_path() ? manifest.parent_path() : ".") {}

    ManifestBuild read(std::string_view text) {
        ManifestBuild result;
        auto root = std::make_shared<toml::table>();
        try {
            *root = toml::parse(text, manifest_.string());
        } catch (const toml::parse_error& failure) {
            errors_.push_back(where(failure.source().begin.line) +
                              "TOML syntax: " + std::string(failure.description()));
            result.errors = errors_;
            return result;
        }
        read_header(*root);
        result.locate = [root, manifest = manifest_.string()](const std::string& field) {
            const std::optional<std::size_t> line = line_of(*root, field);
            return manifest + (line ? ":" + std::to_string(*line) : "") + ": " + field + ": ";
        };
        result.errors = errors_;
        result.warnings = warnings_;
        result.screen_files = screen_files_;
        if (errors_.empty()) result.presentation = std::move(out_);
        return result;
    }

private:
    std::string where(std::size_t line) const { return manifest_.string() + ":" + std::to_string(line) + ": "; }
    void error(const toml::node& node, const std::string& field, const std::string& message) {
        errors_.push_back(where(node.source().begin.line) + field + ": " + message);
    }
    void warning(const toml::node& node, const std::string& field, const std::string& message) {
        warnings_.push_back(where(node.source().begin.line) + field + ": " + message);
    }

    void check_keys(const toml::table& table, const std::set<std::string>& known, const std::string& prefix) {
        for (auto&& [key, node] : table) {
            if (known.count(std::string(key.str())) == 0) {
                errors_.push_back(where(key.source().begin.line) + prefix + std::string(key.str()) + ": unknown key");
            }
        }
    }

    // A byte: an integer 0..255; flags may also be true or false.
    std::optional<std::uint8_t> byte_value(const toml::table& table, const char* key, const std::string& field,
                                           bool flag) {
        const toml::node* node = table.get(key);
        if (node == nullptr) return std::nullopt;
        if (flag && node->is_boolean()) return static_cast<std::uint8_t>(node->as_boolean()->get() ? 1 : 0);
        if (const auto* integer = node->as_integer()) {
            if (integer->get() >= 0 && integer->get() <= 255) return static_cast<std::uint8_t>(integer->get());
            error(*node, field, "must lie in 0..255, not " + std::to_string(integer->get()));
            return std::nullopt;
        }
        error(*node, field, flag ? "must be true, false or a number 0..255" : "must be a number 0..255");
        return std::nullopt;
    }
    void read_byte(const toml::table& table, const char* key, const std::string& prefix, std::uint8_t& into,
                   bool flag = false) {
        if (const auto value = byte_value(table, key, prefix + key, flag)) into = *value;
    }

    // { stored = N } alone: a byte as a file holds it, for a value the plain form refuses.
    std::optional<std::uint8_t> stored_byte(const toml::node& node, const std::string& field, const std::string& what) {
        const auto* table = node.as_table();
        if (table == nullptr || table->size() != 1 || table->get("stored") == nullptr) {
            error(node, field, "a stored " + what + " is { stored = N } alone");
            return std::nullopt;
        }
        return byte_value(*table, "stored", field + ".stored", false);
    }

    // A label's column or row: a number, or a stored one; true for the stored form.
    bool read_position(const toml::table& table, const char* key, const std::string& prefix, std::uint8_t& into) {
        const toml::node* node = table.get(key);
        if (node == nullptr) return false;
        if (!node->is_table()) {
            read_byte(table, key, prefix, into);
            return false;
        }
        if (const auto value = stored_byte(*node, prefix + key, "position")) into = *value;
        return true;
    }

    // A label that starts off the page is a mistake, unless it is stored so, as a file may hold
    // it; then it is worth a warning. A position given in part is checked whole; an item given
    // none keeps the builder's.
    void check_label_position(const toml::table& table, const std::string& prefix, const ItemRecord& item,
                              bool column_stored, bool row_stored) {
        const auto problem = off_page_label(item.column, item.row);
        if (!problem || (!table.get("column") && !table.get("row"))) return;
        const bool column_off = item.column < 1 || item.column > console::screen_columns;
        const std::string key = column_off ? "column" : "row";
        const toml::node* node = table.get(key) ? table.get(key) : table.get(column_off ? "row" : "column");
        // The built file's check tells of a stored one, as inspect would.
        if (column_off ? column_stored : row_stored) return;
        error(*node, prefix + key, *problem);
    }

    // A string field: text converted to code page 437, at most its capacity, or { raw = "hex" }
    // holding the stored length byte and every character byte.
    template <std::size_t Capacity>
    void read_string(const toml::table& table, const char* key, const std::string& prefix,
                     player::BoundedString<Capacity>& into) {
        const toml::node* node = table.get(key);
        if (node == nullptr) return;
        const std::string field = prefix + key;
        if (const auto* text = node->as_string()) {
            std::string problem;
            const auto bytes = utf8_to_cp437(text->get(), problem);
            if (!bytes) return error(*node, field, problem);
            if (bytes->size() > Capacity) {
                return error(*node, field,
                             "is " + std::to_string(bytes->size()) + " characters long; it holds at most " +
                                 std::to_string(Capacity));
            }
            into = bounded<Capacity>(*bytes);
            return;
        }
        if (const auto* raw_table = node->as_table()) {
            const toml::node* raw = raw_table->get("raw");
            const auto bytes = raw && raw->is_string() ? from_hex(raw->as_string()->get()) : std::nullopt;
            if (raw_table->size() != 1 || !bytes || bytes->size() != Capacity + 1) {
                return error(*node, field,
                             "a stored string is { raw = \"...\" } with " + std::to_string(2 * (Capacity + 1)) +
                                 " hexadecimal digits");
            }
            into.length = (*bytes)[0];
            std::copy(bytes->begin() + 1, bytes->end(), into.characters.begin());
            return;
        }
        error(*node, field, "must be a string");
    }

    // How a screen's file or text is to be read, and where it goes.
    struct ScreenOptions {
        std::optional<std::string> format;
        std::optional<std::uint8_t> attribute;
        std::optional<bool> ice_colours;
        std::optional<std::uint32_t> offset;
    };

    // A screen file is read only when it is a regular file no larger than its kind may be: a
    // screen of raw lines holds what the viewer can scroll, or in an unpacked file what fits
    // after its offset; art and text the most they are ever likely to need. Its kind is the
    // format named for it, else its extension's.
    std::optional<ScreenImage> load_screen_file(const toml::node& node, const std::string& field,
                                                const std::string& file, const ScreenOptions& options) {
        const std::filesystem::path path = base_ / file;
        screen_files_.push_back(path);
        std::string extension = console::ascii_lower(path.extension().string());
        if (!extension.empty()) extension.erase(0, 1);
        const std::string kind = options.format.value_or(extension);
        const bool text = kind == "txt";
        const std::optional<ArtFormat> format = art_format_named(kind);
        if (!text && !format) {
            error(node, field,
                  "\"" + file + "\" is no screen file: use .txt or an art format's extension (" + art_format_names() +
                      "), or name its format (format = \"ans\")");
            return std::nullopt;
        }
        const bool raw = format == ArtFormat::bin;
        std::uint64_t most = most_art_bytes;
        std::string what = "an art or text screen file";
        std::string why = std::to_string(most_art_bytes >> 20) + " MiB, more than art or text is ever likely to need";
        if (raw && options.offset) {
            most = max_file_size - *options.offset;
            what = "a screen at offset " + std::to_string(*options.offset);
            why = "all that fits in a presentation file after it";
        } else if (raw) {
            most = most_screen_bytes;
            what = "a screen";
            why = std::to_string(console::max_screen_lines) + " lines and a part of one";
        }
        const posix::Result<std::vector<std::uint8_t>> contents =
            posix::read_file(path, {.limit = posix::SizeLimit{most, what, why},
                                    .regular_only = true,
                                    .named = "the screen file " + path.string()});
        if (!contents) {
            error(node, field, contents.problem());
            return std::nullopt;
        }
        const std::vector<std::uint8_t>& bytes = contents.value();
        if (options.attribute && !text) error(node, field, "attribute is for .txt screens and inline text");
        if (options.ice_colours && !(format && takes_ice_colours(*format)))
            error(node, field, "ice_colours is for ANSI-like art: ans, pcb, avt and tnd screens");
        const std::filesystem::path shown = manifest_.parent_path() / file;
        if (text) {
            return text_screen_of(node, field, std::string(bytes.begin(), bytes.end()),
                                  options.attribute.value_or(0x07), shown.string());
        }
        // A screen placed at its offset is an unpacked file's, its bytes as the file held them.
        if (raw && options.offset) return bytes;
        ArtImport imported = import_art(*format, bytes, options.ice_colours);
        if (imported.error) {
            error(node, field,
                  file + " cannot be read as " + std::string(art_format_name(*format)) + ": " + *imported.error);
            return std::nullopt;
        }
        for (const std::string& note : imported.warnings) warning(node, field, file + ": " + note);
        return std::move(imported.image);
    }

    // A text screen, from a file (`shown`, where notes name their line and column) or inline.
    std::optional<ScreenImage> text_screen_of(const toml::node& node, const std::string& field, std::string_view text,
                                              std::uint8_t attribute, const std::string& shown = {}) {
        TextImport imported = import_text(text, attribute);
        const auto report = [&](const TextNotes& notes, const char* one_more,
                                const char* more) -> std::optional<std::string> {
            if (notes.count == 0) return std::nullopt;
            const TextNote& note = notes.first.front();
            const std::string others = notes.count == 2  ? std::string("; 1 more ") + one_more
                                       : notes.count > 2 ? "; " + std::to_string(notes.count - 1) + " more " + more
                                                         : std::string();
            if (shown.empty()) return note.located() + others;
            return shown + ":" + std::to_string(note.line) +
                   (note.column > 0 ? ":" + std::to_string(note.column) : "") + ": " + note.text + others;
        };
        const auto problem = report(imported.problems, "character in the text cannot be stored",
                                    "characters in the text cannot be stored");
        const auto cut = report(imported.cut_lines, "line of the text is cut", "lines of the text are cut");
        // A file's notes name the file's own line and column: that is where the mistake is.
        if (problem) shown.empty() ? error(node, field, *problem) : errors_.push_back(*problem);
        if (cut) shown.empty() ? warning(node, field, *cut) : warnings_.push_back(*cut);
        if (problem) return std::nullopt;
        return std::move(imported.image);
    }

    // A screen: a file name, or a table with file or text (and attribute, ice_colours,
    // offset), or the stored range itself as { start, end }, alone or with the file and offset
    // of the bytes it reads, which are placed there.
    struct Screen {
        std::optional<ScreenId> id;
        std::optional<player::ScreenRange> range;
    };
    std::optional<Screen> read_screen(const toml::table& table, const char* key, const std::string& prefix,
                                      bool one_page) {
        const toml::node* node = table.get(key);
        if (node == nullptr) return std::nullopt;
        const std::string field = prefix + key;
        std::string file;
        std::optional<std::string> text;
        ScreenOptions options;
        std::optional<player::ScreenRange> stored;
        if (const auto* name = node->as_string()) {
            file = name->get();
        } else if (const auto* screen_table = node->as_table()) {
            check_keys(*screen_table, screen_keys, field + ".");
            const toml::node* start = screen_table->get("start");
            const toml::node* end = screen_table->get("end");
            if (start || end) {
                const bool with_bytes = screen_table->get("file") && screen_table->get("offset");
                if (!start || !end || screen_table->size() != (with_bytes ? 4U : 2U) || !start->is_integer() ||
                    !end->is_integer()) {
                    error(*node, field,
                          "a stored range is { start = N, end = M }, alone or with the file and offset of its bytes");
                    return std::nullopt;
                }
                const auto number = [](const toml::node* n) { return n->as_integer()->get(); };
                if (number(start) < INT32_MIN || number(start) > INT32_MAX || number(end) < INT32_MIN ||
                    number(end) > INT32_MAX) {
                    error(*node, field, "start and end are 32-bit offsets");
                    return std::nullopt;
                }
                stored = player::ScreenRange{static_cast<std::int32_t>(number(start)),
                                             static_cast<std::int32_t>(number(end))};
                if (!with_bytes) return Screen{std::nullopt, stored};
            }
            if (const toml::node* f = screen_table->get("file")) file = f->is_string() ? f->as_string()->get() : "";
            if (const toml::node* t = screen_table->get("text")) {
                if (t->is_string()) text = t->as_string()->get();
            }
            if ((file.empty() == !text.has_value())) {
                error(*node, field, "give the screen as a file or as text, one of the two");
                return std::nullopt;
            }
            options.attribute = byte_value(*screen_table, "attribute", field + ".attribute", false);
            if (const toml::node* format = screen_table->get("format")) {
                const std::string name = format->is_string() ? format->as_string()->get() : "";
                if (console::ascii_lower(name) != "txt" && !art_format_named(name)) {
                    error(*format, field + ".format", "must be one of txt, " + art_format_names());
                } else if (text) {
                    error(*format, field + ".format", "is for screen files; inline text is text");
                } else {
                    options.format = console::ascii_lower(name);
                }
            }
            if (const toml::node* ice = screen_table->get("ice_colours")) {
                if (ice->is_boolean()) {
                    options.ice_colours = ice->as_boolean()->get();
                } else {
                    error(*ice, field + ".ice_colours", "must be true or false");
                }
            }
            if (const toml::node* at = screen_table->get("offset")) {
                const auto* integer = at->as_integer();
                if (!integer || integer->get() < 0 || integer->get() > INT32_MAX) {
                    error(*at, field + ".offset", "must be a file offset 0..2147483647");
                } else {
                    options.offset = static_cast<std::uint32_t>(integer->get());
                }
            }
        } else {
            error(*node, field, "must be a file name or a table");
            return std::nullopt;
        }

        const std::optional<ScreenId> id = screen_of(*node, field, file, text, options);
        if (!id) return std::nullopt;
        if (stored) return Screen{std::nullopt, stored};
        // Only an unpacked file, whose screens keep their places, holds a longer page; the built
        // file's check tells of one, and of screens longer than the viewer scrolls, as inspect would.
        const std::size_t size = out_.screen(*id).size();
        if (one_page && size > console::text_page_bytes && !options.offset) {
            error(*node, field,
                  "is " + std::to_string(size / console::line_bytes) + " lines (" + std::to_string(size) +
                      " bytes) long; it covers one page at most (" + std::to_string(console::screen_rows) + " lines, " +
                      std::to_string(console::text_page_bytes) + " bytes)");
            return std::nullopt;
        }
        return Screen{id, std::nullopt};
    }

    // The screen a file or text makes, read once however often it is named.
    std::optional<ScreenId> screen_of(const toml::node& node, const std::string& field, const std::string& file,
                                      const std::optional<std::string>& text, const ScreenOptions& options) {
        const auto& [format, attribute, ice_colours, offset] = options;
        std::ostringstream key_text;
        key_text << (text ? "text:" + *text : "file:" + file) << '|' << format.value_or("") << '|'
                 << (attribute ? int{*attribute} : -1) << '|' << (ice_colours ? int{*ice_colours} : -1) << '|'
                 << (offset ? std::to_string(*offset) : "");
        const auto known = screens_by_key_.find(key_text.str());
        if (known != screens_by_key_.end()) return known->second;

        const auto image = text ? text_screen_of(node, field, *text, attribute.value_or(0x07))
                                : load_screen_file(node, field, file, options);
        if (!image) return std::nullopt;
        if (offset) fixed_screens_.push_back({*offset, *offset + image->size(), &node, field});
        const ScreenId id = out_.add_screen(*image, offset);
        screen_uses_.push_back({&node, offset ? field + ".offset" : field});
        screens_by_key_.emplace(key_text.str(), id);
        return id;
    }

    void read_header(const toml::table& root) {
        check_keys(root, header_keys, "");
        auto& header = out_.header;
        read_byte(root, "bright_background", "", header.bright_background, true);
        read_byte(root, "menu_wrap", "", header.menu_wrap, true);
        read_byte(root, "keep_cursor", "", header.keep_cursor, true);
        read_byte(root, "fade_delay", "", header.fade_delay);
        read_byte(root, "reveal_delay", "", header.reveal_delay);
        read_byte(root, "first_byte", "", out_.first_byte);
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
        check_fixed_screens();
        check_screens_fit();
    }

    void read_frame(const toml::node& node) {
        const auto* table = node.as_table();
        if (!table) return error(node, "frame", "must be a table");
        check_keys(*table, frame_keys, "frame.");
        auto& frame = out_.header.frame;
        if (const auto screen = read_screen(*table, "screen", "frame.", true)) {
            if (screen->id) out_.frame_screen = *screen->id;
            if (screen->range) frame.frame_screen = *screen->range;
        }
        read_byte(*table, "first_text_row", "frame.", frame.first_text_row);
        read_byte(*table, "title_column", "frame.", frame.title_column);
        read_byte(*table, "title_row", "frame.", frame.title_row);
        read_byte(*table, "subtitle_column", "frame.", frame.subtitle_column);
        read_byte(*table, "subtitle_row", "frame.", frame.subtitle_row);
        read_byte(*table, "bar_column", "frame.", frame.bar_column);
        read_byte(*table, "bar_row", "frame.", frame.bar_row);
        read_byte(*table, "bar_length", "frame.", frame.bar_length);
        read_string(*table, "bar_filled", "frame.", frame.bar_filled);
        read_string(*table, "bar_empty", "frame.", frame.bar_empty);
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
        check_keys(table, item_keys, prefix);
        read_string(table, "label", prefix, item.normal_label);
        item.selected_label = item.normal_label;
        read_string(table, "selected_label", prefix, item.selected_label);
        read_string(table, "title", prefix, item.title);
        read_string(table, "subtitle", prefix, item.subtitle);
        const bool column_stored = read_position(table, "column", prefix, item.column);
        const bool row_stored = read_position(table, "row", prefix, item.row);
        if (place) check_label_position(table, prefix, item, column_stored, row_stored);
        read_byte(table, "framed", prefix, item.framed, true);
        read_byte(table, "auto_scroll", prefix, item.auto_scroll, true);
        read_byte(table, "fade_after", prefix, item.fade_after, true);
        read_byte(table, "unused", prefix, item.unused);
        if (const toml::node* action = table.get("action")) {
            if (const auto* name = action->as_string()) {
                const auto found = action_names.find(name->get());
                if (found == action_names.end()) {
                    error(*action, prefix + "action", "\"" + name->get() + "\" is none of view, open_menu, back, quit");
                } else {
                    item.action = found->second;
                }
            } else if (const auto value = byte_value(table, "action", prefix + "action", false)) {
                item.action = static_cast<ItemAction>(*value);
            }
        }
        const auto given = read_screen(table, "screen", prefix, false);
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
        for (std::size_t m = 0; m < menus->size(); ++m) {
            const toml::table& menu = *(*menus)[m].as_table();
            if (const toml::node* name = menu.get("name")) {
                const std::string field = "menus[" + std::to_string(m + 1) + "].name";
                if (!name->is_string()) {
                    error(*name, field, "must be a string");
                } else if (!menu_numbers_.emplace(name->as_string()->get(), m + 1).second) {
                    error(*name, field, "\"" + name->as_string()->get() + "\" names two menus");
                }
            }
        }
        for (std::size_t m = 0; m < menus->size(); ++m) read_menu(*(*menus)[m].as_table(), m);
        for (const MenuReference& reference : references_) settle(reference);
    }

    void read_menu(const toml::table& table, std::size_t index) {
        const std::string prefix = "menus[" + std::to_string(index + 1) + "].";
        check_keys(table, menu_keys, prefix);
        MenuSpec menu;
        menu.record.menu_number = static_cast<std::uint8_t>(index + 1);
        read_byte(table, "number", prefix, menu.record.menu_number);
        menu.record.parent_menu = menu.record.menu_number;
        read_byte(table, "fade_on_enter", prefix, menu.record.fade_on_enter, true);
        if (const toml::node* parent = table.get("parent"))
            references_.push_back({parent, prefix + "parent", index, {}});
        if (const auto screen = read_screen(table, "background", prefix, true)) {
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

    // A menu by name, or by its number in the manifest (1 = the first menu); a parent may also be
    // { stored = N }, the number as a file holds it, whether or not it names a menu.
    void settle(const MenuReference& reference) {
        std::optional<std::size_t> number;
        const auto* stored = reference.node->as_table();
        if (stored && !reference.item) {
            const auto parent = stored_byte(*reference.node, reference.field, "parent");
            if (parent) out_.menus.at(reference.menu).record.parent_menu = *parent;
            return;
        }
        if (const auto* name = reference.node->as_string()) {
            const auto found = menu_numbers_.find(name->get());
            if (found == menu_numbers_.end()) {
                return error(*reference.node, reference.field, "\"" + name->get() + "\" names no menu");
            }
            number = found->second;
        } else if (const auto* integer = reference.node->as_integer()) {
            if (integer->get() < 1 || static_cast<std::size_t>(integer->get()) > out_.menus.size()) {
                return error(
                    *reference.node, reference.field,
                    std::to_string(integer->get()) + " names no menu: there are " + std::to_string(out_.menus.size()));
            }
            number = static_cast<std::size_t>(integer->get());
        } else {
            return error(*reference.node, reference.field, "must be a menu's name or number");
        }
        MenuSpec& menu = out_.menus.at(reference.menu);
        if (reference.item) {
            menu.items.at(*reference.item).record.screen = {static_cast<std::int32_t>(*number), 0};
        } else {
            menu.record.parent_menu = static_cast<std::uint8_t>(*number);
        }
    }

    void check_fixed_screens() {
        std::sort(fixed_screens_.begin(), fixed_screens_.end(),
                  [](const FixedScreen& a, const FixedScreen& b) { return a.start < b.start; });
        const std::size_t records_end = out_.records_size();
        for (std::size_t i = 0; i < fixed_screens_.size(); ++i) {
            const FixedScreen& screen = fixed_screens_[i];
            if (screen.start < records_end) {
                error(*screen.node, screen.field + ".offset",
                      "lies inside the records, which end at byte " + std::to_string(records_end));
            } else if (i > 0 && screen.start < fixed_screens_[i - 1].end) {
                error(*screen.node, screen.field + ".offset", "overlaps the screen placed before it");
            }
        }
    }

    // A range holds 32-bit offsets: a screen placed, or laid out after the others, so that it
    // ends past the largest of them cannot be referred to.
    void check_screens_fit() {
        const std::vector<ScreenPlace> places = out_.screen_places();
        for (std::size_t id = 0; id < places.size(); ++id) {
            if (places[id].fits()) continue;
            const ScreenUse& use = screen_uses_.at(id);
            error(*use.node, use.field,
                  "the screen would take bytes " + std::to_string(places[id].start) + ".." +
                      std::to_string(places[id].end - 1) + ", and its range would end at " +
                      std::to_string(places[id].end) + ", past " + std::to_string(max_file_size) +
                      ", the largest offset a presentation file can hold");
        }
    }

    struct ScreenUse {
        const toml::node* node;  // where the screen is first named
        std::string field;       // its offset, when it is placed
    };

    struct FixedScreen {
        std::size_t start;
        std::size_t end;
        const toml::node* node;
        std::string field;
    };

    std::filesystem::path manifest_;
    std::filesystem::path base_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
    std::vector<std::filesystem::path> screen_files_;
    PresentationBuilder out_;
    std::map<std::string, ScreenId> screens_by_key_;
    std::map<std::string, std::size_t> menu_numbers_;
    std::vector<MenuReference> references_;
    std::vector<FixedScreen> fixed_screens_;
    std::vector<ScreenUse> screen_uses_;  // by ScreenId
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
