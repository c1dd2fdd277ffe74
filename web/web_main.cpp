#include "console/program_run.h"
#include "player/driver.h"
#include "posix/read_file.h"
#include "raster/psf_font.h"
#include "web/page_calls.h"
#include "web/web_front_end.h"

// The page (web/page.js) puts the presentation into /deck, the working directory, before the
// program starts; /textdeck stands for the player's own file, a name tail naming it, and
// /font.psf is the VGA font.

int main() {
    const posix::Result<std::vector<std::uint8_t>> font_file = posix::read_file("/font.psf");
    const posix::Result<raster::Font> font =
        raster::read_psf(font_file ? font_file.value() : std::vector<std::uint8_t>{});
    if (!font) {
        web::report_end(1, "the page's font " + font.problem());
        return 1;
    }
    web::WebFrontEnd front_end(font.value(), "/deck");
    return console::run_program(front_end, player::play, "/textdeck");
}
