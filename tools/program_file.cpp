#include "tools/program_file.h"

namespace tools {

Result<std::vector<std::uint8_t>> read_program(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return Problem{"cannot read the player " + path.string() + ": no such file"};
    }
    return read_file_whole(path);
}

std::filesystem::path default_player_path() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path(".") : self.parent_path()) / "textdeck";
}

}  // namespace tools
