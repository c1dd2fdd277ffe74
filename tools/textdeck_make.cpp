#include "tools/textdeck_make.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "authoring/manifest.h"
#include "tools/inspect.h"
#include "tools/name_tail.h"
#include "tools/play.h"
#include "tools/program_file.h"
#include "tools/unpack.h"

namespace tools {

namespace {

constexpr int usage_status = 2;

constexpr const char* usage_text =
    "Usage:\n"
    "  textdeck-make play FILE [--player PATH]\n"
    "      Play the presentation FILE: a temporary copy of the player is bound to its name\n"
    "      and run in its directory (exports are written there). The exit status is the\n"
    "      player's.\n"
    "  textdeck-make bind NAME -o OUTPUT [--player PATH]\n"
    "      Write OUTPUT, a copy of the player that plays the presentation file NAME (1 to 20\n"
    "      characters, looked up in the directory it is started from).\n"
    "  textdeck-make build MANIFEST -o FILE\n"
    "      Build the presentation FILE from a manifest and the screen files beside it;\n"
    "      nothing is written when the manifest has mistakes.\n"
    "  textdeck-make unpack FILE -o DIRECTORY\n"
    "      Write DIRECTORY/presentation.toml and one .bin file per screen of the presentation\n"
    "      FILE, so that building that manifest gives back the same records.\n"
    "  textdeck-make inspect FILE\n"
    "      Show what the presentation FILE holds and warn about every value outside the\n"
    "      limits the player relies on. Exit status 0 without warnings, 1 with warnings,\n"
    "      2 when FILE cannot be read.\n"
    "  textdeck-make unbind PLAYER -o OUTPUT\n"
    "      Write OUTPUT, a copy of PLAYER with no presentation bound.\n"
    "  textdeck-make --help\n"
    "      Show this help.\n"
    "\n"
    "The player is the program \"textdeck\" beside textdeck-make unless --player says otherwise.\n";

struct CommandLine {
    std::string command;
    std::vector<std::string> operands;
    std::map<std::string, std::string> options;
};

// Options take one value each; "--" ends them.
std::optional<CommandLine> parse(const std::vector<std::string>& arguments, std::ostream& err) {
    CommandLine line;
    line.command = arguments.front();
    bool options_end = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!options_end && argument == "--") {
            options_end = true;
        } else if (!options_end && (argument == "-o" || argument == "--output" || argument == "--player")) {
            const std::string name = argument == "--player" ? "player" : "output";
            if (i + 1 >= arguments.size()) {
                err << "textdeck-make: " << argument << " needs a value\n";
                return std::nullopt;
            }
            if (line.options.count(name) != 0) {
                err << "textdeck-make: " << argument << " is given twice\n";
                return std::nullopt;
            }
            line.options[name] = arguments[++i];
        } else if (!options_end && argument.size() > 1 && argument[0] == '-') {
            err << "textdeck-make: unknown option " << argument << "\n";
            return std::nullopt;
        } else {
            line.operands.push_back(argument);
        }
    }
    return line;
}

bool expect(const CommandLine& line, std::size_t operands, const std::vector<std::string>& allowed,
            const std::vector<std::string>& required, std::ostream& err) {
    if (line.operands.size() != operands) {
        err << "textdeck-make: " << line.command << " takes " << operands << (operands == 1 ? " operand" : " operands")
            << ", not " << line.operands.size() << "\n";
        return false;
    }
    for (const auto& [name, value] : line.options) {
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            err << "textdeck-make: " << line.command << " takes no " << (name == "output" ? "-o" : "--" + name) << "\n";
            return false;
        }
    }
    for (const std::string& name : required) {
        if (line.options.count(name) == 0) {
            err << "textdeck-make: " << line.command << " needs " << (name == "output" ? "-o OUTPUT" : "--" + name) << "\n";
            return false;
        }
    }
    return true;
}

std::filesystem::path player_of(const CommandLine& line) {
    const auto given = line.options.find("player");
    return given != line.options.end() ? std::filesystem::path(given->second) : default_player_path();
}

int write_copy(const std::filesystem::path& player, const std::string& output, const std::string& name,
               std::ostream& err) {
    std::string problem;
    const auto program = read_program(player, problem);
    if (!program) {
        err << "textdeck-make: " << problem << "\n";
        return 1;
    }
    if (const auto write_problem = write_program(output, with_name_tail(*program, name))) {
        err << "textdeck-make: " << *write_problem << "\n";
        return 1;
    }
    return 0;
}

int bind(const CommandLine& line, std::ostream& err) {
    if (!expect(line, 1, {"output", "player"}, {"output"}, err)) return usage_status;
    const std::string& name = line.operands[0];
    if (const auto problem = tail_name_problem(name)) {
        err << "textdeck-make: " << *problem << "\n";
        return usage_status;
    }
    return write_copy(player_of(line), line.options.at("output"), name, err);
}

int unbind(const CommandLine& line, std::ostream& err) {
    if (!expect(line, 1, {"output"}, {"output"}, err)) return usage_status;
    return write_copy(line.operands[0], line.options.at("output"), "", err);
}

int build(const CommandLine& line, std::ostream& err) {
    if (!expect(line, 1, {"output"}, {"output"}, err)) return usage_status;
    const authoring::ManifestBuild result = authoring::read_manifest(line.operands[0]);
    for (const std::string& warning : result.warnings) err << "warning: " << warning << "\n";
    for (const std::string& error : result.errors) err << error << "\n";
    if (!result.presentation) {
        err << "textdeck-make: " << line.operands[0] << " has " << result.errors.size()
            << (result.errors.size() == 1 ? " mistake" : " mistakes") << "; nothing was written\n";
        return 1;
    }
    if (const auto problem = write_file_whole(line.options.at("output"), result.presentation->build(), 0644)) {
        err << "textdeck-make: " << *problem << "\n";
        return 1;
    }
    return 0;
}

int unpack(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (!expect(line, 1, {"output"}, {"output"}, err)) return usage_status;
    return unpack_command(line.operands[0], line.options.at("output"), out, err);
}

int inspect(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (!expect(line, 1, {}, {}, err)) return usage_status;
    return inspect_file(line.operands[0], out, err);
}

int play(const CommandLine& line, std::ostream& err) {
    if (!expect(line, 1, {"player"}, {}, err)) return usage_status;
    return play_presentation(line.operands[0], player_of(line), err);
}

}  // namespace

int textdeck_make(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) {
        err << "textdeck-make: no command given\n" << usage_text;
        return usage_status;
    }
    const std::string& command = arguments.front();
    if (command == "--help" || command == "-h" || command == "help") {
        out << usage_text;
        return 0;
    }
    const auto line = parse(arguments, err);
    if (!line) return usage_status;
    if (command == "bind") return bind(*line, err);
    if (command == "build") return build(*line, err);
    if (command == "unpack") return unpack(*line, out, err);
    if (command == "unbind") return unbind(*line, err);
    if (command == "play") return play(*line, err);
    if (command == "inspect") return inspect(*line, out, err);
    err << "textdeck-make: unknown command \"" << command << "\"; try textdeck-make --help\n";
    return usage_status;
}

}  // namespace tools
