#include "tools/command_line.h"

#include <algorithm>

#include "posix/escaped_text.h"
#include "tools/exit_status.h"
#include "tools/text_wrap.h"

namespace tools {

namespace {

constexpr std::size_t option_help_indent = 6;
constexpr std::size_t usage_continued = 8;

bool is_option(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

// "-o OUTPUT", "--force": how the usage spells an option.
std::string option_usage(const OptionSpec& option) {
    std::string text(option.alias.empty() ? option.name : option.alias);
    if (!option.value.empty()) text += " " + std::string(option.value);
    return text;
}

const OptionSpec* find_option(const CommandSpec& command, std::string_view spelling) {
    const auto found = std::find_if(command.options.begin(), command.options.end(), [&](const OptionSpec& option) {
        return option.name == spelling || (!option.alias.empty() && option.alias == spelling);
    });
    return found == command.options.end() ? nullptr : &*found;
}

std::string count_of(std::size_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

std::string CommandLine::value(std::string_view option) const {
    const auto found = options.find(option);
    return found == options.end() ? std::string() : found->second;
}

int Invocation::fail(const std::string& problem) const {
    report(err, problem);
    return exit_status::failed;
}

int Invocation::misuse(const std::string& reason) const {
    report(err, reason);
    err << usage_lines(command);
    return exit_status::usage;
}

int Invocation::finish(const posix::Result<void>& done) const {
    return done ? exit_status::success : fail(done.problem());
}

std::vector<std::string> usage_words(const CommandSpec& command) {
    std::vector<std::string> words = {std::string(program_name), std::string(command.name)};
    for (const std::string_view operand : command.operands) words.emplace_back(operand);
    if (command.last_operand_repeats && !words.empty()) words.back() += "...";
    for (const OptionSpec& option : command.options) {
        words.push_back(option.required ? option_usage(option) : "[" + option_usage(option) + "]");
    }
    return words;
}

std::string usage_lines(const CommandSpec& command) {
    std::vector<std::string> words = usage_words(command);
    words.insert(words.begin(), "usage:");
    return wrap_words(words, 0, usage_continued);
}

std::string command_help(const CommandSpec& command) {
    std::string help = usage_lines(command) + "\n" + wrap_paragraphs(command.description, 0) + "\nOptions:\n";
    const auto add_option = [&](const std::string& forms, std::string_view text) {
        help += wrap_words(std::vector<std::string>{forms}, 2, 2);
        help += wrap_paragraphs(text, option_help_indent);
    };
    for (const OptionSpec& option : command.options) {
        const std::string value = option.value.empty() ? "" : " " + std::string(option.value);
        const std::string forms =
            (option.alias.empty() ? "" : std::string(option.alias) + value + ", ") + std::string(option.name) + value;
        add_option(forms, option.help);
    }
    add_option("-h, --help", "Show this help.");
    return help;
}

bool asks_for_help(std::span<const std::string> arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--") return false;
        if (argument == "-h" || argument == "--help") return true;
    }
    return false;
}

posix::Result<CommandLine> parse_arguments(const CommandSpec& command, std::span<const std::string> arguments) {
    CommandLine line;
    const std::string name(command.name);
    bool options_end = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (options_end || !is_option(argument)) {
            line.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_end = true;
            continue;
        }
        const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
        const std::string spelling = argument.substr(0, equals);
        const OptionSpec* option = find_option(command, spelling);
        if (option == nullptr) return posix::Problem{name + " takes no option " + spelling};
        std::string value;
        if (option->value.empty()) {
            if (equals != std::string::npos) return posix::Problem{spelling + " takes no value"};
        } else if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return posix::Problem{spelling + " needs a value (" + std::string(option->value) + ")"};
        }
        if (!line.options.emplace(option->name, value).second) return posix::Problem{spelling + " is given twice"};
    }
    for (const OptionSpec& option : command.options) {
        if (!option.alone || !line.has(option.name)) continue;
        if (!line.operands.empty()) return posix::Problem{name + " " + std::string(option.name) + " takes no operand"};
        return line;
    }
    const bool too_few = line.operands.size() < command.operands.size();
    if (too_few || (!command.last_operand_repeats && line.operands.size() != command.operands.size())) {
        return posix::Problem{name + " takes " + (command.last_operand_repeats ? "at least " : "") +
                              count_of(command.operands.size(), "operand") + ", not " +
                              std::to_string(line.operands.size())};
    }
    for (const OptionSpec& option : command.options) {
        if (option.required && !line.has(option.name)) return posix::Problem{name + " needs " + option_usage(option)};
    }
    return line;
}

void report(std::ostream& err, std::string_view problem) {
    write_message_line(err, std::string(program_name) + ": " + std::string(problem));
}

void write_message_line(std::ostream& err, std::string_view line) { err << posix::escaped_for_message(line) << "\n"; }

}  // namespace tools
