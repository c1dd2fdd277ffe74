#include "fileio/stop.h"

#include <optional>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "console/program_end.h"
#include "testing/test_machine.h"

namespace fileio {
namespace {

struct Stopped {
    std::optional<int> status;
    std::string line;
};

template <typename Operation>
Stopped run(Operation operation) {
    testing_support::TestMachine test;
    Stopped stopped;
    try {
        operation(test.machine);
    } catch (const console::ProgramEnd& end) {
        stopped.status = end.status;
    }
    EXPECT_TRUE(test.front_end.console_text().empty()) << "the plain stop writes nothing on the screen";
    stopped.line = test.front_end.standard_output();
    return stopped;
}

std::string location_of(const std::string& line) { return line.substr(line.find(" at ") + 4); }

TEST(FatalStop, WritesOnePlainLineAndEndsWithTheCode) {
    const struct {
        int code;
        const char* digits;
    } cases[] = {{2, "002"}, {100, "100"}, {101, "101"}, {203, "203"}, {255, "255"}};
    for (const auto& c : cases) {
        const Stopped stopped = run([&](console::Machine& m) { fatal_stop(m, static_cast<std::uint8_t>(c.code)); });
        EXPECT_EQ(stopped.status, c.code);
        const std::regex line(std::string("Runtime error ") + c.digits + " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n");
        EXPECT_TRUE(std::regex_match(stopped.line, line)) << stopped.line;
    }
}

TEST(FatalStop, LocationNamesTheFailingCall) {
    const Stopped first = run([](console::Machine& m) { fatal_stop(m, 2); });
    const Stopped second = run([](console::Machine& m) { fatal_stop(m, 2); });
    EXPECT_NE(location_of(first.line), location_of(second.line));

    const auto here = CallSite::current();
    const Stopped direct = run([&](console::Machine& m) { fatal_stop(m, 101, here); });
    const Stopped pending = run([&](console::Machine& m) {
        m.dos.io_result = 101;
        io_fatal_stop(m, here);
    });
    EXPECT_EQ(pending.status, 101);
    EXPECT_EQ(pending.line, direct.line);
}

TEST(IoFatalStop, TakesThePendingResult) {
    testing_support::TestMachine test;
    io_fatal_stop(test.machine);  // nothing pending: returns
    EXPECT_EQ(test.front_end.standard_output(), "");

    test.machine.dos.io_result = 100;
    EXPECT_THROW(io_fatal_stop(test.machine), console::ProgramEnd);
    EXPECT_EQ(test.machine.dos.io_result, 0);
    io_fatal_stop(test.machine);  // taken, so not carried over
}

}  // namespace
}  // namespace fileio
