#pragma once

// The web page of a presentation: the page template that the build makes (web/page.html with
// the web player's script inlined) filled in with the title, the VGA font, the player's program
// (textdeck.wasm), the presentation's name and the presentation file itself, all inlined, so that
// the one file plays from a disk or from any web server.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "posix/result.h"
#include "raster/raster.h"

namespace tools {

// A file of the web build (the page template, the web player's script and program): beside
// textdeck-make as the build leaves them, or in ../share/textdeck when installed.
std::filesystem::path web_build_file(std::string_view name);
std::filesystem::path page_template_path();

// Why there is no page template at `path`, with what to do about it.
std::string missing_template_problem(const std::filesystem::path& path);

// The page carries the presentation's name as text, and the browser makes the file that the
// player opens from that text: a name that is not UTF-8 would come out as other bytes than the
// player's name tail holds, so it is refused, naming it with each byte that is not UTF-8 (and
// each control character) as \xNN.
posix::Result<void> check_page_name(std::string_view name);

struct PageContents {
    std::string_view title;
    std::string_view name;  // the presentation's file name, checked as bind checks it
    std::span<const std::uint8_t> presentation;
    const raster::Font& font;
    std::span<const std::uint8_t> program;  // textdeck.wasm
};

// The template with its marks filled in; a problem when it is no page template.
posix::Result<std::string> fill_page(std::string_view page_template, const PageContents& contents);

// A template's marks ("@@TEXTDECK_FONT@@"), each found after the one before and replaced by its
// value; the text after the last mark is never searched. A problem names a missing mark.
struct TemplateMark {
    std::string_view mark;
    std::string value;
};
posix::Result<std::string> fill_marks(std::string_view text, std::span<const TemplateMark> marks);

}  // namespace tools
