#pragma once

// The screens a manifest names: a screen file (.bin raw lines, art in one of the art formats,
// .txt text), text given inline, or the stored range itself, alone or with the bytes placed at
// an offset. Each file or text is read once however often and by whatever path it is named,
// and becomes a screen of the presentation, laid out as it is read; what is amiss in one is
// told at the field that names it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

#include "authoring/manifest_fields.h"
#include "authoring/presentation_builder.h"

namespace authoring {

// Where a screen is first named, for a mistake in where it lies.
struct ScreenUse {
    const toml::node* node;
    std::string field;  // its offset, when it is placed
};

// A screen placed at an offset of its own, as an unpacked file's screens are.
struct FixedScreen {
    std::size_t start;
    std::size_t end;
    const toml::node* node;
    std::string field;
};

// Art that says its attribute bit 7 is a bright background and has a cell with it set, where
// it is first named: shown blinking unless the presentation turns bright backgrounds on.
struct BrightBackgroundArt {
    const toml::node* node;
    std::string field;
    std::string file;  // as messages show it
};

class ManifestScreens {
public:
    // Screen files are found beside `manifest`; the screens go into `out`, mistakes into `fields`.
    ManifestScreens(const std::filesystem::path& manifest, ManifestFields& fields, PresentationBuilder& out);

    // A screen: a file name, or a table with file or text (and attribute, ice_colours, width,
    // offset), or the stored range itself as { start, end }, alone or with the file and offset
    // of the bytes it reads, which are placed there.
    struct Screen {
        std::optional<ScreenId> id;
        std::optional<player::ScreenRange> range;
    };
    std::optional<Screen> read_screen(const toml::table& table, const char* key, const std::string& prefix,
                                      bool one_page);

    const std::vector<std::filesystem::path>& screen_files() const { return screen_files_; }
    const std::vector<FixedScreen>& fixed_screens() const { return fixed_screens_; }
    const std::vector<ScreenUse>& screen_uses() const { return screen_uses_; }  // by ScreenId
    const std::vector<BrightBackgroundArt>& bright_background_art() const { return bright_background_art_; }

private:
    // How a screen's file or text is to be read, and where it goes.
    struct ScreenOptions {
        std::optional<std::string> format;
        std::optional<std::uint8_t> attribute;
        std::optional<bool> ice_colours;
        std::optional<std::size_t> width;  // of a .bin screen's rows, in cells
        std::optional<std::uint32_t> offset;
    };

    void error(const toml::node& node, const std::string& field, const std::string& message) {
        fields_.error(node, field, message);
    }
    void warning(const toml::node& node, const std::string& field, const std::string& message) {
        fields_.warning(node, field, message);
    }

    bool placed_where_it_may(const toml::node& node, const std::string& field, const std::string& file,
                             const std::filesystem::path& path);
    std::optional<ScreenImage> load_screen_file(const toml::node& node, const std::string& field,
                                                const std::string& file, const ScreenOptions& options);
    std::optional<ScreenImage> text_screen_of(const toml::node& node, const std::string& field, std::string_view text,
                                              std::uint8_t attribute, const std::string& shown = {});
    std::optional<ScreenId> screen_of(const toml::node& node, const std::string& field, const std::string& file,
                                      const std::optional<std::string>& text, const ScreenOptions& options);

    std::filesystem::path manifest_;
    std::filesystem::path base_;
    ManifestFields& fields_;
    PresentationBuilder& out_;
    std::vector<std::filesystem::path> screen_files_;
    std::map<std::string, ScreenId> screens_by_key_;
    std::uint64_t fixed_end_ = 0;       // where the last screen placed at an offset ends
    std::uint64_t laid_out_bytes_ = 0;  // the screens laid out after the records and those placed
    bool full_ = false;                 // a screen did not fit: no more are read
    std::vector<FixedScreen> fixed_screens_;
    std::vector<ScreenUse> screen_uses_;
    std::vector<BrightBackgroundArt> bright_background_art_;
};

}  // namespace authoring
