#include "terminal/terminal_input.h"

#include <algorithm>

#include "terminal/key_decoder.h"

namespace terminal {

namespace {

// No key's sequence is this long: a longer prefix is garbage and is taken as it stands.
constexpr std::size_t longest_prefix = 64;

}  // namespace

void TerminalInput::add(std::span<const std::uint8_t> bytes, std::uint64_t now_us) {
    if (bytes.empty()) return;
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    last_arrival_us_ = now_us;
}

void TerminalInput::deliver(Machine& machine, std::uint64_t now_us, Keys keys) {
    const bool waited_out =
        keys == Keys::dropped || now_us >= last_arrival_us_ + lone_escape_wait_us || pending_.size() > longest_prefix;
    std::size_t start = 0;
    while (start < pending_.size()) {
        const DecodedInput decoded = decode_key(std::span<const std::uint8_t>(pending_).subspan(start), waited_out);
        if (decoded.kind == DecodedInput::Kind::incomplete) break;
        if (decoded.kind == DecodedInput::Kind::key && keys == Keys::delivered) console::push_key(machine, decoded.key);
        if (decoded.kind == DecodedInput::Kind::break_key) console::press_break(machine);
        // Always move on, so that no input can hold the loop.
        start += std::max<std::size_t>(1, std::min(decoded.consumed, pending_.size() - start));
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start));
}

std::uint64_t TerminalInput::prefix_deadline_us() const {
    return pending_.empty() ? console::forever_us : last_arrival_us_ + lone_escape_wait_us;
}

}  // namespace terminal
