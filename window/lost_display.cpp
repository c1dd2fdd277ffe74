#include "window/lost_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <cstdint>

#if TEXTDECK_HAS_X11
#include <X11/Xlib.h>
#endif

namespace window {

#if TEXTDECK_HAS_X11

namespace {

// The status rides in the handler's data pointer.
[[noreturn]] void end_now(::Display*, void* status) {
    ::_exit(static_cast<int>(reinterpret_cast<std::intptr_t>(status)));
}

// The IO error handler runs first: by default it writes Xlib's message, which a window closed
// from outside does not call for.
int quiet(::Display*) { return 0; }

}  // namespace

void end_on_lost_display(SDL_Window* window, int status) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    ::XSetIOErrorHandler(quiet);
    ::XSetIOErrorExitHandler(info.info.x11.display, end_now,
                             reinterpret_cast<void*>(static_cast<std::intptr_t>(status)));
}

#else

void end_on_lost_display(SDL_Window*, int) {}

#endif

}  // namespace window
