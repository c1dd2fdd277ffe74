#include "player/viewer.h"

#include <algorithm>
#include <cmath>

#include "console/bios_keys.h"
#include "console/keyboard.h"
#include "console/palette_fade.h"
#include "console/pipe_writer.h"
#include "console/screen.h"
#include "console/timing.h"
#include "fileio/checked_file.h"
#include "player/export.h"
#include "player/screen_copy.h"

namespace player {

namespace {

// The state of one call of view_screen.
struct View {
    std::int32_t start = 0;
    std::int64_t size = 0;  // bytes; an end before the start counts as an empty screen
    bool framed = false;
    std::uint16_t line_count = 0;
    std::uint8_t page_height = console::screen_rows;
    std::uint16_t page_bytes = 0;
    std::uint8_t window_row = 1;
    std::uint16_t top_line = 1;
    std::uint16_t bottom_line = console::screen_rows;

    bool short_screen() const { return size < page_bytes; }
    void show_from(std::uint16_t top) {
        top_line = top;
        bottom_line = static_cast<std::uint16_t>(top + page_height - 1);
    }
};

// A frame row outside 1..24 is taken as the nearest one, so the window always has 1 to 24 rows
// inside the page.
std::uint8_t window_row_of(const FrameLayout& frame) {
    return std::clamp<std::uint8_t>(frame.first_text_row, 1, console::screen_rows - 1);
}

void copy_page(console::Machine& machine, Player& player, const View& view) {
    const auto destination = console::page_from(machine, console::cell_offset(1, view.window_row));
    if (view.short_screen()) {
        fileio::read_at(machine, player.data_file, view.start, destination, static_cast<std::uint16_t>(view.size));
        return;
    }
    // Formed in 32 bits, wrapping as the file's offsets do.
    const auto position =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(view.start) + (view.top_line - 1U) * console::line_bytes);
    fileio::read_at(machine, player.data_file, position, destination, view.page_bytes);
}

void draw_bar(console::Machine& machine, const Player& player, const View& view) {
    const FrameLayout& frame = player.header.frame;
    draw_scroll_bar(machine, view.bottom_line, view.line_count, frame.bar_length, frame.bar_column, frame.bar_row,
                    frame.bar_filled.text(), frame.bar_empty.text());
}

void fade_in_if_dark(console::Machine& machine, Player& player) {
    if (!player.faded_out) return;
    console::fade_in(machine, player.saved_palette, player.header.fade_delay);
    player.faded_out = false;
}

// Returns false when the key found waiting at its end closes the viewer.
bool auto_scroll(console::Machine& machine, Player& player, View& view) {
    fade_in_if_dark(machine, player);
    if (view.short_screen()) {
        copy_page(machine, player, view);
        return true;
    }
    const auto last_top = static_cast<std::uint16_t>(view.line_count - view.page_height + 1);
    bool key_found = false;
    for (std::uint16_t top = 1;; ++top) {
        view.show_from(top);
        copy_page(machine, player, view);
        if (view.framed) draw_bar(machine, player, view);
        console::wait_ms(machine, player.header.reveal_delay);
        console::wait_retrace(machine);
        key_found = console::key_waiting(machine);
        if (key_found || top == last_top) break;
    }
    if (!key_found) return true;
    const std::uint8_t key = console::read_key(machine);
    if (key == 0) console::read_key(machine);
    return key != console::character::enter && key != console::character::escape;
}

// Applies an extended key; returns whether the window moved.
bool move_window(View& view, std::uint8_t scan_code) {
    const std::uint16_t lines = view.line_count;
    const std::uint16_t height = view.page_height;
    const std::uint16_t bottom = view.bottom_line;
    const bool can_go_down = bottom < lines;
    const bool can_go_up = bottom > height;
    switch (scan_code) {
    case console::scan::down:
        if (!can_go_down) return false;
        view.show_from(static_cast<std::uint16_t>(view.top_line + 1));
        return true;
    case console::scan::up:
        if (!can_go_up) return false;
        view.show_from(static_cast<std::uint16_t>(view.top_line - 1));
        return true;
    case console::scan::page_down: {
        if (!can_go_down) return false;
        const std::uint16_t rest = static_cast<std::uint16_t>(lines - bottom);
        view.show_from(static_cast<std::uint16_t>(view.top_line + (rest >= height ? height : rest)));
        return true;
    }
    case console::scan::page_up: {
        if (!can_go_up) return false;
        const std::uint16_t above = static_cast<std::uint16_t>(bottom - height);
        view.show_from(static_cast<std::uint16_t>(view.top_line - (above > height ? height : above)));
        return true;
    }
    case console::scan::end:
        if (!can_go_down) return false;
        view.show_from(static_cast<std::uint16_t>(lines - height + 1));
        return true;
    case console::scan::home:
        if (!can_go_up) return false;
        view.show_from(1);
        return true;
    default:
        return false;
    }
}

}  // namespace

