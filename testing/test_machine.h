#pragma once

// A machine on the headless front end, and readers for what its screen shows.

#include <cstdint>
#include <string>

#include "console/machine.h"
#include "headless/headless_front_end.h"
#include "testing/temporary_directory.h"

namespace testing_support {

struct TestMachine {
    headless::HeadlessFrontEnd front_end;
    console::Machine machine{front_end};
};

std::uint8_t char_at(const console::Machine& machine, int column, int row);
std::uint8_t attribute_at(const console::Machine& machine, int column, int row);
// The characters of cells column .. column + length - 1 of a row.
std::string text_at(const console::Machine& machine, int column, int row, int length);
// The whole row with trailing blanks removed.
std::string row_text(const console::Machine& machine, int row);
}  // namespace testing_support
