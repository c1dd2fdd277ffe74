// What the window's end-to-end test expects the window to show: the bound player PLAYER plays
// its presentation (from the current directory) on the headless front end with the keys named,
// and the picture of the display it then waits on is written to OUTPUT as a binary PPM (P6),
// as x_window captures a window.
//
//   window_expected PLAYER OUTPUT [KEY...]     KEY: Enter, Escape, Up, Down, Home, End
//
// The picture is the one at frame 0: the screens it is used on neither blink nor show the
// cursor, so that any frame gives the same picture.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "console/keyboard.h"
#include "console/program_end.h"
#include "player/driver.h"
#include "testing/test_machine.h"
#include "window/vga_picture.h"

namespace {

constexpr std::pair<std::string_view, console::KeyStroke> named_keys[] = {
    {"Enter", console::keys::enter}, {"Escape", console::keys::escape}, {"Up", console::keys::up},
    {"Down", console::keys::down},   {"Home", console::keys::home},     {"End", console::keys::end},
};

bool write_ppm(const raster::Image& image, const char* path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    for (std::size_t pixel = 0; pixel + 3 < image.rgba.size(); pixel += 4) {
        out.write(reinterpret_cast<const char*>(&image.rgba[pixel]), 3);
    }
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_expected PLAYER OUTPUT [KEY...]\n");
        return 2;
    }
    testing_support::TestMachine t;
    t.machine.dos.program_path = argv[1];
    for (int i = 3; i < argc; ++i) {
        const auto named = std::ranges::find(named_keys, std::string_view(argv[i]),
                                             &std::pair<std::string_view, console::KeyStroke>::first);
        if (named == std::end(named_keys)) {
            std::fprintf(stderr, "window_expected: no key is named %s\n", argv[i]);
            return 2;
        }
        t.front_end.type(named->second);
    }
    try {
        player::Player player;
        player::run_player(t.machine, player);
        std::fprintf(stderr, "window_expected: the player ended before it waited for a key\n");
        return 1;
    } catch (const headless::ScriptEnded&) {
    } catch (const console::ProgramEnd& end) {
        std::fprintf(stderr, "window_expected: the player stopped with status %d\n", end.status);
        return 1;
    }
    std::string problem;
    const std::optional<window::Picture> picture = window::vga_picture(problem);
    if (!picture) {
        std::fprintf(stderr, "window_expected: %s\n", problem.c_str());
        return 1;
    }
    if (!write_ppm((*picture)(t.machine.display, 0), argv[2])) {
        std::fprintf(stderr, "window_expected: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
