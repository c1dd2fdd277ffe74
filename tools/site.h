#pragma once

// textdeck-make site: a static web site of many presentations, laid out as site_pages.h says.
// The web player is written once; each presentation adds only its file, its script form, its
// thumbnail and a small page. Presentations are taken on every core, and one that cannot be
// read or pictured is named with its problem while the rest go on. Nothing in the directory is
// removed, and every file is written whole or not at all (a temporary name renamed into place),
// so a site can be written again over itself, or into a directory that holds other files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "posix/result.h"
#include "raster/font_file.h"
#include "tools/snapshot_batch.h"

namespace tools {

// The web player, as the site needs it: tools/web_player.h for the program; a stand-in for tests
// that have no player built.
struct SitePlayer {
    std::function<posix::Result<void>(const std::filesystem::path& directory)> write_player;
    // The text of the script that carries the presentation's bytes for a page opened from a disk.
    std::function<std::string(std::string_view name, std::span<const std::uint8_t> presentation)> script;
};

inline constexpr int thumbnail_width = 240;

struct SiteRequest {
    std::vector<std::filesystem::path> presentations;
    std::filesystem::path directory;
    std::string title = "Presentations";
    unsigned threads = 1;
    std::filesystem::path font = raster::default_font_path;  // the thumbnails'
};

// Two presentations that would write the same file in decks/, by name or by a name made from
// one ("A.DAT" and "a.dat", "A.DAT" and "A.DAT.js"), letter case aside as on a disk or server
// that ignores it: a problem naming both.
posix::Result<void> check_distinct_names(std::span<const std::filesystem::path> presentations);

// Writes the site: a problem when it cannot be written at all (the directory or the player or
// the index); otherwise the presentations left out, in their order. `progress` is called after
// each presentation, one call at a time, with the count done so far.
posix::Result<std::vector<SnapshotFailure>> write_site(const SiteRequest& request, const SitePlayer& player,
                                                       const std::function<void(std::size_t done)>& progress);

}  // namespace tools
