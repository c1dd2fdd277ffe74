/*
 * Reads single values out of TOML tables and reports a bad one at its line. Byte fields end in
 * byte_value, which alone decides the range 0..255, whether they come plain, stored or as a
 * label's position. An absent key gives nullopt or false in silence, whereas a bad value also
 * leaves an error behind and the target unchanged.
 */
#include "authoring/manifest_fields.h"

namespace authoring {

// An empty string gives an empty vector, not nullopt, so callers that need a certain length must
// check it.
std::optional<std::vector<std::uint8_t>> from_hex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            // Setting this bit turns A..F into a..f, so both cases are read alike: "4F" and "4f"
            // both give 4 * 16 + 15 = 79.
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

// Follows the path one part at a time and remembers the line of the deepest node reached. If the
// second menu has no items, "menus[2].items[1].column" gives the line of that menu.
std::optional<std::size_t> line_of(const toml::table& root, std::string_view field) {
    const toml::node* node = &root;
    std::optional<std::size_t> line;
    while (!field.empty()) {
        const std::size_t dot = field.find('.');
        const std::string_view part = field.substr(0, dot);
        // The last part has no dot and must empty the field to end the loop; npos + 1 would wrap
        // to 0 and start the path again.
        field = dot == std::string_view::npos ? std::string_view() : field.substr(dot + 1);
        const std::size_t bracket = part.find('[');
        const auto* table = node->as_table();
        const toml::node* child = table ? table->get(part.substr(0, bracket)) : nullptr;
        if (!child) break;
        if (bracket != std::string_view::npos) {
            const auto* array = child->as_array();
            std::size_t index = 0;
            // Takes the digits between the brackets: in "menus[12]" the bracket is at 5 and the
            // size is 9, which leaves 2.
            for (const char digit : part.substr(bracket + 1, part.size() - bracket - 2)) {
                index = index * 10 + static_cast<std::size_t>(digit - '0');
            }
            // An index outside the array falls back to the line of the array itself.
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

// Looks at this table's own keys only; nested tables need their own call. The line is taken from
// the key, not from its value.
void ManifestFields::check_keys(const toml::table& table, const std::set<std::string>& known,
                                const std::string& prefix) {
    for (auto&& [key, node] : table) {
        if (known.count(std::string(key.str())) == 0) {
            add_error(where(key.source().begin.line) + prefix + std::string(key.str()) + ": unknown key");
        }
    }
}

std::optional<std::uint8_t> ManifestFields::byte_value(const toml::table& table, const char* key,
                                                       const std::string& field, bool flag) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return std::nullopt;
    if (flag && node->is_boolean()) return static_cast<std::uint8_t>(node->as_boolean()->get() ? 1 : 0);
    if (const auto* integer = node->as_integer()) {
        // The range is tested before narrowing, as 256 would otherwise become 0.
        if (integer->get() >= 0 && integer->get() <= 255) return static_cast<std::uint8_t>(integer->get());
        error(*node, field, "must lie in 0..255, not " + std::to_string(integer->get()));
        return std::nullopt;
    }
    error(*node, field, flag ? "must be true, false or a number 0..255" : "must be a number 0..255");
    return std::nullopt;
}

std::optional<std::uint8_t> ManifestFields::stored_byte(const toml::node& node, const std::string& field,
                                                        const std::string& what) {
    const auto* table = node.as_table();
    // Requiring exactly one key also refuses any unknown key beside stored.
    if (table == nullptr || table->size() != 1 || table->get("stored") == nullptr) {
        error(node, field, "a stored " + what + " is { stored = N } alone");
        return std::nullopt;
    }
    return byte_value(*table, "stored", field + ".stored", false);
}

// The result tells which form was used, not whether it was read: a stored value out of range still
// gives true, with an error reported.
bool ManifestFields::read_position(const toml::table& table, const char* key, const std::string& prefix,
                                   std::uint8_t& into) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return false;
    if (!node->is_table()) {
        read_byte(table, key, prefix, into);
        return false;
    }
    if (const auto value = stored_byte(*node, prefix + key, "position")) into = *value;
    return true;
}

}  // namespace authoring
