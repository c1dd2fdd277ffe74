#include "window/vga_picture.h"

#include "raster/font_file.h"

namespace window {

std::optional<Picture> vga_picture(std::string& problem) {
    posix::Result<raster::Font> read = raster::read_font_file(raster::default_font_path);
    if (!read) {
        problem = read.problem();
        return std::nullopt;
    }
    return Picture([font = std::move(read).value()](const console::Display& display, std::uint64_t frame) {
        return raster::render(display, font, frame);
    });
}

}  // namespace window
