// Runs a libFuzzer target without libFuzzer: feeds its entry point a fixed, reproducible series
// of inputs, so that its properties are checked by every build, whatever the compiler.
//
//   fuzz_replay RUNS [DICTIONARY]
//
// The inputs are every token of the dictionary (libFuzzer's format) and each of its prefixes,
// then RUNS generated ones: random bytes, runs of tokens, and runs of tokens mutated.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

// splitmix64: the same series on every platform.
class Random {
public:
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
    std::uint8_t byte() { return static_cast<std::uint8_t>(next()); }

private:
    std::uint64_t state_ = 1;
};

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A dictionary line is [name=]"value" with \\, \" and \xNN escapes; # starts a comment.
bool parse_token(const std::string& line, Bytes& token) {
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) return false;
    token.clear();
    for (std::size_t i = open + 1; i < close; ++i) {
        if (line[i] != '\\' || i + 1 >= close) {
            token.push_back(static_cast<std::uint8_t>(line[i]));
        } else if (line[i + 1] == 'x' && i + 3 < close && hex_digit(line[i + 2]) >= 0 && hex_digit(line[i + 3]) >= 0) {
            const int value = hex_digit(line[i + 2]) * 16 + hex_digit(line[i + 3]);
            token.push_back(static_cast<std::uint8_t>(value));
            i += 3;
        } else {
            token.push_back(static_cast<std::uint8_t>(line[++i]));
        }
    }
    return true;
}

std::vector<Bytes> read_dictionary(const char* path) {
    std::vector<Bytes> tokens;
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "fuzz_replay: cannot read %s\n", path);
        std::exit(2);
    }
    std::string line;
    Bytes token;
    while (std::getline(in, line)) {
        if (parse_token(line, token)) tokens.push_back(token);
    }
    return tokens;
}

// Each input in a buffer of exactly its size, so that the sanitizer sees any read past it.
void run(const Bytes& input) {
    const Bytes copy(input);
    LLVMFuzzerTestOneInput(copy.data(), copy.size());
}

Bytes random_bytes(Random& random, std::size_t max_length) {
    Bytes bytes(random.below(max_length + 1));
    for (std::uint8_t& byte : bytes) byte = random.byte();
    return bytes;
}

Bytes token_run(Random& random, const std::vector<Bytes>& tokens) {
    Bytes bytes;
    const std::size_t count = 1 + random.below(8);
    for (std::size_t i = 0; i < count; ++i) {
        if (tokens.empty() || random.below(4) == 0) {
            bytes.push_back(random.byte());
        } else {
            const Bytes& token = tokens[random.below(tokens.size())];
            bytes.insert(bytes.end(), token.begin(), token.end());
        }
    }
    return bytes;
}

// Flips a bit, replaces, inserts or deletes a byte, or cuts the input short, a few times.
void mutate(Random& random, Bytes& bytes) {
    const std::size_t count = 1 + random.below(4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = random.below(bytes.size() + 1);
        const auto position = bytes.begin() + static_cast<std::ptrdiff_t>(at);
        const bool inside = at < bytes.size();
        switch (random.below(5)) {
        case 0:
            if (inside) bytes[at] ^= static_cast<std::uint8_t>(1u << random.below(8));
            break;
        case 1:
            if (inside) bytes[at] = random.byte();
            break;
        case 2:
            bytes.insert(position, random.byte());
            break;
        case 3:
            if (inside) bytes.erase(position);
            break;
        default:
            bytes.resize(at);
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: fuzz_replay RUNS [DICTIONARY]\n");
        return 2;
    }
    const unsigned long runs = std::strtoul(argv[1], nullptr, 10);
    const std::vector<Bytes> tokens = argc == 3 ? read_dictionary(argv[2]) : std::vector<Bytes>{};

    run({});
    for (const Bytes& token : tokens) {
        for (std::size_t length = 1; length <= token.size(); ++length) {
            run(Bytes(token.begin(), token.begin() + static_cast<std::ptrdiff_t>(length)));
        }
    }
    Random random;
    for (unsigned long i = 0; i < runs; ++i) {
        Bytes input;
        switch (i % 3) {
        case 0:
            input = random_bytes(random, 64);
            break;
        case 1:
            input = token_run(random, tokens);
            break;
        default:
            input = token_run(random, tokens);
            mutate(random, input);
            break;
        }
        run(input);
    }
    std::printf("fuzz_replay: %zu tokens, %lu generated inputs, all passed\n", tokens.size(), runs);
    return 0;
}
