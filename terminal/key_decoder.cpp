#include "terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <optional>

#include "console/bios_keys.h"
#include "console/cp437.h"
#include "console/utf8.h"

// Terminals send a key as a byte, a UTF-8 character or an escape sequence. The sequences come
// in the forms of the VT220, xterm, rxvt and the Linux console:
//
//   CSI  ESC [ parameters intermediates final    parameters 0x30-0x3F, intermediates 0x20-0x2F,
//                                                final 0x40-0x7E
//   SS3  ESC O parameters final                  (xterm puts an old-style modifier in between)
//   DCS, OSC, APC  ESC P / ESC ] / ESC _ ... ST  ST is ESC \; BEL ends them too
//
// Modifiers ride as a parameter 1 + bits (Shift 1, Alt 2, Ctrl 4, Meta 8), or in rxvt's final
// byte (^ Ctrl, $ Shift, @ Ctrl-Shift), or in the case of the final letter. Alt alone also
// arrives as ESC before the key.

namespace terminal {
namespace {

using Input = std::span<const std::uint8_t>;
using Kind = DecodedInput::Kind;

constexpr std::uint8_t esc = 0x1B;
constexpr std::uint8_t bel = 0x07;
constexpr std::uint8_t ctrl_c = 0x03;
constexpr std::uint8_t delete_byte = 0x7F;

constexpr KeyStroke escape_key = console::control_character_key(console::ControlCharacterKey::escape, {});
constexpr KeyStroke backspace_key = console::control_character_key(console::ControlCharacterKey::backspace, {});
constexpr KeyStroke break_stroke = console::control_keys[ctrl_c];

// ---------------------------------------------------------------------------------------------
// BIOS keystrokes (US keyboard): console/bios_keys.h

using console::alt_scan;
using console::control_keys;
using console::printable_scans;
using Extended = console::ExtendedKey;

// ---------------------------------------------------------------------------------------------
// Terminal sequences

using Modifiers = std::uint8_t;
constexpr Modifiers no_modifiers = 0;
constexpr Modifiers shift = 1;
constexpr Modifiers alt = 2;
constexpr Modifiers ctrl = 4;
constexpr Modifiers meta = 8;

struct FinalKey {
    std::uint8_t final;
    Extended key;
    Modifiers implied;
};

// ESC [ x, also ESC [ 1 ; m x. Lower-case arrows are rxvt's Shift ones.
constexpr std::array<FinalKey, 15> csi_letter_keys = {{
    {'A', Extended::up, no_modifiers},
    {'B', Extended::down, no_modifiers},
    {'C', Extended::right, no_modifiers},
    {'D', Extended::left, no_modifiers},
    {'H', Extended::home, no_modifiers},
    {'F', Extended::end, no_modifiers},
    {'P', Extended::f1, no_modifiers},
    {'Q', Extended::f2, no_modifiers},
    {'R', Extended::f3, no_modifiers},
    {'S', Extended::f4, no_modifiers},
    {'Z', Extended::back_tab, no_modifiers},
    {'a', Extended::up, shift},
    {'b', Extended::down, shift},
    {'c', Extended::right, shift},
    {'d', Extended::left, shift},
}};

// ESC O x, also ESC O m x. Lower-case arrows are rxvt's Ctrl ones.
constexpr std::array<FinalKey, 14> ss3_letter_keys = {{
    {'A', Extended::up, no_modifiers},
    {'B', Extended::down, no_modifiers},
    {'C', Extended::right, no_modifiers},
    {'D', Extended::left, no_modifiers},
    {'H', Extended::home, no_modifiers},
    {'F', Extended::end, no_modifiers},
    {'P', Extended::f1, no_modifiers},
    {'Q', Extended::f2, no_modifiers},
    {'R', Extended::f3, no_modifiers},
    {'S', Extended::f4, no_modifiers},
    {'a', Extended::up, ctrl},
    {'b', Extended::down, ctrl},
    {'c', Extended::right, ctrl},
    {'d', Extended::left, ctrl},
}};

// ESC [ [ x: the Linux console's F1-F5.
constexpr std::array<FinalKey, 5> linux_function_keys = {{
    {'A', Extended::f1, no_modifiers},
    {'B', Extended::f2, no_modifiers},
    {'C', Extended::f3, no_modifiers},
    {'D', Extended::f4, no_modifiers},
    {'E', Extended::f5, no_modifiers},
}};

// ESC [ n ~. 1-6 are the VT220 editing keys, 7 and 8 rxvt's Home and End; 25-34 are the
// VT220's F13-F20, which rxvt and the Linux console send for Shift-F3 to Shift-F10.
struct NumberedKey {
    unsigned number;
    Extended key;
    Modifiers implied;
};
constexpr std::array<NumberedKey, 28> csi_numbered_keys = {{
    {1, Extended::home, no_modifiers},
    {2, Extended::insert, no_modifiers},
    {3, Extended::del, no_modifiers},
    {4, Extended::end, no_modifiers},
    {5, Extended::page_up, no_modifiers},
    {6, Extended::page_down, no_modifiers},
    {7, Extended::home, no_modifiers},
    {8, Extended::end, no_modifiers},
    {11, Extended::f1, no_modifiers},
    {12, Extended::f2, no_modifiers},
    {13, Extended::f3, no_modifiers},
    {14, Extended::f4, no_modifiers},
    {15, Extended::f5, no_modifiers},
    {17, Extended::f6, no_modifiers},
    {18, Extended::f7, no_modifiers},
    {19, Extended::f8, no_modifiers},
    {20, Extended::f9, no_modifiers},
    {21, Extended::f10, no_modifiers},
    {23, Extended::f11, no_modifiers},
    {24, Extended::f12, no_modifiers},
    {25, Extended::f3, shift},
    {26, Extended::f4, shift},
    {28, Extended::f5, shift},
    {29, Extended::f6, shift},
    {31, Extended::f7, shift},
    {32, Extended::f8, shift},
    {33, Extended::f9, shift},
    {34, Extended::f10, shift},
}};

// The finals of the numbered form; rxvt names its modifiers by them.
struct NumberedFinal {
    std::uint8_t final;
    Modifiers implied;
};
constexpr std::array<NumberedFinal, 4> numbered_finals = {{
    {'~', no_modifiers},
    {'^', ctrl},
    {'$', shift},
    {'@', ctrl | shift},
}};

// ESC O x from the keypad in application mode.
struct KeypadKey {
    std::uint8_t final;
    KeyStroke key;
};
constexpr std::array<KeypadKey, 18> ss3_keypad_keys = {{
    {'M', console::control_character_key(console::ControlCharacterKey::enter, {})},
    {'X', {'=', 13}},
    {'j', {'*', 55}},
    {'k', {'+', 78}},
    {'l', {',', 51}},
    {'m', {'-', 74}},
    {'n', {'.', 83}},
    {'o', {'/', 53}},
    {'p', {'0', 82}},
    {'q', {'1', 79}},
    {'r', {'2', 80}},
    {'s', {'3', 81}},
    {'t', {'4', 75}},
    {'u', {'5', 76}},
    {'v', {'6', 77}},
    {'w', {'7', 71}},
    {'x', {'8', 72}},
    {'y', {'9', 73}},
}};

// ---------------------------------------------------------------------------------------------

template <typename Table, typename Value, typename Field>
auto find_entry(const Table& table, Value value, Field field) -> const typename Table::value_type* {
    const auto found = std::ranges::find(table, value, field);
    return found == table.end() ? nullptr : &*found;
}

DecodedInput key(KeyStroke stroke, std::size_t consumed) { return {Kind::key, consumed, stroke}; }

DecodedInput ignored(std::size_t consumed) { return {Kind::ignored, consumed, {}}; }

DecodedInput incomplete() { return {Kind::incomplete, 0, {}}; }

KeyStroke extended_stroke(Extended extended, Modifiers modifiers) {
    return console::extended_key(
        extended,
        {.shift = (modifiers & shift) != 0, .ctrl = (modifiers & ctrl) != 0, .alt = (modifiers & (alt | meta)) != 0});
}

// A modifier parameter is 1 + bits; empty or 0 means none. Bits past Meta (kitty's locks) do
// not change the key.
Modifiers parameter_modifiers(unsigned parameter) {
    return parameter == 0 ? no_modifiers : static_cast<Modifiers>((parameter - 1) & 0x0F);
}

// ESC and one byte that starts nothing longer: Alt with that key where the PC has it,
// otherwise Esc, and the byte is a key of its own.
DecodedInput decode_alt_key(Input input) {
    if (const auto scan = alt_scan(input[1])) return key({0, *scan}, 2);
    return key(escape_key, 1);
}

// A sequence cut short. Once no more bytes are coming, a bare introducer was typed (Alt-O, or
// Esc and [); anything longer is a key sequence that lost its end, and typing its pieces as
// keys would surprise more than dropping it.
DecodedInput unfinished(Input input, bool complete) {
    if (!complete) return incomplete();
    if (input.size() == 2) return decode_alt_key(input);
    return ignored(input.size());
}

// A byte that cannot continue the sequence ends it just before that byte.
DecodedInput malformed(Input input, std::size_t length) {
    return length == 2 ? decode_alt_key(input) : ignored(length);
}

// The parts of a CSI or SS3 sequence that matter for keys: up to two numeric parameters.
struct ControlSequence {
    enum class End { final, unfinished, malformed };
    End end = End::unfinished;
    std::size_t length = 0;  // from the ESC through the final, or up to where it stops
    std::uint8_t final = 0;
    std::array<unsigned, 2> numbers{};
    std::size_t fields = 0;  // parameters given, counted up to three
    bool plain = true;       // only digits and ';', no intermediates
};

// Numbers saturate here, which no key's parameter reaches.
constexpr unsigned number_limit = 65535;

ControlSequence scan_control(Input input, bool intermediates_allowed) {
    ControlSequence sequence;
    std::size_t i = 2;
    for (; i < input.size() && input[i] >= 0x30 && input[i] <= 0x3F; ++i) {
        const std::uint8_t byte = input[i];
        if (sequence.fields == 0) sequence.fields = 1;
        if (byte >= '0' && byte <= '9') {
            if (sequence.fields <= sequence.numbers.size()) {
                unsigned& number = sequence.numbers[sequence.fields - 1];
                number = std::min(number * 10 + (byte - '0'), number_limit);
            }
        } else if (byte == ';') {
            if (sequence.fields <= sequence.numbers.size()) ++sequence.fields;
        } else {
            sequence.plain = false;
        }
    }
    // rxvt ends Shift keys with '$', an intermediate byte to everyone else. After a lone
    // number nothing else uses it (DECRPM replies carry two).
    const bool rxvt_shift =
        intermediates_allowed && i < input.size() && input[i] == '$' && sequence.fields == 1 && sequence.plain;
    if (!rxvt_shift && intermediates_allowed) {
        for (; i < input.size() && input[i] >= 0x20 && input[i] <= 0x2F; ++i) {
            sequence.plain = false;
        }
    }
    if (i == input.size()) {
        sequence.end = ControlSequence::End::unfinished;
        sequence.length = i;
    } else if (rxvt_shift || (input[i] >= 0x40 && input[i] <= 0x7E)) {
        sequence.end = ControlSequence::End::final;
        sequence.final = input[i];
        sequence.length = i + 1;
    } else {
        sequence.end = ControlSequence::End::malformed;
        sequence.length = i;
    }
    return sequence;
}

// Letter forms carry the modifier after a 1 (ESC [ 1 ; 5 A) or, in xterm's older form, as
// the only parameter (ESC O 5 A). Two parameters with another first one are a report, such as
// a cursor position, and no key.
std::optional<Modifiers> letter_modifiers(const ControlSequence& sequence) {
    if (sequence.fields == 2) {
        if (sequence.numbers[0] > 1) return std::nullopt;
        return parameter_modifiers(sequence.numbers[1]);
    }
    return parameter_modifiers(sequence.numbers[0]);
}

template <typename Table>
std::optional<KeyStroke> letter_key(const Table& table, const ControlSequence& sequence, Modifiers extra) {
    const FinalKey* entry = find_entry(table, sequence.final, &FinalKey::final);
    if (entry == nullptr) return std::nullopt;
    const auto modifiers = letter_modifiers(sequence);
    if (!modifiers) return std::nullopt;
    return extended_stroke(entry->key, entry->implied | *modifiers | extra);
}

std::optional<KeyStroke> numbered_key(const ControlSequence& sequence, Modifiers extra) {
    const NumberedFinal* final = find_entry(numbered_finals, sequence.final, &NumberedFinal::final);
    if (final == nullptr) return std::nullopt;
    const NumberedKey* entry = find_entry(csi_numbered_keys, sequence.numbers[0], &NumberedKey::number);
    if (entry == nullptr) return std::nullopt;
    Modifiers modifiers = entry->implied | final->implied | extra;
    if (sequence.fields == 2) modifiers |= parameter_modifiers(sequence.numbers[1]);
    return extended_stroke(entry->key, modifiers);
}

DecodedInput decided(std::optional<KeyStroke> stroke, std::size_t length) {
    return stroke ? key(*stroke, length) : ignored(length);
}

// One final after ESC [ [, outside the CSI grammar.
DecodedInput decode_linux_function_key(Input input, bool complete, Modifiers extra) {
    constexpr std::size_t length = 4;
    if (input.size() < length) return unfinished(input, complete);
    const std::uint8_t final = input[3];
    if (final < 0x40 || final > 0x7E) return ignored(length - 1);
    const FinalKey* entry = find_entry(linux_function_keys, final, &FinalKey::final);
    if (entry == nullptr) return ignored(length);
    return key(extended_stroke(entry->key, extra), length);
}

// `extra` holds the modifiers of an ESC in front of the sequence.
DecodedInput decode_csi(Input input, bool complete, Modifiers extra) {
    if (input.size() > 2 && input[2] == '[') {
        return decode_linux_function_key(input, complete, extra);
    }
    const ControlSequence sequence = scan_control(input, true);
    if (sequence.end == ControlSequence::End::unfinished) return unfinished(input, complete);
    if (sequence.end == ControlSequence::End::malformed) return malformed(input, sequence.length);

    // An X10 mouse report puts three raw bytes (button, column, row) after ESC [ M.
    constexpr std::size_t x10_mouse_length = 6;
    if (sequence.final == 'M' && sequence.length == 3) {
        if (input.size() < x10_mouse_length) return unfinished(input, complete);
        return ignored(x10_mouse_length);
    }

    if (!sequence.plain || sequence.fields > 2) return ignored(sequence.length);
    if (const auto stroke = numbered_key(sequence, extra)) return key(*stroke, sequence.length);
    return decided(letter_key(csi_letter_keys, sequence, extra), sequence.length);
}

DecodedInput decode_ss3(Input input, bool complete, Modifiers extra) {
    const ControlSequence sequence = scan_control(input, false);
    if (sequence.end == ControlSequence::End::unfinished) return unfinished(input, complete);
    if (sequence.end == ControlSequence::End::malformed) return malformed(input, sequence.length);
    if (!sequence.plain || sequence.fields > 2) return ignored(sequence.length);
    if (const KeypadKey* keypad = find_entry(ss3_keypad_keys, sequence.final, &KeypadKey::final)) {
        return key(keypad->key, sequence.length);
    }
    return decided(letter_key(ss3_letter_keys, sequence, extra), sequence.length);
}

// DCS, OSC and APC strings are replies to queries, never keys; they run to ST or BEL, and any
// other ESC cuts them short.
DecodedInput decode_string(Input input, bool complete) {
    for (std::size_t i = 2; i < input.size(); ++i) {
        if (input[i] == bel) return ignored(i + 1);
        if (input[i] != esc) continue;
        if (i + 1 == input.size()) break;
        if (input[i + 1] == '\\') return ignored(i + 2);
        return malformed(input, i);
    }
    return unfinished(input, complete);
}

// rxvt sends Alt with a cursor or function key as ESC before the key's own sequence.
DecodedInput decode_alt_sequence(Input input, bool complete) {
    const Input rest = input.subspan(1);
    if (rest.size() == 1) return complete ? key(escape_key, 1) : incomplete();
    DecodedInput inner;
    if (rest[1] == '[') {
        inner = decode_csi(rest, complete, alt);
    } else if (rest[1] == 'O') {
        inner = decode_ss3(rest, complete, alt);
    } else {
        return key(escape_key, 1);
    }
    if (inner.kind == Kind::incomplete) return inner;
    // The second ESC went with a bare introducer: two keys, the first of them Esc.
    if (inner.consumed <= 2) return key(escape_key, 1);
    ++inner.consumed;
    return inner;
}

DecodedInput decode_escape(Input input, bool complete) {
    if (input.size() == 1) return complete ? key(escape_key, 1) : incomplete();
    switch (input[1]) {
    case '[':
        return decode_csi(input, complete, no_modifiers);
    case 'O':
        return decode_ss3(input, complete, no_modifiers);
    case 'P':
    case ']':
    case '_':
        return decode_string(input, complete);
    case esc:
        return decode_alt_sequence(input, complete);
    default:
        return decode_alt_key(input);
    }
}

// Bytes that are no UTF-8 are dropped one at a time, as is a character cut short for good.
DecodedInput decode_utf8_key(Input input, bool complete) {
    const console::Utf8Character character = console::decode_utf8(input);
    switch (character.status) {
    case console::Utf8Character::Status::incomplete:
        return complete ? ignored(1) : incomplete();
    case console::Utf8Character::Status::invalid:
        return ignored(1);
    case console::Utf8Character::Status::valid:
        break;
    }
    // Bytes below 80h are keys of their own, so the code point is at least 80h and no blank is
    // in question; U+00A0 has no code and is dropped.
    const auto code = console::unicode_to_cp437(character.code_point);
    return code ? key({*code, 0}, character.length) : ignored(character.length);
}

}  // namespace

DecodedInput decode_key(std::span<const std::uint8_t> input, bool complete) {
    if (input.empty()) return incomplete();
    const std::uint8_t first = input[0];
    if (first == esc) return decode_escape(input, complete);
    if (first == ctrl_c) return {Kind::break_key, 1, break_stroke};
    if (first == delete_byte) return key(backspace_key, 1);
    if (first < 0x20) return key(control_keys[first], 1);
    if (first < 0x7F) return key({first, printable_scans[first - 0x20]}, 1);
    return decode_utf8_key(input, complete);
}

}  // namespace terminal
