#include "tools/program_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tools {

namespace {

mode_t creation_mask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> read_program(const std::filesystem::path& path, std::string& problem) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        problem = "cannot read the player " + path.string() + ": no such file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        problem = "cannot read the player " + path.string();
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> write_file_whole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                                            unsigned mode) {
    const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
    std::string temporary = (directory / ("." + path.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) return "cannot write " + path.string() + ": " + std::strerror(errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) break;
        written += static_cast<std::size_t>(result);
    }
    const int saved_errno = errno;
    const bool complete = written == bytes.size() && ::fchmod(descriptor, static_cast<mode_t>(mode) & ~creation_mask()) == 0;
    const bool closed = ::close(descriptor) == 0;
    if (!complete || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(complete && closed ? errno : saved_errno);
        ::unlink(temporary.c_str());
        return "cannot write " + path.string() + ": " + reason;
    }
    return std::nullopt;
}

std::filesystem::path default_player_path() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path(".") : self.parent_path()) / "textdeck";
}

}  // namespace tools
