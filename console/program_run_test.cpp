#include "console/program_run.h"

#include <gtest/gtest.h>

#include "console/program_end.h"
#include "console/standard_output.h"
#include "headless/headless_front_end.h"

namespace console {
namespace {

TEST(ProgramRun, TheExitStatusIsTheStopsAndTheFrontEndFinishesWithIt) {
    struct Case {
        void (*program)(Machine&);
        int status;
    };
    for (const Case& c : {Case{[](Machine&) {}, 0}, Case{[](Machine&) { throw ProgramEnd{5}; }, 5}}) {
        headless::HeadlessFrontEnd front_end;
        EXPECT_EQ(run_program(front_end, c.program), c.status);
        EXPECT_TRUE(front_end.finished());
        EXPECT_EQ(front_end.exit_status(), c.status);
    }
}

TEST(ProgramRun, TheProgramKnowsItsOwnFile) {
    headless::HeadlessFrontEnd front_end;
    const auto program = [](Machine& machine) { write_standard_output(machine, machine.dos.program_path); };
    EXPECT_EQ(run_program(front_end, program, "/deck/textdeck"), 0);
    EXPECT_EQ(front_end.standard_output(), "/deck/textdeck");
}

}  // namespace
}  // namespace console
