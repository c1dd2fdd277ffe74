#include "window/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if TEXTDECK_HAS_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace window {

#if TEXTDECK_HAS_X11

bool has_window_manager(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
    ::Display* display = info.info.x11.display;
    const Atom check = ::XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const int read = ::XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &left, &data);
    const bool named = read == Success && type == XA_WINDOW && count == 1;
    if (data != nullptr) ::XFree(data);
    return named;
}

#else

bool has_window_manager(SDL_Window*) { return true; }

#endif

}  // namespace window
