#pragma once

// The machine on a web page: the display's VGA picture (raster/raster.h) on the page's canvas,
// the keys as key_mapping.h maps them, the time from the browser's clocks. Built by Emscripten
// only; the page's side is web/page.js.
//
// The page's text goes to the page as well, each time its characters change, and the selected
// menu item after a move (web/screen_text.h); blinks and fades leave the text as it was.
//
// Every present draws, so that console text before the first full screen shows on the page as
// the PC showed it. The picture is drawn again only when the display or its blink and cursor
// phases change (raster/picture_clock.h); a wait gives the browser back its thread until the
// deadline, the next such change or a key, so that a page waiting for a key takes no time at
// all. Ctrl-C and Ctrl-Break are the break key.
//
// The program's exports are files it writes beside its presentation in the page's file system:
// each one made or changed is offered as a download, at the next present or wait.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/front_end.h"
#include "console/machine.h"
#include "raster/raster.h"
#include "web/written_files.h"

namespace web {

using console::ConsoleByte;
using console::Display;
using console::Machine;
using console::TimeOfDay;

class WebFrontEnd : public console::FrontEnd {
public:
    // The program's exports go into `directory`.
    WebFrontEnd(const raster::Font& font, const std::filesystem::path& directory);

    void present(const Display& display) override;
    void wait_until(Machine& machine, std::uint64_t deadline_us, bool until_key) override;
    std::uint64_t now_us() override;
    TimeOfDay time_of_day() override;
    void console_written(std::span<const ConsoleByte> text) override;
    void standard_output_written(std::string_view bytes) override { standard_output_ += bytes; }
    void page_written(bool) override {}
    void stop_line_begins() override;
    void finish(const Display& display, int status) override;

private:
    struct Drawn {
        Display display;
        std::uint64_t phase = 0;
    };

    // Draws the picture when it is not the one drawn last.
    void draw(const Display& display);
    // Hands the page its text when it changed since the last time.
    void tell_text(const console::TextPage& page);
    void take_keys(Machine& machine);
    void offer_exports();
    // Gives the browser its thread back until wake_us or a key.
    void sleep_until(std::uint64_t wake_us);

    raster::Font font_;
    std::filesystem::path directory_;
    WrittenFiles written_;
    std::optional<Drawn> drawn_;
    std::optional<console::TextPage> told_;
    std::uint64_t last_sleep_us_ = 0;

    std::string standard_output_;
    bool stop_line_begun_ = false;
    std::vector<ConsoleByte> stop_line_;
};

}  // namespace web
