#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {
namespace {

using namespace std::literals;
using Kind = DecodedInput::Kind;

// One decoded result, comparable and printable.
struct Event {
    Kind kind = Kind::ignored;
    KeyStroke key{};
    std::size_t consumed = 0;
    bool operator==(const Event&) const = default;
};

void PrintTo(const Event& event, std::ostream* out) {
    constexpr const char* kinds[] = {"key", "break", "ignored", "incomplete"};
    *out << kinds[static_cast<int>(event.kind)];
    if (event.kind == Kind::key) {
        *out << "{" << int{event.key.character} << "," << int{event.key.scan} << "}";
    }
    *out << "/" << event.consumed;
}

Event key(std::uint8_t character, std::uint8_t scan, std::size_t consumed) {
    return {Kind::key, {character, scan}, consumed};
}

Event ignored(std::size_t consumed) { return {Kind::ignored, {}, consumed}; }

Event incomplete() { return {Kind::incomplete, {}, 0}; }

// Copied to a buffer of exactly their size, so that reading past the end shows.
std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

Event decode(std::string_view text, bool complete) {
    const std::vector<std::uint8_t> bytes = bytes_of(text);
    const DecodedInput result = decode_key(bytes, complete);
    Event event{result.kind, {}, result.consumed};
    if (result.kind == Kind::key) event.key = result.key;
    return event;
}

// Decodes until the input is used up or waits for more.
std::vector<Event> decode_all(std::string_view text, bool complete) {
    std::vector<Event> events;
    while (!text.empty()) {
        const Event event = decode(text, complete);
        events.push_back(event);
        if (event.kind == Kind::incomplete || event.consumed == 0) break;
        text.remove_prefix(event.consumed);
    }
    return events;
}

struct KeyCase {
    std::string_view bytes;
    KeyStroke key;
};

// Every family of key encodings: control bytes, ASCII, Alt, VT/xterm CSI and SS3 with and
// without modifiers, rxvt, the Linux console, the keypad, UTF-8.
constexpr KeyCase key_cases[] = {
    // Control keys.
    {"\r", {13, 28}},
    {"\n", {13, 28}},
    {"\x7f", {8, 14}},
    {"\b", {8, 14}},
    {"\t", {9, 15}},
    {"\x01", {1, 30}},
    {"\x0f", {15, 24}},
    {"\x1a", {26, 44}},
    {"\0"sv, {0, 3}},
    {"\x1c", {28, 43}},
    // Printable.
    {"a", {'a', 30}},
    {"A", {'A', 30}},
    {"b", {'b', 48}},
    {"1", {'1', 2}},
    {" ", {' ', 57}},
    // Alt as ESC and a letter or digit.
    {"\033a", {0, 30}},
    {"\033Z", {0, 44}},
    {"\0331", {0, 120}},
    {"\0330", {0, 129}},
    {"\033-", {0, 130}},
    {"\033N", {0, 49}},
    // VT/xterm cursor keys, plain and in application mode.
    {"\033[A", {0, 72}},
    {"\033[B", {0, 80}},
    {"\033[C", {0, 77}},
    {"\033[D", {0, 75}},
    {"\033[H", {0, 71}},
    {"\033[F", {0, 79}},
    {"\033OA", {0, 72}},
    {"\033OB", {0, 80}},
    {"\033OC", {0, 77}},
    {"\033OD", {0, 75}},
    {"\033OH", {0, 71}},
    {"\033OF", {0, 79}},
    // VT220 editing keys; rxvt's Home and End.
    {"\033[1~", {0, 71}},
    {"\033[2~", {0, 82}},
    {"\033[3~", {0, 83}},
    {"\033[4~", {0, 79}},
    {"\033[5~", {0, 73}},
    {"\033[6~", {0, 81}},
    {"\033[7~", {0, 71}},
    {"\033[8~", {0, 79}},
    // xterm modifiers: Shift stays plain, Alt wins over Ctrl wins over Shift, Meta counts as Alt.
    {"\033[1;2A", {0, 72}},
    {"\033[1;5A", {0, 141}},
    {"\033[1;3A", {0, 152}},
    {"\033[1;5B", {0, 145}},
    {"\033[1;3B", {0, 160}},
    {"\033[1;5C", {0, 116}},
    {"\033[1;3C", {0, 157}},
    {"\033[1;5D", {0, 115}},
    {"\033[1;3D", {0, 155}},
    {"\033[1;5H", {0, 119}},
    {"\033[1;3H", {0, 151}},
    {"\033[1;5F", {0, 117}},
    {"\033[1;3F", {0, 159}},
    {"\033[2;5~", {0, 146}},
    {"\033[2;3~", {0, 162}},
    {"\033[3;5~", {0, 147}},
    {"\033[3;3~", {0, 163}},
    {"\033[5;5~", {0, 132}},
    {"\033[5;3~", {0, 153}},
    {"\033[6;5~", {0, 118}},
    {"\033[6;3~", {0, 161}},
    {"\033[1;7A", {0, 152}},
    {"\033[1;6C", {0, 116}},
    {"\033[1;9D", {0, 155}},
    {"\033[;5A", {0, 141}},
    {"\033[1;2~", {0, 71}},
    // xterm's older modifier forms, as the only parameter.
    {"\033O5A", {0, 141}},
    {"\033O2P", {0, 84}},
    {"\033[5D", {0, 115}},
    // Function keys.
    {"\033OP", {0, 59}},
    {"\033OQ", {0, 60}},
    {"\033OR", {0, 61}},
    {"\033OS", {0, 62}},
    {"\033[11~", {0, 59}},
    {"\033[12~", {0, 60}},
    {"\033[13~", {0, 61}},
    {"\033[14~", {0, 62}},
    {"\033[15~", {0, 63}},
    {"\033[17~", {0, 64}},
    {"\033[18~", {0, 65}},
    {"\033[19~", {0, 66}},
    {"\033[20~", {0, 67}},
    {"\033[21~", {0, 68}},
    {"\033[23~", {0, 133}},
    {"\033[24~", {0, 134}},
    {"\033[1;2P", {0, 84}},
    {"\033[1;5Q", {0, 95}},
    {"\033[1;3R", {0, 106}},
    {"\033[1;5S", {0, 97}},
    {"\033[15;2~", {0, 88}},
    {"\033[21;2~", {0, 93}},
    {"\033[17;5~", {0, 99}},
    {"\033[21;5~", {0, 103}},
    {"\033[18;3~", {0, 110}},
    {"\033[21;3~", {0, 113}},
    {"\033[23;2~", {0, 135}},
    {"\033[24;2~", {0, 136}},
    {"\033[23;5~", {0, 137}},
    {"\033[24;5~", {0, 138}},
    {"\033[23;3~", {0, 139}},
    {"\033[24;3~", {0, 140}},
    // rxvt: modifiers in the final, case and numbers.
    {"\033[a", {0, 72}},
    {"\033[b", {0, 80}},
    {"\033[c", {0, 77}},
    {"\033[d", {0, 75}},
    {"\033Oa", {0, 141}},
    {"\033Ob", {0, 145}},
    {"\033Oc", {0, 116}},
    {"\033Od", {0, 115}},
    {"\033[7^", {0, 119}},
    {"\033[8^", {0, 117}},
    {"\033[5^", {0, 132}},
    {"\033[6^", {0, 118}},
    {"\033[2^", {0, 146}},
    {"\033[3^", {0, 147}},
    {"\033[7$", {0, 71}},
    {"\033[3$", {0, 83}},
    {"\033[11^", {0, 94}},
    {"\033[21^", {0, 103}},
    {"\033[24^", {0, 138}},
    {"\033[23$", {0, 135}},
    {"\033[11@", {0, 94}},
    {"\033[25~", {0, 86}},
    {"\033[26~", {0, 87}},
    {"\033[28~", {0, 88}},
    {"\033[29~", {0, 89}},
    {"\033[31~", {0, 90}},
    {"\033[32~", {0, 91}},
    {"\033[33~", {0, 92}},
    {"\033[34~", {0, 93}},
    {"\033[25^", {0, 96}},
    // rxvt's Alt: ESC before the sequence.
    {"\033\033[A", {0, 152}},
    {"\033\033[5~", {0, 153}},
    {"\033\033OP", {0, 104}},
    {"\033\033[24~", {0, 140}},
    // Linux console.
    {"\033[[A", {0, 59}},
    {"\033[[B", {0, 60}},
    {"\033[[C", {0, 61}},
    {"\033[[D", {0, 62}},
    {"\033[[E", {0, 63}},
    // Back tab and the keypad in application mode.
    {"\033[Z", {0, 15}},
    {"\033OM", {13, 28}},
    {"\033Ok", {'+', 78}},
    {"\033Oq", {'1', 79}},
    // UTF-8 characters of code page 437.
    {"\u00e9", {0x82, 0}},
    {"\u2591", {0xB0, 0}},
    {"\u263a", {0x01, 0}},
    {"\u2302", {0x7F, 0}},
    {"\u03c0", {0xE3, 0}},
};

// Sequences that are no key of the PC's: consumed whole, nothing typed.
std::vector<std::string> ignored_cases() {
    return {
        "\033[<0;10;20M",
        "\033[<0;10;20m",  // SGR mouse reports
        "\033[M !!",       // X10 mouse report: three raw bytes follow
        "\033[I",
        "\033[O",       // focus in, out
        "\033[12;40R",  // cursor position report
        "\033[200~",
        "\033[201~",                         // bracketed paste markers
        "\033[?1;2c",                        // device attributes
        "\033[2;1$y",                        // mode report
        "\033]11;rgb:0000/0000/0000\007",    // OSC ended by BEL
        "\033]11;rgb:0000/0000/0000\033\\",  // and by ST
        "\033P1$r0m\033\\",                  // DCS
        "\033_Gi=1;OK\033\\",                // APC
        "\033[1;2;3A",
        "\033[1:5A",  // more parameters than a key has
        "\033[16~",
        "\033[99~",
        "\033[~",  // numbers of no key
        "\033[27;5;9~",
        "\033[9u",  // modifyOtherKeys, CSI u
        "\033[E",
        "\033OE",
        "\033[G",  // keypad 5
        "\033[[Z",
        "\033[ q",                                                            // unknown Linux final, an intermediate
        "\033[" + std::string(300, '9') + ";" + std::string(300, '5') + "A",  // overlong numbers
    };
}

TEST(KeyDecoderTest, DecodesEveryKeyFormWholeWhetherOrNotMoreMayCome) {
    for (const KeyCase& c : key_cases) {
        for (const bool complete : {false, true}) {
            EXPECT_EQ(decode(c.bytes, complete), key(c.key.character, c.key.scan, c.bytes.size()))
                << testing::PrintToString(c.bytes) << " complete=" << complete;
        }
    }
}

TEST(KeyDecoderTest, CtrlCIsTheBreakKey) {
    EXPECT_EQ(decode("\x03", false).kind, Kind::break_key);
    EXPECT_EQ(decode("\x03"
                     "a",
                     false)
                  .consumed,
              1u);
}

// The whole printable range, checked against the keyboard rather than a copy of the table:
// each row of keys has consecutive scan codes, and a shifted character shares its key.
TEST(KeyDecoderTest, PrintableAsciiCarriesItsUsKeyboardScanCode) {
    struct Row {
        std::string_view keys, shifted;
        std::uint8_t first_scan;
    };
    const Row rows[] = {
        {"1234567890-=", "!@#$%^&*()_+", 2},
        {"qwertyuiop[]", "QWERTYUIOP{}", 16},
        {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
        {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
        {" ", " ", 57},
    };
    std::string seen;
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.keys.size(); ++i) {
            const auto scan = static_cast<std::uint8_t>(row.first_scan + i);
            for (const char c : {row.keys[i], row.shifted[i]}) {
                EXPECT_EQ(decode(std::string(1, c), false), key(static_cast<std::uint8_t>(c), scan, 1))
                    << "'" << c << "'";
                seen += c;
            }
        }
    }
    for (char c = 0x20; c < 0x7F; ++c) EXPECT_NE(seen.find(c), std::string::npos) << c;
}

TEST(KeyDecoderTest, IgnoresSequencesThatAreNoKeysWhole) {
    for (const std::string& bytes : ignored_cases()) {
        for (const bool complete : {false, true}) {
            EXPECT_EQ(decode(bytes, complete), ignored(bytes.size()))
                << testing::PrintToString(bytes) << " complete=" << complete;
        }
    }
}

TEST(KeyDecoderTest, WaitsOnEveryUnfinishedPrefix) {
    std::vector<std::string> sequences = ignored_cases();
    for (const KeyCase& c : key_cases) sequences.emplace_back(c.bytes);
    for (const std::string_view bytes : sequences) {
        for (std::size_t length = 1; length < bytes.size(); ++length) {
            EXPECT_EQ(decode(bytes.substr(0, length), false), incomplete())
                << testing::PrintToString(bytes.substr(0, length));
        }
    }
}

// Once nothing more is coming: a lone ESC is Esc, a bare introducer is what was typed, a
// sequence that lost its end is dropped.
TEST(KeyDecoderTest, DecidesWhatItHasWhenNothingMoreComes) {
    const Event esc = key(27, 1, 1);
    const struct {
        std::string_view bytes;
        std::vector<Event> events;
    } cases[] = {
        {"\033", {esc}},
        {"\033\033", {esc, esc}},
        {"\033[", {esc, key('[', 26, 1)}},
        {"\033O", {key(0, 24, 2)}},
        {"\033P", {key(0, 25, 2)}},
        {"\033]", {esc, key(']', 27, 1)}},
        {"\033\033[", {esc, esc, key('[', 26, 1)}},
        {"\033\033O", {esc, key(0, 24, 2)}},
        {"\033[1;5", {ignored(5)}},
        {"\033O5", {ignored(3)}},
        {"\033[[", {ignored(3)}},
        {"\033[M a", {ignored(5)}},
        {"\033]0;title", {ignored(9)}},
        {"\033\033[1;", {ignored(5)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode_all(c.bytes, true), c.events) << testing::PrintToString(c.bytes);
    }
}

// ESC before a byte that continues nothing is Esc and that key, decided at once.
TEST(KeyDecoderTest, EscBeforeAnotherKeyIsTwoKeys) {
    const Event esc = key(27, 1, 1);
    const struct {
        std::string_view bytes;
        std::vector<Event> events;
    } cases[] = {
        {"\033\r", {esc, key(13, 28, 1)}},
        {"\033.", {esc, key('.', 52, 1)}},
        {"\033\033x", {esc, key(0, 45, 2)}},
        {"\033[\001", {esc, key('[', 26, 1), key(1, 30, 1)}},
        {"\033O\r", {key(0, 24, 2), key(13, 28, 1)}},
        {"\033P\033x", {key(0, 25, 2), key(0, 45, 2)}},
        {"\033[1\r", {ignored(3), key(13, 28, 1)}},
        {"\033[[\r", {ignored(3), key(13, 28, 1)}},
        {"\033]0;t\033x", {ignored(5), key(0, 45, 2)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode_all(c.bytes, false), c.events) << testing::PrintToString(c.bytes);
    }
}

TEST(KeyDecoderTest, Utf8OutsideCodePage437AndInvalidBytesAreDropped) {
    const Event stray = ignored(1);
    const struct {
        std::string_view bytes;
        std::vector<Event> events;
    } cases[] = {
        {"\u20ac", {ignored(3)}},                            // euro sign: not in the table
        {"\U0001F600", {ignored(4)}},                        // emoji
        {"\u00a0", {ignored(2)}},                            // no-break space
        {"\x80", {stray}},                                   // lone continuation byte
        {"\xff\xfe", {stray, stray}},                        // never in UTF-8
        {"\xc0\xaf", {stray, stray}},                        // overlong '/'
        {"\xed\xa0\x80", {stray, stray, stray}},             // surrogate
        {"\xf4\x90\x80\x80", {stray, stray, stray, stray}},  // past U+10FFFF
        {"\xe2\x96"
         "a",
         {stray, stray, key('a', 30, 1)}},  // cut short by another key
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode_all(c.bytes, false), c.events) << testing::PrintToString(c.bytes);
    }
    // Cut short at the end of the input: waited for, then dropped byte by byte.
    EXPECT_EQ(decode("\xe2\x96", false).kind, Kind::incomplete);
    EXPECT_EQ(decode_all("\xe2\x96", true), (std::vector{stray, stray}));
}

// A burst of keys, as a fast typist or a paste delivers them, comes out in order.
TEST(KeyDecoderTest, DecodesConcatenatedKeysInOrder) {
    std::string burst;
    std::vector<Event> expected;
    const std::vector<std::string> noises = ignored_cases();
    for (std::size_t i = 0; i < std::size(key_cases); ++i) {
        const KeyCase& c = key_cases[i];
        burst += c.bytes;
        expected.push_back(key(c.key.character, c.key.scan, c.bytes.size()));
        const std::string& noise = noises[i % noises.size()];
        burst += noise;
        expected.push_back(ignored(noise.size()));
    }
    burst += "\033";
    expected.push_back(incomplete());
    EXPECT_EQ(decode_all(burst, false), expected);
}

TEST(KeyDecoderTest, EmptyInputWaits) { EXPECT_EQ(decode_key({}, true).kind, Kind::incomplete); }

}  // namespace
}  // namespace terminal
