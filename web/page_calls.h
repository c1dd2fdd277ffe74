#pragma once

// What the program asks of its page: the few JavaScript functions of web/page.js that the front
// end calls, and the one that sleeps, which Asyncify turns into a return to the browser's
// event loop.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "web/key_mapping.h"

namespace web {

// Puts 720 x 400 RGBA pixels on the canvas at the next animation frame.
void show_pixels(std::span<const std::uint8_t> rgba, int width, int height);

// The page's text for a screen reader (web/screen_text.h), when it changed.
void show_text(std::string_view text);

// The selected menu item's text, for a screen reader to announce.
void announce_selected(std::string_view text);

// A key the page has taken since the last one and not yet handed on.
struct PageKey {
    std::string key;
    std::string code;
    Modifiers held;
};
bool next_page_key(PageKey& key);

// Gives the browser back its thread until a key arrives or `wait_ms` has passed (negative:
// until a key).
void sleep_until_key(double wait_ms);

// Offers a file the program wrote as a download by its name.
void offer_download(std::string_view name, std::span<const std::uint8_t> bytes);

// The program has ended with `status`; `text` is the line of an error stop, or else what it
// wrote to standard output.
void report_end(int status, std::string_view text);

}  // namespace web
