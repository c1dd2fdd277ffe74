#include "fileio/io_error.h"

#include <string>

#include "console/console_writer.h"
#include "console/pipe_writer.h"
#include "console/program_end.h"
#include "fileio/error_messages.h"

namespace fileio {

bool check_io(console::Machine& machine, std::uint8_t code, bool halt) {
    if (code == 0) return false;
    report_io_error(machine, code, halt);
    return true;
}

void report_io_error(console::Machine& machine, std::uint8_t code, bool halt) {
    // Recorded so that the front end can show the line again once it has given the screen back.
    console::begin_stop_message(machine);
    console::write_piped(machine, "|12(|07" + std::to_string(code) + "|12)|12 -|07");
    if (const auto message = error_message(code)) write_message(machine, *message);
    if (halt) throw console::ProgramEnd{code};
}

void write_message(console::Machine& machine, std::string_view text) {
    console::write_piped(machine, text);
    console::write_line(machine);
}

}  // namespace fileio
