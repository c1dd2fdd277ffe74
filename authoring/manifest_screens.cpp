#include "authoring/manifest_screens.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <utility>

#include "authoring/art_formats.h"
#include "authoring/binary_art.h"
#include "authoring/text_import.h"
#include "console/ascii.h"
#include "console/screen_geometry.h"
#include "posix/escaped_text.h"
#include "posix/read_file.h"

namespace authoring {

namespace {

// The most bytes read from a screen file of raw lines (art and text: art_file_limit).
constexpr std::size_t most_screen_bytes = console::max_screen_lines * console::line_bytes + console::line_bytes - 1;

const std::set<std::string> screen_keys = {"file",  "text",   "format", "attribute", "ice_colours",
                                           "width", "offset", "start",  "end"};

// A file's name as messages show it: control characters, which would act on the terminal that
// shows the message, are written as their codes.
std::string shown_name(std::string_view name) { return posix::escaped_for_message(name); }

// The kind of screen a file's extension names ("ans"), in lower case.
std::string kind_of_name(const std::string& file) {
    std::string extension = console::ascii_lower(std::filesystem::path(file).extension().string());
    if (!extension.empty()) extension.erase(0, 1);
    return extension;
}

bool has_bit_7_attribute(const ScreenImage& image) {
    for (std::size_t at = 1; at < image.size(); at += 2) {
        if ((image[at] & 0x80) != 0) return true;
    }
    return false;
}

// Whether `path` (made absolute and without links) is `directory` or lies below it.
bool lies_in(const std::filesystem::path& path, const std::filesystem::path& directory) {
    const auto [in_directory, in_path] = std::mismatch(directory.begin(), directory.end(), path.begin(), path.end());
    return in_directory == directory.end();
}

}  // namespace

// A manifest names the files of its own presentation, which lie beside it: one that leads
// elsewhere is read, as a shared screen may well be, but told, so that whoever builds a
// manifest they did not write sees what it takes into the file; the system's own files under
// /proc and /sys are no screens and are not read at all.
bool ManifestScreens::placed_where_it_may(const toml::node& node, const std::string& field, const std::string& file,
                                          const std::filesystem::path& path) {
    std::error_code failed;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, failed);
    if (failed) return true;  // reading it tells why not
    for (const char* system : {"/proc", "/sys"}) {
        if (!lies_in(real, system)) continue;
        error(node, field,
              "\"" + shown_name(file) + "\" is " + shown_name(real.string()) + ", a file of the system under " +
                  system + ", not a screen");
        return false;
    }
    const std::filesystem::path home = std::filesystem::weakly_canonical(base_, failed);
    if (!failed && !lies_in(real, home)) {
        warning(node, field,
                "\"" + shown_name(file) + "\" is " + shown_name(real.string()) + ", outside the manifest's directory " +
                    shown_name(home.string()));
    }
    return true;
}

ManifestScreens::ManifestScreens(const std::filesystem::path& manifest, ManifestFields& fields,
                                 PresentationBuilder& out)
    : manifest_(manifest),
      base_(manifest.has_parent_path() ? manifest.parent_path() : "."),
      fields_(fields),
      out_(out) {}

