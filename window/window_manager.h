#pragma once

// Whether a window manager looks after the window. SDL's full screen asks the window manager to
// make the window cover the screen; on a bare X server (Xvfb, a kiosk without a manager) nobody
// does, and the window keeps its size while SDL lays its picture out for the whole screen. There
// the program makes the window cover the screen itself.

struct SDL_Window;

namespace window {

// False only on X where the root window names no window manager (_NET_SUPPORTING_WM_CHECK).
bool has_window_manager(SDL_Window* window);

}  // namespace window
