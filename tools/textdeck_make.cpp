#include "tools/textdeck_make.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string_view>

#include "authoring/manifest.h"
#include "tools/built_file_warnings.h"
#include "tools/exit_status.h"
#include "tools/inspect.h"
#include "tools/name_tail.h"
#include "tools/new_deck.h"
#include "tools/play.h"
#include "tools/program_file.h"
#include "tools/result.h"
#include "tools/unpack.h"
#include "tools/whole_file.h"

namespace tools {

namespace {

constexpr const char* commands_text =
    "Usage:\n"
    "  textdeck-make play FILE [--player PATH]\n"
    "      Play the presentation FILE: a temporary copy of the player is bound to its name\n"
    "      and run in its directory (exports are written there); the copy is removed as soon\n"
    "      as the player has started. The exit status is the player's.\n"
    "  textdeck-make bind NAME -o OUTPUT [--player PATH]\n"
    "      Write OUTPUT, a copy of the player that plays the presentation file NAME (1 to 20\n"
    "      characters, looked up in the directory it is started from).\n"
    "  textdeck-make build MANIFEST -o FILE\n"
    "      Build the presentation FILE from a manifest and the screen files beside it;\n"
    "      nothing is written when the manifest has mistakes.\n"
    "  textdeck-make unpack FILE -o DIRECTORY\n"
    "      Write DIRECTORY/presentation.toml and one .bin file per screen of the presentation\n"
    "      FILE, so that building that manifest gives back the same records. DIRECTORY is\n"
    "      made, or may hold other files but none of these: unpack replaces no file, and\n"
    "      writes all of them or none.\n"
    "  textdeck-make inspect FILE\n"
    "      Show what the presentation FILE holds and warn about every value outside the\n"
    "      limits the player relies on.\n"
    "  textdeck-make new DIRECTORY\n"
    "      Write a small presentation to start from into DIRECTORY, which is made or must be\n"
    "      empty: a manifest with comments, ANSI art, two text screens.\n"
    "  textdeck-make unbind PLAYER -o OUTPUT\n"
    "      Write OUTPUT, a copy of PLAYER with no presentation bound.\n"
    "  textdeck-make --help\n"
    "      Show this help.\n"
    "\n"
    "The player is the program \"textdeck\" beside textdeck-make unless --player says otherwise;\n"
    "it must be a textdeck player (one that ends in a name tail).\n"
    "Inputs are regular files: a presentation file of at most 2147483647 bytes (2 GiB - 1), a\n"
    "manifest of at most 64 MiB. Outputs are written whole or not at all (a new file renamed\n"
    "into place); a symbolic link is written through to its target; a directory, a device or\n"
    "a FIFO is never replaced, nor a file the command reads.\n";

std::string usage_text() {
    using namespace exit_status;
    const auto status = [](int number, const char* meaning) {
        return "  " + std::to_string(number) + "  " + meaning + "\n";
    };
    return std::string(commands_text) + "\nExit status, the same for every command:\n" +
           status(success, "done (for inspect: without warnings)") + status(warnings, "inspect found warnings") +
           status(usage, "a mistake on the command line") +
           status(failed, "a file could not be read, used or written") +
           "play ends with the player's own status once the player has run.\n";
}

int report(std::ostream& err, const std::string& problem, int status) {
    err << "textdeck-make: " << problem << "\n";
    return status;
}

struct CommandLine {
    std::string command;
    std::vector<std::string> operands;
    std::map<std::string, std::string> options;
};

// Options take one value each; "--" ends them.
Result<CommandLine> parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    line.command = arguments.front();
    bool options_end = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!options_end && argument == "--") {
            options_end = true;
        } else if (!options_end && (argument == "-o" || argument == "--output" || argument == "--player")) {
            const std::string name = argument == "--player" ? "player" : "output";
            if (i + 1 >= arguments.size()) return Problem{argument + " needs a value"};
            if (line.options.count(name) != 0) return Problem{argument + " is given twice"};
            line.options[name] = arguments[++i];
        } else if (!options_end && argument.size() > 1 && argument[0] == '-') {
            return Problem{"unknown option " + argument};
        } else {
            line.operands.push_back(argument);
        }
    }
    return line;
}

std::filesystem::path player_of(const CommandLine& line) {
    const auto given = line.options.find("player");
    return given != line.options.end() ? std::filesystem::path(given->second) : default_player_path();
}

Result<void> write_copy(const std::filesystem::path& player, const std::string& output, const std::string& name) {
    const Result<std::vector<std::uint8_t>> program = read_player(player);
    if (!program) return Problem{program.problem()};
    return write_program(output, with_name_tail(program.value(), name), std::span(&player, 1));
}

// What a command does once its command line has the expected shape.
using Command = int (*)(const CommandLine& line, std::ostream& out, std::ostream& err);

// The status of a step that either did its work or failed.
int finish(std::ostream& err, const Result<void>& done) {
    return done ? exit_status::success : report(err, done.problem(), exit_status::failed);
}