std::uint8_t filled_segments(std::uint16_t position, std::uint16_t total, std::uint8_t length) {
    if (total == 0) return length;
    const long double share = static_cast<long double>(position) / static_cast<long double>(total);
    const long double filled = std::nearbyint(share * static_cast<long double>(length));  // ties to even
    return filled > length ? length : static_cast<std::uint8_t>(filled);
}

void draw_scroll_bar(console::Machine& machine, std::uint16_t position, std::uint16_t total, std::uint8_t length,
                     std::uint8_t column, std::uint8_t row, std::string_view filled, std::string_view empty) {
    console::goto_cell(machine, column, row);
    const std::uint8_t filled_count = filled_segments(position, total, length);
    for (int segment = 0; segment < filled_count; ++segment) console::write_piped(machine, filled);
    for (int segment = filled_count; segment < length; ++segment) console::write_piped(machine, empty);
}

void draw_frame(console::Machine& machine, Player& player, std::uint8_t item_number) {
    const FrameLayout& frame = player.header.frame;
    copy_page_range(machine, player, frame.frame_screen);
    const Menu* menu = find_menu(player, player.current_menu);
    const ItemRecord* item = menu ? find_item(*menu, item_number) : nullptr;
    if (item == nullptr) return;
    console::goto_cell(machine, frame.title_column, frame.title_row);
    console::write_piped(machine, item->title.text());
    console::goto_cell(machine, frame.subtitle_column, frame.subtitle_row);
    console::write_piped(machine, item->subtitle.text());
}

void view_screen(console::Machine& machine, Player& player, std::uint8_t item_number, std::int32_t start,
                 std::int32_t end, std::uint8_t framed, std::uint8_t auto_scroll_flag, std::uint8_t fade_after) {
    player.viewed_screen = {start, end};
    View view;
    view.start = start;
    view.size = range_size({start, end});
    view.framed = framed != 0;
    const std::int64_t whole_lines = view.size / static_cast<std::int64_t>(console::line_bytes);
    view.line_count = static_cast<std::uint16_t>(std::min<std::int64_t>(whole_lines, console::max_screen_lines));
    console::clear_screen(machine);
    if (view.framed) {
        draw_frame(machine, player, item_number);
        view.window_row = window_row_of(player.header.frame);
        view.page_height = static_cast<std::uint8_t>(console::screen_rows - view.window_row);
    }
    view.page_bytes = static_cast<std::uint16_t>(view.page_height * console::line_bytes);
    view.show_from(1);

    bool running = true;
    bool redraw = true;
    if (auto_scroll_flag != 0) {
        running = auto_scroll(machine, player, view);
        redraw = false;
    }
    while (running) {
        if (redraw) {
            if (view.framed) draw_bar(machine, player, view);
            copy_page(machine, player, view);
            console::wait_retrace(machine);
            fade_in_if_dark(machine, player);
            redraw = false;
        }
        const std::uint8_t key = console::read_key(machine);
        switch (key) {
        case console::character::enter:
        case console::character::escape:
            running = false;
            break;
        case 'B':
        case 'b':
            export_bin(machine, player, start, end);
            break;
        case 'T':
        case 't':
            export_txt(machine, player, start, end);
            break;
        case 0:
            redraw = move_window(view, console::read_key(machine));
            break;
        default:
            break;
        }
    }
    if (fade_after != 0) {
        console::fade_out(machine, player.saved_palette, player.header.fade_delay);
        player.faded_out = true;
    }
    console::clear_screen(machine);
    player.viewed_screen = {};
}

}  // namespace player
