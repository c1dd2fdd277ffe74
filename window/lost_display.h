#pragma once

// A window taken away from outside (xdotool windowkill, a window manager's kill, the X server
// gone) ends the connection to the display, and Xlib would then exit with status 1 after an
// error message. The program ends instead as closing the window ends it.

struct SDL_Window;

namespace window {

// From now on, the loss of the window's X connection ends the process with `status` (at once:
// no code can run on after it). Nothing where the window is not on X, or the X library is too old
// to let the ending be chosen (before libX11 1.7).
void end_on_lost_display(SDL_Window* window, int status);

}  // namespace window
