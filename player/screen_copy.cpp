#include "player/screen_copy.h"

#include <algorithm>

#include "fileio/checked_file.h"

namespace player {

std::int64_t range_size(const ScreenRange& range) {
    return std::max<std::int64_t>(0, std::int64_t{range.end} - range.start);
}

void copy_page_range(console::Machine& machine, Player& player, const ScreenRange& range) {
    const auto count = static_cast<std::uint16_t>(
        std::min<std::int64_t>(range_size(range), static_cast<std::int64_t>(console::text_page_bytes)));
    fileio::read_at(machine, player.data_file, range.start, console::page_from(machine, 0), count);
}

}  // namespace player
