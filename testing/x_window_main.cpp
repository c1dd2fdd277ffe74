// x_window: what the window's end-to-end test does to a window that xdotool cannot.
//
//   x_window picture WINDOW WIDTH HEIGHT FILE
//       The window must show a picture of WIDTH x HEIGHT pixels enlarged by the largest whole
//       factor that fits, each of its pixels a block of one colour, centred on black; that
//       picture, at its own size, goes to FILE as a binary PPM (P6).
//   x_window close WINDOW
//       Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
//
// WINDOW is an X window id, as xdotool search prints it. Status 0 when done, 1 when not (the
// window shows no such picture, for one: standard error says where), 2 for a mistake on the
// command line.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The position of a mask's lowest bit and its width, for a channel of a TrueColor pixel.
struct Channel {
    int shift = 0;
    int bits = 0;
};

Channel channel_of(unsigned long mask) {
    Channel channel;
    if (mask == 0) return channel;
    while ((mask & 1) == 0) {
        mask >>= 1;
        ++channel.shift;
    }
    while ((mask & 1) != 0) {
        mask >>= 1;
        ++channel.bits;
    }
    return channel;
}

unsigned char eight_bits(unsigned long pixel, Channel channel) {
    const unsigned long value = (pixel >> channel.shift) & ((1UL << channel.bits) - 1);
    return static_cast<unsigned char>(channel.bits >= 8 ? value >> (channel.bits - 8)
                                                        : value * 255 / ((1UL << channel.bits) - 1));
}

// The window's pixels as 0xRRGGBB, row by row.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

bool read_pixels(Display* display, Window window, Pixels& pixels) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const Channel red = channel_of(image->red_mask);
    const Channel green = channel_of(image->green_mask);
    const Channel blue = channel_of(image->blue_mask);
    pixels.width = image->width;
    pixels.height = image->height;
    pixels.rgb.clear();
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            pixels.rgb.push_back(std::uint32_t{eight_bits(pixel, red)} << 16 |
                                 std::uint32_t{eight_bits(pixel, green)} << 8 | eight_bits(pixel, blue));
        }
    }
    XDestroyImage(image);
    return true;
}

int picture(Display* display, Window window, int width, int height, const char* path) {
    Pixels shown;
    if (!read_pixels(display, window, shown)) {
        std::fprintf(stderr, "x_window: cannot read the window's pixels\n");
        return 1;
    }
    const int factor = std::min(shown.width / width, shown.height / height);
    if (factor < 1) {
        std::fprintf(stderr, "x_window: the window, %dx%d, is smaller than the picture\n", shown.width, shown.height);
        return 1;
    }
    const int left = (shown.width - width * factor) / 2;
    const int top = (shown.height - height * factor) / 2;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const bool inside = x >= left && x < left + width * factor && y >= top && y < top + height * factor;
            const std::uint32_t expected =
                inside ? shown.at(left + (x - left) / factor * factor, top + (y - top) / factor * factor) : 0;
            if (shown.at(x, y) != expected) {
                std::fprintf(stderr, "x_window: pixel %d,%d of the %dx%d window is %06X, not %06X (%s)\n", x, y,
                             shown.width, shown.height, shown.at(x, y), expected,
                             inside ? "its block's colour" : "the black around the picture");
                return 1;
            }
        }
    }
    std::string out = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = shown.at(left + x * factor, top + y * factor);
            out.push_back(static_cast<char>(pixel >> 16));
            out.push_back(static_cast<char>(pixel >> 8));
            out.push_back(static_cast<char>(pixel));
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << out;
    file.close();
    return file ? 0 : 1;
}

int close(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    if (XSendEvent(display, window, False, NoEventMask, &event) == 0) return 1;
    XSync(display, False);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool capturing = argc == 6 && std::strcmp(argv[1], "picture") == 0;
    const bool closing = argc == 3 && std::strcmp(argv[1], "close") == 0;
    if (!capturing && !closing) {
        std::fprintf(stderr, "usage: x_window picture WINDOW WIDTH HEIGHT FILE | x_window close WINDOW\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x_window: cannot open the display\n");
        return 1;
    }
    const Window window = std::strtoul(argv[2], nullptr, 0);
    const int status =
        capturing ? picture(display, window, std::atoi(argv[3]), std::atoi(argv[4]), argv[5]) : close(display, window);
    XCloseDisplay(display);
    return status;
}
