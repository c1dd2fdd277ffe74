#include <string>
#include <string_view>

#include "app/art_viewer.h"
#include "app/display_choice.h"
#include "player/driver.h"

// The player takes no arguments: its presentation is named by the tail of its own file. Only
// textdeck-make show gives it one, to view one screen (app/art_viewer.h).
int main(int argc, char** argv) {
    if (argc == 3 && argv[1] == app::view_art_option) {
        const std::string name = argv[2];
        return app::run_on_display([&name](console::Machine& machine) { app::view_art(machine, name); }, name);
    }
    return app::run_on_display(player::play);
}
