// unbound_tail PROGRAM: gives a freshly linked player the unbound name tail, the bytes that
// `textdeck-make unbind` writes, so that building the player needs nothing of textdeck-make's.

#include <cstdio>

#include "tools/name_tail.h"
#include "tools/program_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: unbound_tail PROGRAM\n", stderr);
        return 2;
    }
    const auto program = tools::read_program(argv[1]);
    const posix::Result<void> written = program
                                            ? tools::write_program(argv[1], tools::with_name_tail(program.value(), ""))
                                            : posix::Problem{program.problem()};
    if (written) return 0;
    std::fprintf(stderr, "unbound_tail: %s\n", written.problem().c_str());
    return 1;
}
