#include "fileio/error_messages.h"

#include <map>
#include <string_view>

#include <gtest/gtest.h>

namespace fileio {
namespace {

// Every code of the byte: the 46 that have a message, word for word, and none for the rest.
TEST(ErrorMessages, TableIsExactlyTheKnownMessages) {
    const std::map<int, std::string_view> expected{
        {1, " Invalid function number!"},
        {2, " File not found!"},
        {3, " Path not found!"},
        {4, " Too many files opened|07!"},
        {5, " File access denied!"},
        {6, " Invalid file handle!"},
        {12, " Invalid file accesss code!"},
        {15, " Invalid drive number!"},
        {16, " Cannot remove current directory!"},
        {17, " Cannot rename across drives!"},
        {18, " No more files!"},
        {100, " Disk read error!"},
        {101, " Disk write error!"},
        {102, " File not assigned!"},
        {103, " File not opened!"},
        {104, " File not opened for input!"},
        {105, " File not opened for output!"},
        {106, " Invalid numeric format!"},
        {150, " Disk is write protected!"},
        {151, " Bad drive request stuct length!"},
        {152, " Drive not ready!"},
        {154, " CRC error in data!"},
        {156, " Disk seek error!"},
        {157, " Unknown media type!"},
        {158, " Sector not found!"},
        {159, " Printer out of paper!"},
        {160, " Device write fault!"},
        {161, " Device read fault!"},
        {162, " Hardware failure!"},
        {200, " Division by zero!"},
        {201, " Range checking error!"},
        {202, " Stack overflow!"},
        {203, " Heap overflow!"},
        {204, " Invalid pointer operation!"},
        {205, " Floating point overflow!"},
        {206, " Floating point underflow!"},
        {207, " Invalid floating point operation!"},
        {208, " Overlay manager not installed!"},
        {209, " Overlay file read error!"},
        {210, " Object not initialized!"},
        {211, " Call to abstract method!"},
        {212, " Stream registration error!"},
        {213, " Collection index out of range!"},
        {214, " Collection overflow error!"},
        {215, " Arithmetic overflow error!"},
        {216, " General protection fault!"},
    };
    ASSERT_EQ(expected.size(), 46u);
    for (int code = 0; code <= 255; ++code) {
        const auto message = error_message(static_cast<std::uint8_t>(code));
        const auto row = expected.find(code);
        if (row == expected.end()) {
            EXPECT_FALSE(message.has_value()) << code;
        } else {
            EXPECT_EQ(message, row->second) << code;
        }
    }
}

}  // namespace
}  // namespace fileio
