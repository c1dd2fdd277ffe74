// Fuzz target for the key decoder. Whatever the bytes: every result stays inside its input,
// only an unfinished prefix waits and only while more may come, waiting never changes what was
// decided, and a decided result depends on its own bytes alone, not on what follows them.

#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "terminal/key_decoder.h"

namespace {

using terminal::DecodedInput;
using Kind = DecodedInput::Kind;

void check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "key decoder: %s\n", property);
    std::abort();
}

bool same(const DecodedInput& a, const DecodedInput& b) {
    return a.kind == b.kind && a.consumed == b.consumed && (a.kind != Kind::key || a.key == b.key);
}

// Decoded from a copy of exactly its own size, so that the sanitizer sees any read past it.
DecodedInput decode_copy(std::span<const std::uint8_t> bytes, bool complete) {
    const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    return terminal::decode_key(copy, complete);
}

void decode_through(std::span<const std::uint8_t> input, bool complete) {
    while (!input.empty()) {
        const DecodedInput result = terminal::decode_key(input, complete);
        if (result.kind == Kind::incomplete) {
            check(!complete, "incomplete although nothing more comes");
            check(result.consumed == 0, "incomplete consumed bytes");
            check(decode_copy(input, true).kind != Kind::incomplete, "undecided when complete");
            return;
        }
        check(result.consumed >= 1, "nothing consumed");
        check(result.consumed <= input.size(), "consumed past the input");
        check(result.kind != Kind::key || result.key.character != 0 || result.key.scan != 0, "a key of two zero codes");
        if (complete) {
            check(same(result, decode_copy(input.first(result.consumed), true)),
                  "the result depends on the bytes after it");
        } else {
            check(same(result, decode_copy(input, true)), "waiting changed a decided result");
        }
        input = input.subspan(result.consumed);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    decode_through(input, false);
    decode_through(input, true);
    return 0;
}