std::optional<ManifestScreens::Screen> ManifestScreens::read_screen(const toml::table& table, const char* key,
                                                                    const std::string& prefix, bool one_page) {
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
        fields_.check_keys(*screen_table, screen_keys, field + ".");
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
            stored =
                player::ScreenRange{static_cast<std::int32_t>(number(start)), static_cast<std::int32_t>(number(end))};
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
        options.attribute = fields_.byte_value(*screen_table, "attribute", field + ".attribute", false);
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
        if (const toml::node* width = screen_table->get("width")) {
            const auto* integer = width->as_integer();
            if (!integer || integer->get() < 1 || integer->get() > static_cast<std::int64_t>(most_binary_width)) {
                error(*width, field + ".width", "must be a width in cells 1.." + std::to_string(most_binary_width));
            } else if (text) {
                error(*width, field + ".width", "is for .bin screen files; inline text is text");
            } else {
                options.width = static_cast<std::size_t>(integer->get());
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

// The screen a file or text makes, read once however often it is named: a file is known by
// its device and inode, whatever path or link names it.
std::optional<ScreenId> ManifestScreens::screen_of(const toml::node& node, const std::string& field,
                                                   const std::string& file, const std::optional<std::string>& text,
                                                   const ScreenOptions& options) {
    const auto& [format, attribute, ice_colours, width, offset] = options;
    std::ostringstream key_text;
    if (text) {
        key_text << "text:" << *text;
    } else {
        struct stat status {};
        if (::stat((base_ / file).c_str(), &status) == 0) {
            key_text << "inode:" << status.st_dev << ':' << status.st_ino;
        } else {
            key_text << "file:" << file;
        }
        key_text << '|' << format.value_or(kind_of_name(file));
    }
    key_text << '|' << (attribute ? int{*attribute} : -1) << '|' << (ice_colours ? int{*ice_colours} : -1) << '|'
             << (width ? std::to_string(*width) : "") << '|' << (offset ? std::to_string(*offset) : "");
    const auto known = screens_by_key_.find(key_text.str());
    if (known != screens_by_key_.end()) return known->second;
    if (full_) return std::nullopt;

    const auto image = text ? text_screen_of(node, field, *text, attribute.value_or(0x07))
                            : load_screen_file(node, field, file, options);
    if (!image) return std::nullopt;
    if (offset) {
        fixed_screens_.push_back({*offset, *offset + image->size(), &node, field});
        fixed_end_ = std::max<std::uint64_t>(fixed_end_, *offset + image->size());
    } else {
        // Laid out as it is read, so that reading stops at the first screen past the largest
        // file, not after all of them are held. The records and screens still to come only
        // push it further.
        const std::uint64_t start = std::max<std::uint64_t>(out_.records_size(), fixed_end_) + laid_out_bytes_;
        const std::uint64_t end = start + image->size();
        if (end > max_file_size) {
            error(node, field,
                  "the screen would take bytes " + std::to_string(start) + ".." + std::to_string(end - 1) +
                      " at the earliest, and its range would end past " + std::to_string(max_file_size) +
                      ", the largest offset a presentation file can hold; no screen named after it is read");
            full_ = true;
            return std::nullopt;
        }
        laid_out_bytes_ += image->size();
    }
    const ScreenId id = out_.add_screen(*image, offset);
    screen_uses_.push_back({&node, offset ? field + ".offset" : field});
    screens_by_key_.emplace(key_text.str(), id);
    return id;
}

// A screen file is read only when it is a regular file no larger than its kind may be: a
// screen of raw lines holds what the viewer can scroll, or in an unpacked file what fits
// after its offset; art and text the most they are ever likely to need. Its kind is the
// format named for it, else its extension's.
std::optional<ScreenImage> ManifestScreens::load_screen_file(const toml::node& node, const std::string& field,
                                                             const std::string& file, const ScreenOptions& options) {
    const std::filesystem::path path = base_ / file;
    screen_files_.push_back(path);
    if (!placed_where_it_may(node, field, file, path)) return std::nullopt;
    const std::string kind = options.format.value_or(kind_of_name(file));
    const bool text = kind == "txt";
    const std::optional<ArtFormat> format = art_format_named(kind);
    if (!text && !format) {
        error(node, field,
              "\"" + shown_name(file) + "\" is no screen file: use .txt or an art format's extension (" +
                  art_format_names() + "), or name its format (format = \"ans\")");
        return std::nullopt;
    }
    const bool raw = format == ArtFormat::bin;
    std::uint64_t most = art_file_limit.most_bytes;
    std::string what(art_file_limit.what);
    std::string why(art_file_limit.why);
    if (raw && options.offset) {
        most = max_file_size - *options.offset;
        what = "a screen at offset " + std::to_string(*options.offset);
        why = "all that fits in a presentation file after it";
    } else if (raw && !options.width) {
        most = most_screen_bytes;
        what = "a screen";
        why = std::to_string(console::max_screen_lines) + " lines and a part of one";
    }
    const posix::Result<std::vector<std::uint8_t>> contents =
        posix::read_file(path, {.limit = posix::SizeLimit{most, what, why},
                                .regular_only = true,
                                .named = "the screen file " + shown_name(path.string())});
    if (!contents) {
        error(node, field, contents.problem());
        return std::nullopt;
    }
    const std::vector<std::uint8_t>& bytes = contents.value();
    if (options.attribute && !text) error(node, field, "attribute is for .txt screens and inline text");
    if (options.ice_colours && !(format && takes_ice_colours(*format)))
        error(node, field, "ice_colours is for ANSI-like art: ans, pcb, avt and tnd screens");
    if (options.width && !raw) error(node, field, "width is for .bin screens; other formats give their own");
    if (options.width && raw && options.offset)
        error(node, field, "width is for .bin screens read as art; one placed at its offset keeps its bytes");
    const std::filesystem::path shown = manifest_.parent_path() / file;
    if (text) {
        return text_screen_of(node, field, std::string(bytes.begin(), bytes.end()), options.attribute.value_or(0x07),
                              shown_name(shown.string()));
    }
    // A screen placed at its offset is an unpacked file's, its bytes as the file held them.
    if (raw && options.offset) return bytes;
    posix::Result<ArtImport> imported = import_art(*format, bytes, options.ice_colours, options.width);
    if (!imported) {
        error(node, field,
              shown_name(file) + " cannot be read as " + std::string(art_format_name(*format)) + ": " +
                  imported.problem());
        return std::nullopt;
    }
    for (const std::string& note : imported.value().warnings) warning(node, field, shown_name(file) + ": " + note);
    if (imported.value().ice_colours && has_bit_7_attribute(imported.value().image))
        bright_background_art_.push_back({&node, field, shown_name(file)});
    return std::move(imported.value().image);
}

// A text screen, from a file (`shown`, where notes name their line and column) or inline.
std::optional<ScreenImage> ManifestScreens::text_screen_of(const toml::node& node, const std::string& field,
                                                           std::string_view text, std::uint8_t attribute,
                                                           const std::string& shown) {
    TextImport imported = import_text(text, attribute);
    const auto report = [&](const TextNotes& notes, const char* one_more,
                            const char* more) -> std::optional<std::string> {
        if (notes.count == 0) return std::nullopt;
        const TextNote& note = notes.first.front();
        const std::string others = notes.count == 2  ? std::string("; 1 more ") + one_more
                                   : notes.count > 2 ? "; " + std::to_string(notes.count - 1) + " more " + more
                                                     : std::string();
        if (shown.empty()) return note.located() + others;
        return shown + ":" + std::to_string(note.line) + (note.column > 0 ? ":" + std::to_string(note.column) : "") +
               ": " + note.text + others;
    };
    const auto problem =
        report(imported.problems, "character in the text cannot be stored", "characters in the text cannot be stored");
    const auto cut = report(imported.cut_lines, "line of the text is cut", "lines of the text are cut");
    // A file's notes name the file's own line and column: that is where the mistake is.
    if (problem) shown.empty() ? error(node, field, *problem) : fields_.add_error(*problem);
    if (cut) shown.empty() ? warning(node, field, *cut) : fields_.add_warning(*cut);
    if (problem) return std::nullopt;
    return std::move(imported.image);
}

}  // namespace authoring
