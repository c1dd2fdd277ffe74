#include <cerrno>
#include <cstring>
#include <iostream>

#include "tools/command_line.h"
#include "tools/exit_status.h"
#include "tools/textdeck_make.h"

int main(int argc, char** argv) {
    const int status = tools::textdeck_make(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    // Output that never arrived (a full disk) is a failure, and says why: the failed write was the
    // last call that set errno, as nothing is written after it.
    if (!std::cout.flush()) {
        const int error = errno;
        tools::report(std::cerr, "cannot write the standard output" +
                                     (error != 0 ? ": " + std::string(std::strerror(error)) : std::string()));
        return tools::exit_status::failed;
    }
    return status;
}
