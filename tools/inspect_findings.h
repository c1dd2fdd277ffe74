#pragma once

// What inspect finds in a presentation file, apart from how it lists the file: a warning for
// every stored value outside the limits the player relies on, and a note for a value the player
// takes but does nothing with. Checks matter only where the player uses a value: the frame only
// when some screen is framed, a view's title only for a view.
//
// inspect lists the findings under the values they are about; play refuses a file with one the
// player cannot get past; build tells the warnings at the manifest's lines.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/record_walk.h"

namespace tools {

enum class Severity {
    note,        // the player takes the value, and nothing comes of it
    warning,     // a value outside the limits the player relies on
    unplayable,  // a warning the player cannot get past
};

// The record a finding is about and inspect's name of the value it is listed under
// ("frame_screen"); the file itself, with no value, for where the file ends.
struct FindingPlace {
    enum class Part { file, header, frame, intro_item, exit_item, menu, item };
    Part part = Part::file;
    std::size_t menu = 0;  // from 1, for menus and items
    std::size_t item = 0;  // from 1, for items
    std::string value = {};

    auto operator<=>(const FindingPlace&) const = default;
};

struct Finding {
    Severity severity = Severity::warning;
    // The manifest's name for the value, as unpack writes manifests and build reads them
    // ("menus[2].items[1].screen"; empty where there is none).
    std::string field;
    std::string subject;  // the record as inspect names it ("menu 2 item 1"); may be empty
    std::string text;     // what is amiss
    FindingPlace place;

    bool is_warning() const { return severity != Severity::note; }
    // "menu 2 item 1: screen ends before it starts (11604..11000)"
    std::string message() const { return subject.empty() ? text : subject + ": " + text; }
};

// Every finding, in the order inspect lists them. Reads nothing outside the file, whatever it
// holds; `file_size` is the size of the file that `walk` walked.
std::vector<Finding> presentation_findings(const RecordWalk& walk, std::size_t file_size);
std::vector<Finding> presentation_findings(std::span<const std::uint8_t> file);

// The messages of the warnings that make play refuse the file, where the player cannot get
// past: the file ends inside or before a record (the loader stops with a short read), there is
// no menu, or a range the player reads lies outside the file (it stops when it reads it). A
// file's end comes first: the loader stops there before any other problem counts.
std::vector<std::string> unplayable_problems(std::span<const std::uint8_t> file);

// Whether some screen the player shows is framed; only then is the frame checked.
bool frame_used(const RecordWalk& walk);

}  // namespace tools
