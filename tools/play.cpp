#include "tools/play.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/name_tail.h"
#include "tools/program_file.h"

namespace tools {

namespace {

// The player being waited for, for the signal handler to pass signals on to.
volatile sig_atomic_t running_player = 0;

void pass_on(int signal_number) {
    if (running_player > 0) ::kill(static_cast<pid_t>(running_player), signal_number);
}

// The player owns the terminal while it runs: a signal that ends the tool goes to the player,
// which gives the terminal back, and the tool goes on to clean up after it.
int run_and_wait(const std::string& program, const std::filesystem::path& directory, std::ostream& err) {
    struct sigaction forward {};
    forward.sa_handler = pass_on;
    sigemptyset(&forward.sa_mask);
    struct sigaction old_interrupt {}, old_quit {}, old_hangup {}, old_terminate {};
    sigaction(SIGINT, &forward, &old_interrupt);
    sigaction(SIGQUIT, &forward, &old_quit);
    sigaction(SIGHUP, &forward, &old_hangup);
    sigaction(SIGTERM, &forward, &old_terminate);

    const pid_t child = ::fork();
    if (child == 0) {
        sigaction(SIGINT, &old_interrupt, nullptr);
        sigaction(SIGQUIT, &old_quit, nullptr);
        sigaction(SIGHUP, &old_hangup, nullptr);
        sigaction(SIGTERM, &old_terminate, nullptr);
        if (::chdir(directory.c_str()) != 0) ::_exit(126);
        char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
        ::execv(program.c_str(), argv);
        ::_exit(127);
    }
    running_player = child;
    int status = 0;
    int result = 1;
    if (child < 0) {
        err << "textdeck-make: cannot start the player: " << std::strerror(errno) << "\n";
    } else {
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status)) {
            result = WEXITSTATUS(status);
            if (result == 126) err << "textdeck-make: cannot enter " << directory.string() << "\n";
            if (result == 127) err << "textdeck-make: cannot run the player copy " << program << "\n";
        } else if (WIFSIGNALED(status)) {
            result = 128 + WTERMSIG(status);
        }
    }
    running_player = 0;
    sigaction(SIGINT, &old_interrupt, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    sigaction(SIGHUP, &old_hangup, nullptr);
    sigaction(SIGTERM, &old_terminate, nullptr);
    return result;
}

}  // namespace

int play_presentation(const std::filesystem::path& file, const std::filesystem::path& player, std::ostream& err) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        err << "textdeck-make: cannot play " << file.string() << ": no such file\n";
        return 2;
    }
    const std::string name = file.filename().string();
    if (const auto problem = tail_name_problem(name)) {
        err << "textdeck-make: " << *problem << "\n";
        return 2;
    }
    std::string problem;
    const auto program = read_program(player, problem);
    if (!program) {
        err << "textdeck-make: " << problem << " (give the player with --player PATH)\n";
        return 2;
    }

    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::string directory_template = ((error ? std::filesystem::path("/tmp") : base) / "textdeck-play-XXXXXX").string();
    if (::mkdtemp(directory_template.data()) == nullptr) {
        err << "textdeck-make: cannot make a temporary directory: " << std::strerror(errno) << "\n";
        return 1;
    }
    const std::filesystem::path temporary_directory = directory_template;
    const std::filesystem::path copy = temporary_directory / "textdeck";
    int status = 1;
    if (const auto write_problem = write_program(copy, with_name_tail(*program, name))) {
        err << "textdeck-make: " << *write_problem << "\n";
    } else {
        const std::filesystem::path directory = std::filesystem::absolute(file, error).parent_path();
        status = run_and_wait(copy.string(), directory, err);
    }
    std::filesystem::remove_all(temporary_directory, error);
    return status;
}

}  // namespace tools
