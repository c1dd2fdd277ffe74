#include "recording/cast_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>

#include "console/blink_timing.h"
#include "console/vga_colour.h"
#include "posix/transfer.h"
#include "terminal/terminal_renderer.h"

namespace recording {

namespace {

// Written out once this much has gathered.
constexpr std::size_t flush_bytes = 64 * 1024;

std::string hex_colour(console::Rgb colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

// Seconds with microseconds, as asciicast times are given.
std::string seconds(std::uint64_t at_us) {
    char text[32];
    std::snprintf(text, sizeof text, "%llu.%06llu", static_cast<unsigned long long>(at_us / 1'000'000),
                  static_cast<unsigned long long>(at_us % 1'000'000));
    return text;
}

}  // namespace

std::uint64_t next_terminal_change_us(const console::Display& display, std::uint64_t now_us) {
    if (!terminal::has_blinking_cells(terminal::display_state(display, true))) return console::forever_us;
    return console::next_blink_change_us(now_us);
}

std::string json_string(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string cast_header(const std::string& title) {
    // The theme is the VGA's 16 colours in the ANSI order that the player's palette takes,
    // light grey on black as the PC starts.
    std::string palette;
    for (unsigned ansi = 0; ansi < 16; ++ansi) {
        if (ansi > 0) palette += ':';
        palette += hex_colour(console::vga_colour(console::text_colour_of_ansi(ansi)));
    }
    std::string header = "{\"version\": 2, \"width\": " + std::to_string(console::screen_columns) +
                         ", \"height\": " + std::to_string(console::screen_rows);
    if (!title.empty()) header += ", \"title\": " + json_string(title);
    header += ", \"theme\": {\"fg\": " + json_string(hex_colour(console::vga_colour(7))) +
              ", \"bg\": " + json_string(hex_colour(console::vga_colour(0))) +
              ", \"palette\": " + json_string(palette) + "}}\n";
    return header;
}

struct CastWriter::State {
    std::filesystem::path path;
    int descriptor = -1;
    std::string pending;
    std::uint64_t written = 0;
    terminal::TerminalState terminal;

    ~State() {
        if (descriptor >= 0) ::close(descriptor);
    }

    posix::Result<void> flush() {
        const posix::Transfer transfer = posix::write_all(
            descriptor, std::span(reinterpret_cast<const std::uint8_t*>(pending.data()), pending.size()));
        written += transfer.bytes;
        if (transfer.bytes != pending.size()) {
            return posix::Problem{"cannot write " + path.string() + ": " +
                                  std::strerror(transfer.error != 0 ? transfer.error : ENOSPC)};
        }
        pending.clear();
        return {};
    }

    posix::Result<void> event(std::uint64_t at_us, std::string_view output) {
        pending += "[" + seconds(at_us) + ", \"o\", " + json_string(output) + "]\n";
        return pending.size() >= flush_bytes ? flush() : posix::Result<void>{};
    }
};

CastWriter::CastWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}
CastWriter::CastWriter(CastWriter&&) noexcept = default;
CastWriter& CastWriter::operator=(CastWriter&&) noexcept = default;
CastWriter::~CastWriter() = default;

posix::Result<CastWriter> CastWriter::open(const std::filesystem::path& path, const std::string& title) {
    auto state = std::make_unique<State>();
    state->path = path;
    state->descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (state->descriptor < 0) return posix::Problem{"cannot write " + path.string() + ": " + std::strerror(errno)};
    state->pending = cast_header(title);
    return CastWriter(std::move(state));
}

posix::Result<void> CastWriter::add(const console::Display& display, std::uint64_t at_us) {
    // A recording is played back whole: it needs no synchronized output.
    const std::string bytes =
        terminal::render_frame(state_->terminal, terminal::display_state(display, console::blink_visible_at(at_us)),
                               terminal::ColourMode::true_colour, {.synchronized_output = false});
    if (bytes.empty()) return {};
    return state_->event(at_us, bytes);
}

posix::Result<void> CastWriter::finish(std::uint64_t end_us) {
    if (const posix::Result<void> marked = state_->event(end_us, ""); !marked) return marked;
    if (const posix::Result<void> flushed = state_->flush(); !flushed) return flushed;
    const int descriptor = state_->descriptor;
    state_->descriptor = -1;
    if (::close(descriptor) != 0)
        return posix::Problem{"cannot write " + state_->path.string() + ": " + std::strerror(errno)};
    return {};
}

std::uint64_t CastWriter::bytes_so_far() const { return state_->written + state_->pending.size(); }

}  // namespace recording