int bind(const CommandLine& line, std::ostream&, std::ostream& err) {
    const std::string& name = line.operands[0];
    if (const Result<void> named = check_tail_name(name); !named)
        return report(err, named.problem(), exit_status::usage);
    return finish(err, write_copy(player_of(line), line.options.at("output"), name));
}

int unbind(const CommandLine& line, std::ostream&, std::ostream& err) {
    return finish(err, write_copy(line.operands[0], line.options.at("output"), ""));
}

int build(const CommandLine& line, std::ostream&, std::ostream& err) {
    const std::filesystem::path manifest = line.operands[0];
    const Result<std::vector<std::uint8_t>> text = read_file_whole(manifest, manifest_limit);
    if (!text) return report(err, text.problem(), exit_status::failed);
    const authoring::ManifestBuild result =
        authoring::read_manifest_text(std::string(text.value().begin(), text.value().end()), manifest);
    for (const std::string& warning : result.warnings) err << "warning: " << warning << "\n";
    for (const std::string& error : result.errors) err << error << "\n";
    if (!result.presentation) {
        return report(err,
                      line.operands[0] + " has " + std::to_string(result.errors.size()) +
                          (result.errors.size() == 1 ? " mistake" : " mistakes") + "; nothing was written",
                      exit_status::failed);
    }
    const std::optional<std::vector<std::uint8_t>> file = result.presentation->build();
    if (!file) return report(err, line.operands[0] + " does not fit in a presentation file", exit_status::failed);
    for (const std::string& warning : built_file_warnings(result, *file)) err << "warning: " << warning << "\n";
    std::vector<std::filesystem::path> inputs = result.screen_files;
    inputs.push_back(manifest);
    return finish(err, write_file_whole(line.options.at("output"), *file, 0644, inputs));
}

int unpack(const CommandLine& line, std::ostream& out, std::ostream& err) {
    const std::filesystem::path directory = line.options.at("output");
    const Result<std::size_t> screens = unpack_file(line.operands[0], directory);
    if (!screens) return report(err, screens.problem(), exit_status::failed);
    out << "wrote " << (directory / "presentation.toml").string() << " and " << screens.value() << " screen files\n";
    return exit_status::success;
}

int inspect(const CommandLine& line, std::ostream& out, std::ostream& err) {
    const Result<std::vector<std::uint8_t>> file = read_file_whole(line.operands[0], presentation_limit);
    if (!file) return report(err, file.problem(), exit_status::failed);
    return inspect_presentation(file.value(), out) == 0 ? exit_status::success : exit_status::warnings;
}

int play(const CommandLine& line, std::ostream&, std::ostream& err) {
    const std::filesystem::path file = line.operands[0];
    if (const Result<void> named = check_tail_name(file.filename().string()); !named) {
        return report(err, named.problem(), exit_status::usage);
    }
    const Result<int> played = play_presentation(file, player_of(line));
    return played ? played.value() : report(err, played.problem(), exit_status::failed);
}

int new_command(const CommandLine& line, std::ostream& out, std::ostream& err) {
    return new_deck(line.operands[0], out, err);
}

// Every command takes one operand; -o, where a command takes it, is required.
struct CommandShape {
    std::string_view name;
    Command run;
    bool takes_output;
    bool takes_player;
};

constexpr CommandShape commands[] = {
    {"bind", bind, true, true},         {"build", build, true, false}, {"unpack", unpack, true, false},
    {"unbind", unbind, true, false},    {"play", play, false, true},   {"inspect", inspect, false, false},
    {"new", new_command, false, false},
};

Result<void> check_shape(const CommandLine& line, const CommandShape& shape) {
    if (line.operands.size() != 1) {
        return Problem{line.command + " takes 1 operand, not " + std::to_string(line.operands.size())};
    }
    for (const auto& [name, value] : line.options) {
        const bool allowed = name == "output" ? shape.takes_output : shape.takes_player;
        if (!allowed) return Problem{line.command + " takes no " + (name == "output" ? "-o" : "--" + name)};
    }
    if (shape.takes_output && line.options.count("output") == 0) return Problem{line.command + " needs -o OUTPUT"};
    return {};
}

}  // namespace

int textdeck_make(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) {
        err << "textdeck-make: no command given\n" << usage_text();
        return exit_status::usage;
    }
    const std::string& command = arguments.front();
    if (command == "--help" || command == "-h" || command == "help") {
        out << usage_text();
        return exit_status::success;
    }
    const Result<CommandLine> line = parse(arguments);
    if (!line) return report(err, line.problem(), exit_status::usage);
    const auto shape = std::find_if(std::begin(commands), std::end(commands),
                                    [&](const CommandShape& c) { return c.name == command; });
    if (shape == std::end(commands)) {
        return report(err, "unknown command \"" + command + "\"; try textdeck-make --help", exit_status::usage);
    }
    if (const Result<void> fits = check_shape(line.value(), *shape); !fits)
        return report(err, fits.problem(), exit_status::usage);
    return shape->run(line.value(), out, err);
}

}  // namespace tools
