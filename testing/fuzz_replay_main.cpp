// Runs a libFuzzer target without libFuzzer: feeds its entry point a fixed, reproducible series
// of inputs, so that its properties are checked by every build, whatever the compiler.
//
//   fuzz_replay [-runs=N] [-dict=FILE] [-max_len=N] [CORPUS...]
//
// The options are libFuzzer's own, and so is a CORPUS: a directory or a single file. The inputs
// are the empty one, every token of the dictionary (libFuzzer's format) and each of its
// prefixes, every corpus file whole (a directory's in the order of their paths), then N
// generated ones (20000 without -runs): random bytes, runs of tokens, runs of tokens mutated and
// corpus files mutated. A generated input is at most -max_len bytes long (no limit without it).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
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

// Flips a bit, replaces, inserts or deletes a byte, inserts a token or cuts the input short, a
// few times.
void mutate(Random& random, Bytes& bytes, const std::vector<Bytes>& tokens) {
    const std::size_t count = 1 + random.below(4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = random.below(bytes.size() + 1);
        const auto position = bytes.begin() + static_cast<std::ptrdiff_t>(at);
        const bool inside = at < bytes.size();
        switch (random.below(6)) {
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
        case 4:
            if (!tokens.empty()) {
                const Bytes& token = tokens[random.below(tokens.size())];
                bytes.insert(position, token.begin(), token.end());
            }
            break;
        default:
            bytes.resize(at);
            break;
        }
    }
}

Bytes read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file, or every file under a directory in the order of their paths.
std::vector<Bytes> read_corpus(const char* path) {
    std::error_code failure;
    if (std::filesystem::is_regular_file(path, failure)) return {read_bytes(path)};
    std::vector<std::filesystem::path> paths;
    for (std::filesystem::recursive_directory_iterator entry(path, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        if (entry->is_regular_file()) paths.push_back(entry->path());
    }
    if (failure) {
        std::fprintf(stderr, "fuzz_replay: cannot read the corpus %s: %s\n", path, failure.message().c_str());
        std::exit(2);
    }
    std::sort(paths.begin(), paths.end());
    std::vector<Bytes> files;
    for (const auto& file : paths) files.push_back(read_bytes(file));
    return files;
}

struct Options {
    unsigned long runs = 20000;
    std::size_t max_len = static_cast<std::size_t>(-1);
    std::vector<Bytes> tokens;
    std::vector<Bytes> corpus;
};

// The value of "-name=value" when the argument is that option.
const char* option_value(const char* argument, std::string_view name) {
    const std::string_view given(argument);
    if (given.size() <= name.size() + 2 || given[0] != '-' || given.substr(1, name.size()) != name ||
        given[name.size() + 1] != '=') {
        return nullptr;
    }
    return argument + name.size() + 2;
}

Options parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (const char* runs = option_value(argv[i], "runs")) {
            options.runs = std::strtoul(runs, nullptr, 10);
        } else if (const char* max_len = option_value(argv[i], "max_len")) {
            options.max_len = std::strtoul(max_len, nullptr, 10);
        } else if (const char* dictionary = option_value(argv[i], "dict")) {
            options.tokens = read_dictionary(dictionary);
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: fuzz_replay [-runs=N] [-dict=FILE] [-max_len=N] [CORPUS...]\n");
            std::exit(2);
        } else {
            std::vector<Bytes> files = read_corpus(argv[i]);
            options.corpus.insert(options.corpus.end(), files.begin(), files.end());
        }
    }
    return options;
}

Bytes generated(Random& random, const Options& options, unsigned long run) {
    const std::size_t kinds = options.corpus.empty() ? 3 : 4;
    Bytes input;
    switch (run % kinds) {
    case 0:
        input = random_bytes(random, 64);
        break;
    case 1:
        input = token_run(random, options.tokens);
        break;
    case 2:
        input = token_run(random, options.tokens);
        mutate(random, input, options.tokens);
        break;
    default:
        input = options.corpus[random.below(options.corpus.size())];
        mutate(random, input, options.tokens);
        break;
    }
    if (input.size() > options.max_len) input.resize(options.max_len);
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse_options(argc, argv);

    run({});
    for (const Bytes& token : options.tokens) {
        for (std::size_t length = 1; length <= token.size(); ++length) {
            run(Bytes(token.begin(), token.begin() + static_cast<std::ptrdiff_t>(length)));
        }
    }
    for (const Bytes& file : options.corpus) run(file);
    Random random;
    for (unsigned long i = 0; i < options.runs; ++i) run(generated(random, options, i));
    std::printf("fuzz_replay: %zu tokens, %zu corpus files, %lu generated inputs, all passed\n", options.tokens.size(),
                options.corpus.size(), options.runs);
    return 0;
}
