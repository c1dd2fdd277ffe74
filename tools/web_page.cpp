#include "tools/web_page.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "console/utf8.h"
#include "posix/escaped_text.h"
#include "raster/psf_font.h"
#include "tools/base64.h"
#include "tools/html_text.h"

namespace tools {

namespace {

constexpr std::string_view template_name = "textdeck-page.html";

}  // namespace

posix::Result<void> check_page_name(std::string_view name) {
    std::string shown;
    bool is_utf8 = true;
    for (std::size_t at = 0; at < name.size();) {
        const console::Utf8Character character = console::decode_utf8(name.substr(at));
        const auto lead = static_cast<unsigned char>(name[at]);
        if (character.status != console::Utf8Character::Status::valid) {
            is_utf8 = false;
            const std::size_t length = std::clamp<std::size_t>(character.length, 1, name.size() - at);
            for (std::size_t n = 0; n < length; ++n)
                posix::append_escaped_byte(shown, static_cast<unsigned char>(name[at + n]));
            at += length;
            continue;
        }
        if (lead < 0x20 || lead == 0x7F) {
            posix::append_escaped_byte(shown, lead);
        } else {
            shown.append(name.substr(at, character.length));
        }
        at += character.length;
    }
    if (is_utf8) return {};
    return posix::Problem{
        "the presentation's name \"" + shown +
        "\" is not UTF-8, which a web page needs its names in; rename the file (DOS names are ASCII)"};
}

std::filesystem::path web_build_file(std::string_view name) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path directory = error ? std::filesystem::path(".") : self.parent_path();
    const std::filesystem::path installed = directory.parent_path() / "share" / "textdeck" / name;
    if (!std::filesystem::exists(directory / name, error) && std::filesystem::exists(installed, error)) {
        return installed;
    }
    return directory / name;
}

std::filesystem::path page_template_path() { return web_build_file(template_name); }

std::string missing_template_problem(const std::filesystem::path& path) {
    return "there is no page template " + path.string() +
           ": textdeck was built without Emscripten, which makes it; install it (Debian: apt-get install "
           "emscripten) and build textdeck again";
}

posix::Result<std::string> fill_marks(std::string_view text, std::span<const TemplateMark> marks) {
    std::size_t size = text.size();
    for (const TemplateMark& mark : marks) size += mark.value.size();
    std::string filled;
    filled.reserve(size);
    std::size_t from = 0;
    for (const TemplateMark& mark : marks) {
        const std::size_t at = text.find(mark.mark, from);
        if (at == std::string_view::npos) return posix::Problem{"it lacks " + std::string(mark.mark)};
        filled.append(text.substr(from, at - from));
        filled += mark.value;
        from = at + mark.mark.size();
    }
    filled.append(text.substr(from));
    return filled;
}

posix::Result<std::string> fill_page(std::string_view page_template, const PageContents& contents) {
    // In the order the template has them: the font is in the player's script, the program and
    // the presentation in scripts of their own after it.
    const TemplateMark marks[] = {
        {"@@TEXTDECK_TITLE@@", html_text(contents.title)},
        {"@@TEXTDECK_FONT@@", base64(raster::write_psf1(contents.font))},
        {"@@TEXTDECK_PROGRAM@@", base64(contents.program)},
        {"@@TEXTDECK_NAME@@", html_text(contents.name)},
        {"@@TEXTDECK_DECK@@", base64(contents.presentation)},
    };
    posix::Result<std::string> page = fill_marks(page_template, marks);
    if (!page) return posix::Problem{"it is no textdeck page template: " + page.problem()};
    return page;
}

}  // namespace tools
