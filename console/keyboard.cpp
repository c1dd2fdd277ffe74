#include "console/keyboard.h"

#include "console/ascii.h"
#include "console/console_writer.h"

namespace console {

std::optional<KeyStroke> key_named(std::string_view name) {
    for (const NamedKey& named : named_keys) {
        if (ascii_iequal(named.name, name)) return named.key;
    }
    if (name.size() == 1 && name[0] >= 0x20 && name[0] < 0x7F) {
        return printable_key(static_cast<std::uint8_t>(name[0]));
    }
    return std::nullopt;
}

std::uint8_t read_key(Machine& machine) {
    if (machine.keyboard.pending_scan) {
        const std::uint8_t scan_code = *machine.keyboard.pending_scan;
        machine.keyboard.pending_scan.reset();
        return scan_code;
    }
    machine.front_end->present(machine.display);
    for (;;) {
        stop_on_break(machine);
        if (!machine.keyboard.buffer.empty()) break;
        machine.front_end->wait_until(machine, forever_us, true);
    }
    const KeyStroke key = machine.keyboard.buffer.front();
    machine.keyboard.buffer.pop_front();
    if (key.character == 0) machine.keyboard.pending_scan = key.scan;
    return key.character;
}

bool key_waiting(Machine& machine) {
    if (machine.keyboard.pending_scan) return true;
    FrontEnd& front_end = *machine.front_end;
    front_end.present(machine.display);
    front_end.wait_until(machine, front_end.now_us(), true);
    stop_on_break(machine);
    return !machine.keyboard.buffer.empty();
}

}  // namespace console
