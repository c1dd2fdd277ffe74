#pragma once

// For tests: the lines of an asciicast as the cast writer writes them, read back.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "terminal/terminal_renderer.h"
#include "testing/vt_model.h"

namespace testing_support {

struct CastEvent {
    std::uint64_t at_us = 0;
    std::string output;
};

struct Cast {
    std::string header;  // the first line, without its line end
    std::vector<CastEvent> events;
    std::string error;  // a line not of the form [SECONDS, "o", TEXT]; empty when none
};

Cast read_cast(const std::filesystem::path& path);

// Where the model shows a cell other than the looks say (its glyph, its background, and its
// foreground where the cell is no blank), as "column,row: what"; empty when it shows them all.
std::string page_difference(const VtModel& model, const terminal::PageLooks& looks);

}  // namespace testing_support
