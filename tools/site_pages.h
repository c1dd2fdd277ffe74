#pragma once

// The pages of a gallery of presentations (textdeck-make site). The site's layout:
//
//   index.html            the gallery: every presentation's thumbnail, title and file name
//   textdeck.js ...       the web player, once for all of them (tools/web_player.h)
//   decks/NAME            each presentation's file, under its own name
//   decks/NAME.js         the same as a script, which a page opened from a disk can load
//   decks/NAME.png        its thumbnail
//   decks/NAME.html       the page that plays it
//
// Every link is relative, so the site works opened from a disk and from any static server or
// content network, at any path. Text is escaped for HTML and names are encoded as URL path
// segments, whatever bytes they hold.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tools {

inline constexpr std::string_view decks_folder = "decks";
inline constexpr std::string_view index_page_name = "index.html";

// The names beside a presentation's own in decks/.
std::string script_name(std::string_view presentation);
std::string thumbnail_name(std::string_view presentation);
std::string page_name(std::string_view presentation);

// A name as one segment of a URL path: every byte but ASCII letters, digits and - . _ ~ as %XX,
// so that no name is read as a query, a fragment, a scheme or a further segment.
std::string url_path_segment(std::string_view name);

struct GalleryEntry {
    std::string title = {};
    std::string file_name = {};    // the presentation's name in decks/
    std::string played_name = {};  // the name the player knows it by: the file name, or its shortened form
    std::uint64_t file_bytes = 0;
    int thumbnail_width = 0;
    int thumbnail_height = 0;
};

// index.html: the heading `title` and a grid of the entries in their order, each leading to its
// page.
std::string index_page(std::string_view title, std::span<const GalleryEntry> entries);

// decks/NAME.html: the presentation's title, its player, a link back to the index (whose title
// is `site_title`) and a download link to its file.
std::string presentation_page(const GalleryEntry& entry, std::string_view site_title);

}  // namespace tools
