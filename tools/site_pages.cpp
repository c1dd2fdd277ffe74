/*
 * Builds the HTML of the gallery's index and of the page that plays one presentation, as strings;
 * nothing here touches a disk. Both pages start from the same head and append their body to it. A
 * name takes one of two ways: through url_path_segment where it is part of a link, and through
 * html_text where it is shown or stands in another attribute. The index sits one level above the
 * presentations, so its links carry the folder, while a presentation's page sits beside its file
 * and climbs with "../" to the index and the player.
 */
#include "tools/site_pages.h"

#include <algorithm>
#include <cstdio>

#include "tools/html_text.h"

namespace tools {

namespace {

// Light text on the black of a text screen, every pair well above the contrast that readers
// need. Each page carries its own few rules, so that it stands alone wherever it is copied.
constexpr std::string_view page_style =
    "body{margin:0;padding:1rem 1.5rem;background:#101010;color:#e8e8e8;"
    "font:1rem/1.4 system-ui,sans-serif}\n"
    "a{color:#8cc8ff}\n"
    "a:focus-visible{outline:3px solid #ffd866;outline-offset:2px}\n"
    "h1{font-size:1.6rem;margin:0 0 1rem}\n"
    "nav{margin-bottom:1rem}\n";
// The grid of the index; a thumbnail grows with its column, smoothed.
constexpr std::string_view gallery_style =
    "ul.gallery{list-style:none;margin:0;padding:0;display:grid;gap:1.25rem;"
    "grid-template-columns:repeat(auto-fill,minmax(240px,1fr))}\n"
    "ul.gallery a{display:block;text-decoration:none}\n"
    "ul.gallery img{display:block;width:100%;height:auto;border:1px solid #444}\n"
    "ul.gallery .title{display:block;margin-top:.4rem;font-weight:600;overflow-wrap:anywhere}\n"
    "ul.gallery .file{display:block;color:#c0c0c0;font-size:.85rem;overflow-wrap:anywhere}\n";

// Escapes the title itself, so callers must pass it raw or an ampersand would be escaped twice.
// `more_style` goes in unescaped and must be CSS, as gallery_style is. The caller opens the body.
std::string head(std::string_view title, std::string_view more_style = {}) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           html_text(title) + "</title>\n<style>\n" + std::string(page_style) + std::string(more_style) +
           "</style>\n</head>\n";
}

// Divides by 1024 at each step: 1023 stays "1023 bytes", 2560 becomes "2.5 KB" and 1572864 becomes
// "1.5 MB". MB is the largest unit, and even the greatest 64-bit count fits the buffer, at 19
// characters.
std::string size_text(std::uint64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    char text[32];
    const double kib = static_cast<double>(bytes) / 1024;
    if (kib < 1024) {
        std::snprintf(text, sizeof text, "%.1f KB", kib);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", kib / 1024);
    }
    return text;
}

}  // namespace

// The ending is added to the whole name instead of replacing its extension, so "A.DAT" and "A.TXT"
// get separate companions. The result is a raw file name, which a link must still encode.
std::string script_name(std::string_view presentation) { return std::string(presentation) + ".js"; }
std::string thumbnail_name(std::string_view presentation) { return std::string(presentation) + ".png"; }
std::string page_name(std::string_view presentation) { return std::string(presentation) + ".html"; }

std::string url_path_segment(std::string_view name) {
    constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : name) {
        // Plain char may be signed, and a byte such as 0xC3 would then give a negative index
        // below. As unsigned it picks digits 12 and 3, for "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            encoded += c;
        } else {
            // A percent sign is encoded too: "4%20.DAT" becomes "4%2520.DAT", which decodes back
            // to the file's real name.
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string index_page(std::string_view title, std::span<const GalleryEntry> entries) {
    std::string page = head(title, gallery_style) + "<body>\n<main>\n<h1>" + html_text(title) + "</h1>\n";
    if (entries.empty()) page += "<p>There are no presentations here yet.</p>\n";
    if (!entries.empty()) page += "<ul class=\"gallery\">\n";
    // The thumbnails load as they come into view: a gallery of thousands asks at first for a
    // screenful. Their sizes are given, so the grid does not move as they arrive.
    for (const GalleryEntry& entry : entries) {
        const std::string folder = std::string(decks_folder) + "/";
        const std::string name = html_text(entry.file_name);
        const std::string entry_title = html_text(entry.title);
        // An encoded segment holds nothing but unreserved characters and percent escapes, so it
        // can stand in a quoted attribute without html_text.
        page += "<li><a href=\"" + folder + url_path_segment(page_name(entry.file_name)) + "\"><img src=\"" + folder +
                url_path_segment(thumbnail_name(entry.file_name)) + "\" width=\"" +
                std::to_string(entry.thumbnail_width) + "\" height=\"" + std::to_string(entry.thumbnail_height) +
                "\" alt=\"The first menu of " + entry_title + "\" loading=\"lazy\"><span class=\"title\">" +
                entry_title + "</span></a>";
        // An entry titled by its file name would otherwise show the same words twice.
        if (entry.title != entry.file_name) page += "<span class=\"file\">" + name + "</span>";
        page += "</li>\n";
    }
    if (!entries.empty()) page += "</ul>\n";
    return page + "</main>\n</body>\n</html>\n";
}

std::string presentation_page(const GalleryEntry& entry, std::string_view site_title) {
    // Percent-encoded because it is a URL; the name attribute below is a plain name, so it is
    // escaped for HTML instead.
    const std::string link = url_path_segment(entry.file_name);
    const std::string title = html_text(entry.title);
    // The player takes the name from the link, unless the name attribute gives a shorter one.
    const std::string name = entry.played_name.empty() || entry.played_name == entry.file_name
                                 ? ""
                                 : " name=\"" + html_text(entry.played_name) + "\"";
    return head(entry.title) + "<body>\n<nav><a href=\"../" + std::string(index_page_name) + "\">All of " +
           html_text(site_title) + "</a></nav>\n<main>\n<h1>" + title +
           "</h1>\n<script src=\"../textdeck.js\"></script>\n<textdeck-player src=\"" + link + "\"" + name +
           " deck-title=\"" + title + "\"></textdeck-player>\n<p><a href=\"" + link + "\" download>Download " +
           html_text(entry.file_name) + "</a> (" + size_text(entry.file_bytes) + ")</p>\n</main>\n</body>\n</html>\n";
}

}  // namespace tools
