// stand_in_player: what play's tests run in place of the player. Into the directory it runs in it
// writes played_name (the name its tail carries, read through /proc/self/exe as the player reads
// it), played_in (that directory) and copy ("gone" once its own program file has been removed
// while it runs, "still there" if that has not happened within a minute); then it ends with
// status 7.

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int played_status = 7;
constexpr int guard_ms = 60'000;  // only a stand-in that waits in vain ever reaches it

void write_text(const char* name, const std::string& text) { std::ofstream(name) << text; }

std::string tail_name() {
    std::ifstream self("/proc/self/exe", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(self), std::istreambuf_iterator<char>()};
    if (bytes.size() < 21) return "";
    const auto tail = bytes.end() - 21;
    return std::string(tail + 1, tail + 1 + static_cast<unsigned char>(*tail));
}

// Whether the program's own file goes away while it runs: the directory is watched before the
// file is looked for, so that no removal can slip between the look and the wait.
bool own_file_removed() {
    std::error_code error;
    const std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string deleted = " (deleted)";
    const std::string text = own.string();
    if (error || (text.size() > deleted.size() && text.ends_with(deleted))) return true;
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0) return false;
    if (::inotify_add_watch(watch, own.parent_path().c_str(), IN_DELETE | IN_DELETE_SELF | IN_MOVED_FROM) < 0) {
        return true;
    }
    bool removed = false;
    for (;;) {
        if (::access(own.c_str(), F_OK) != 0) {
            removed = true;
            break;
        }
        pollfd events{watch, POLLIN, 0};
        if (::poll(&events, 1, guard_ms) <= 0) break;
        std::array<char, 4096> buffer;
        if (::read(watch, buffer.data(), buffer.size()) < 0) break;
    }
    ::close(watch);
    return removed;
}

}  // namespace

int main() {
    write_text("played_name", tail_name());
    std::error_code error;
    write_text("played_in", std::filesystem::current_path(error).string() + "\n");
    write_text("copy", own_file_removed() ? "gone\n" : "still there\n");
    return played_status;
}
