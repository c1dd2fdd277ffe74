#pragma once

// An asciicast (version 2, as asciinema's player plays it) of what the terminal front end shows:
// a header (80 x 25, the title, a theme of the VGA's colours), then each change of the picture
// as the bytes that the terminal renderer sends for it, in true colour, at its moment on the
// clock. As in a terminal, blinking text is drawn by the renderer itself, the cursor by the
// player. A display that changes nothing the terminal shows adds no event.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "console/machine.h"
#include "posix/result.h"

namespace recording {

// The first moment after now_us at which the terminal's picture of the display changes by
// itself (its blinking text turns); forever_us when it never does.
std::uint64_t next_terminal_change_us(const console::Display& display, std::uint64_t now_us);

// The header line: {"version": 2, "width": 80, "height": 25, "title": ..., "theme": ...}.
std::string cast_header(const std::string& title);

// Text as a JSON string, quotes included.
std::string json_string(std::string_view text);

class CastWriter {
public:
    // A writer of `path`, made or emptied, which it writes as the displays come.
    static posix::Result<CastWriter> open(const std::filesystem::path& path, const std::string& title);
    CastWriter(CastWriter&&) noexcept;
    CastWriter& operator=(CastWriter&&) noexcept;
    ~CastWriter();

    // Displays come in time order: what the terminal shows of `display` from at_us on, the
    // blink in its phase at that moment.
    posix::Result<void> add(const console::Display& display, std::uint64_t at_us);
    // The recording lasts until end_us: an empty event marks it.
    posix::Result<void> finish(std::uint64_t end_us);
    std::uint64_t bytes_so_far() const;

private:
    struct State;
    explicit CastWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace recording
