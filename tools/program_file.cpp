#include "tools/program_file.h"

#include "tools/input_limits.h"
#include "tools/name_tail.h"

namespace tools {

posix::Result<std::vector<std::uint8_t>> read_program(const std::filesystem::path& path) {
    return read_file_whole(path, player_limit);
}

posix::Result<std::vector<std::uint8_t>> read_player(const std::filesystem::path& path) {
    posix::Result<std::vector<std::uint8_t>> program = read_program(path);
    if (program && !ends_in_name_tail(program.value())) {
        return posix::Problem{path.string() + " is no textdeck player: it does not end in a name tail"};
    }
    return program;
}

std::filesystem::path default_player_path() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path(".") : self.parent_path()) / "textdeck";
}

}  // namespace tools
