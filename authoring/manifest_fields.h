#pragma once

// Typed access to a manifest's TOML fields: a byte, a flag, a label's position, a string in
// code page 437, each read from its table or told as a mistake at its line ("FILE:LINE: FIELD:
// what is wrong"). The readers keep every error and warning of the manifest in the order they
// were found, whichever part of the reading found them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <toml++/toml.h>

#include "authoring/manifest.h"
#include "authoring/record_encoder.h"
#include "authoring/text_import.h"
#include "player/records.h"

namespace authoring {

// The bytes that pairs of hexadecimal digits spell; nullopt for anything else.
std::optional<std::vector<std::uint8_t>> from_hex(std::string_view hex);

// The line of a field ("menus[2].items[1].column") in the manifest, or of the nearest table
// that holds it; nullopt when the manifest has none of it.
std::optional<std::size_t> line_of(const toml::table& root, std::string_view field);

class ManifestFields {
public:
    explicit ManifestFields(const std::filesystem::path& manifest) : manifest_(manifest) {}

    // "FILE:LINE: "
    std::string where(std::size_t line) const { return manifest_.string() + ":" + std::to_string(line) + ": "; }
    void error(const toml::node& node, const std::string& field, const std::string& message) {
        add_error(where(node.source().begin.line) + field + ": " + message);
    }
    void warning(const toml::node& node, const std::string& field, const std::string& message) {
        add_warning(where(node.source().begin.line) + field + ": " + message);
    }
    // A mistake whose message names its place itself.
    void add_error(std::string message) { keep(errors_, errors_left_out_, std::move(message)); }
    void add_warning(std::string message) { keep(warnings_, warnings_left_out_, std::move(message)); }

    // The first most_listed_messages of each, in order, and how many more there were.
    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<std::string>& warnings() const { return warnings_; }
    std::size_t errors_left_out() const { return errors_left_out_; }
    std::size_t warnings_left_out() const { return warnings_left_out_; }

    void check_keys(const toml::table& table, const std::set<std::string>& known, const std::string& prefix);

    // A byte: an integer 0..255; flags may also be true or false.
    std::optional<std::uint8_t> byte_value(const toml::table& table, const char* key, const std::string& field,
                                           bool flag);
    void read_byte(const toml::table& table, const char* key, const std::string& prefix, std::uint8_t& into,
                   bool flag = false) {
        if (const auto value = byte_value(table, key, prefix + key, flag)) into = *value;
    }

    // { stored = N } alone: a byte as a file holds it, for a value the plain form refuses.
    std::optional<std::uint8_t> stored_byte(const toml::node& node, const std::string& field, const std::string& what);

    // A label's column or row: a number, or a stored one; true for the stored form.
    bool read_position(const toml::table& table, const char* key, const std::string& prefix, std::uint8_t& into);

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

private:
    static void keep(std::vector<std::string>& messages, std::size_t& left_out, std::string message) {
        if (messages.size() < most_listed_messages) {
            messages.push_back(std::move(message));
        } else {
            ++left_out;
        }
    }

    std::filesystem::path manifest_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
    std::size_t errors_left_out_ = 0;
    std::size_t warnings_left_out_ = 0;
};

}  // namespace authoring
