#pragma once

// textdeck-make's commands as entries of one table. An entry names the command, its operands and
// its options, says what it does, and points at the function that carries it out; parsing, the
// usage line, the command's help and the list of commands all come from the entries, so a new
// command is one entry and its function.
//
// Options come before or after the operands; "--" ends them. An option that takes a value takes
// the next argument, or the rest of "--name=VALUE". -h or --help anywhere before "--" asks for
// the command's help instead of running it.

#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "posix/result.h"

namespace tools {

inline constexpr std::string_view program_name = "textdeck-make";

struct OptionSpec {
    std::string_view name = {};   // "--output"
    std::string_view alias = {};  // "-o", or empty
    std::string_view value = {};  // the value's name ("OUTPUT"), or empty for a switch such as --force
    bool required = false;
    // Given, it is all the command takes: no operands, and no option is required.
    bool alone = false;
    std::string_view help = {};  // what it does, for the command's help
};

// What a command line gave: the operands in order, the options by name ("--output"); a switch
// given holds "".
struct CommandLine {
    std::vector<std::string> operands;
    std::map<std::string, std::string, std::less<>> options;

    bool has(std::string_view option) const { return options.find(option) != options.end(); }
    // Empty for an option not given.
    std::string value(std::string_view option) const;
};

struct CommandSpec;

// A command being carried out, once its command line has the shape its entry asks for.
struct Invocation {
    const CommandSpec& command;
    const CommandLine& line;
    std::ostream& out;
    std::ostream& err;

    // "textdeck-make: PROBLEM" on standard error, and the status for a file that could not be
    // read, used or written.
    int fail(const std::string& problem) const;
    // The reason and the command's usage line on standard error, and the usage status.
    int misuse(const std::string& reason) const;
    // The success status for a step that did its work, otherwise fail().
    int finish(const posix::Result<void>& done) const;
};

struct CommandSpec {
    std::string_view name = {};
    std::vector<std::string_view> operands = {};  // their names ("FILE"); exactly these many are taken
    bool last_operand_repeats = false;            // or more, the last again and again ("FILE...")
    std::vector<OptionSpec> options = {};
    std::string_view summary = {};      // one line, for the list of commands
    std::string_view description = {};  // paragraphs for the command's help; they are wrapped to fit
    int (*run)(const Invocation& call) = nullptr;
};

// The words of the usage, an option with its value as one: "textdeck-make", "bind", "NAME",
// "-o OUTPUT", "[--player PATH]".
std::vector<std::string> usage_words(const CommandSpec& command);

// "usage: " and the usage, as lines that fit.
std::string usage_lines(const CommandSpec& command);

// The usage, the description and every option, -h and --help among them.
std::string command_help(const CommandSpec& command);

// Whether the arguments after the command's name ask for its help.
bool asks_for_help(std::span<const std::string> arguments);

// The arguments after the command's name, read as its entry says; a problem is a misuse.
posix::Result<CommandLine> parse_arguments(const CommandSpec& command, std::span<const std::string> arguments);

// Every line of a message goes through these: the outside text a message quotes (file names,
// manifest strings, SAUCE fields) is written with its control characters escaped
// (posix/escaped_text.h), so that nothing read from a file acts on the terminal.

// Writes "textdeck-make: PROBLEM" and a line end.
void report(std::ostream& err, std::string_view problem);
// Writes one line of a message (a warning, a manifest's mistake, what was written) and a line end.
void write_message_line(std::ostream& err, std::string_view line);

}  // namespace tools
