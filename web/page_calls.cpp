#include "web/page_calls.h"

#include <emscripten.h>

#include <array>

// The page's object `textdeck` (web/page.js) does the work; these only pass the arguments.

// clang-format off
EM_JS(void, page_show_pixels, (const std::uint8_t* rgba, int width, int height), {
    Module.textdeck.showPixels(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, page_show_text, (const char* text, int text_size), {
    Module.textdeck.showText(UTF8ToString(text, text_size));
});
EM_JS(void, page_announce_selected, (const char* text, int text_size), {
    Module.textdeck.announceSelected(UTF8ToString(text, text_size));
});
EM_JS(int, page_next_key, (char* key, int key_size, char* code, int code_size), {
    const event = Module.textdeck.nextKey();
    if (!event) return -1;
    stringToUTF8(event.key, key, key_size);
    stringToUTF8(event.code, code, code_size);
    return (event.shift ? 1 : 0) | (event.ctrl ? 2 : 0) | (event.alt ? 4 : 0);
});
EM_ASYNC_JS(void, page_sleep, (double wait_ms), {
    await Module.textdeck.sleep(wait_ms);
});
EM_JS(void, page_offer_download, (const char* name, int name_size, const std::uint8_t* bytes, int size), {
    Module.textdeck.offerDownload(UTF8ToString(name, name_size), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, page_report_end, (int status, const char* text, int text_size), {
    Module.textdeck.reportEnd(status, UTF8ToString(text, text_size));
});
// clang-format on

namespace web {

void show_pixels(std::span<const std::uint8_t> rgba, int width, int height) {
    page_show_pixels(rgba.data(), width, height);
}

void show_text(std::string_view text) { page_show_text(text.data(), static_cast<int>(text.size())); }

void announce_selected(std::string_view text) { page_announce_selected(text.data(), static_cast<int>(text.size())); }

bool next_page_key(PageKey& key) {
    // Longer than any key name or character the browser gives.
    std::array<char, 64> name{};
    std::array<char, 64> code{};
    const int held =
        page_next_key(name.data(), static_cast<int>(name.size()), code.data(), static_cast<int>(code.size()));
    if (held < 0) return false;
    key.key = name.data();
    key.code = code.data();
    key.held = Modifiers{.shift = (held & 1) != 0, .ctrl = (held & 2) != 0, .alt = (held & 4) != 0};
    return true;
}

void sleep_until_key(double wait_ms) { page_sleep(wait_ms); }

void offer_download(std::string_view name, std::span<const std::uint8_t> bytes) {
    page_offer_download(name.data(), static_cast<int>(name.size()), bytes.data(), static_cast<int>(bytes.size()));
}

void report_end(int status, std::string_view text) {
    page_report_end(status, text.data(), static_cast<int>(text.size()));
}

}  // namespace web
