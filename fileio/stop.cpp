#include "fileio/stop.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "console/program_end.h"
#include "console/standard_output.h"
#include "fileio/dos_file.h"

namespace fileio {

namespace {

// The segment stands for the source file: FNV-1a of its base name, folded to 16 bits, so that a
// location reads the same whatever directory the program was built in.
std::uint16_t file_segment(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    std::uint32_t hash = 2166136261u;
    for (const char c : path) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFF));
}

}  // namespace

void io_fatal_stop(console::Machine& machine, CallSite where) {
    const std::uint8_t code = take_io_result(machine.dos);
    if (code != 0) fatal_stop(machine, code, where);
}

void fatal_stop(console::Machine& machine, std::uint8_t code, CallSite where) {
    std::array<char, 40> line{};  // the line takes 33
    const int length = std::snprintf(line.data(), line.size(), "Runtime error %03u at %04X:%04X.\r\n", unsigned{code},
                                     unsigned{file_segment(where.file)}, static_cast<unsigned>(where.line & 0xFFFF));
    if (length > 0)
        console::write_standard_output(machine,
                                       std::string_view(line.data(), std::min<std::size_t>(length, line.size() - 1)));
    throw console::ProgramEnd{code};
}

}  // namespace fileio
