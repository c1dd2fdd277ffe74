#include "window/video_driver_choice.h"

#include <algorithm>
#include <array>

#include "console/ascii.h"

namespace window {

namespace {

constexpr std::array<std::string_view, 2> drivers_without_display = {"offscreen", "dummy"};

bool named(std::string_view driver, std::string_view named_drivers) {
    while (!named_drivers.empty()) {
        const std::size_t comma = named_drivers.find(',');
        if (console::ascii_iequal(named_drivers.substr(0, comma), driver)) return true;
        if (comma == std::string_view::npos) break;
        named_drivers.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

bool driver_shows_window(std::string_view driver, std::string_view named_drivers) {
    const bool without_display =
        std::any_of(drivers_without_display.begin(), drivers_without_display.end(),
                    [&](std::string_view name) { return console::ascii_iequal(name, driver); });
    return !without_display || named(driver, named_drivers);
}

}  // namespace window
