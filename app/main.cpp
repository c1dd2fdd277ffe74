#include "app/display_choice.h"
#include "player/driver.h"

// The player takes no arguments: its presentation is named by the tail of its own file.
int main() { return app::run_on_display(player::play); }
