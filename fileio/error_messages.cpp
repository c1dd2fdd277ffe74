#include "fileio/error_messages.h"

#include <algorithm>
#include <array>

namespace fileio {

namespace {

struct ErrorMessage {
    std::uint8_t code;
    std::string_view text;
};

// Word for word, misspellings included: these are the lines users know.
constexpr std::array<ErrorMessage, 46> messages{{
    // Reported by the operating system.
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
    // Found by the file layer.
    {100, " Disk read error!"},
    {101, " Disk write error!"},
    {102, " File not assigned!"},
    {103, " File not opened!"},
    {104, " File not opened for input!"},
    {105, " File not opened for output!"},
    {106, " Invalid numeric format!"},
    // Device failures.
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
    // Run-time faults.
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
}};

}  // namespace

std::optional<std::string_view> error_message(std::uint8_t code) {
    const auto* found = std::find_if(messages.begin(), messages.end(),
                                     [code](const ErrorMessage& message) { return message.code == code; });
    if (found == messages.end()) return std::nullopt;
    return found->text;
}

}  // namespace fileio
