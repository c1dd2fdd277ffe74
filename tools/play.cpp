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

// How the child tells that it did not get as far as the player, as a shell would.
constexpr int cannot_enter_status = 126;
constexpr int cannot_run_status = 127;

// The player being waited for, for the signal handler to pass signals on to.
volatile sig_atomic_t running_player = 0;

void pass_on(int signal_number) {
    if (running_player > 0) ::kill(static_cast<pid_t>(running_player), signal_number);
}

// The player's status, or why the child never became the player. Without WUNTRACED, waitpid
// reports only an exit or an ending signal.
Result<int> wait_for(pid_t child, const std::string& program, const std::filesystem::path& directory) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    if (WEXITSTATUS(status) == cannot_enter_status) return Problem{"cannot enter " + directory.string()};
    if (WEXITSTATUS(status) == cannot_run_status) return Problem{"cannot run the player copy " + program};
    return WEXITSTATUS(status);
}

// The player owns the terminal while it runs: a signal that ends the tool goes to the player,
// which gives the terminal back, and the tool goes on to clean up after it.
Result<int> run_and_wait(const std::string& program, const std::filesystem::path& directory) {
    struct sigaction forward {};
    forward.sa_handler = pass_on;
    sigemptyset(&forward.sa_mask);
    struct sigaction old_interrupt {
    }, old_quit{}, old_hangup{}, old_terminate{};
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
        if (::chdir(directory.c_str()) != 0) ::_exit(cannot_enter_status);
        char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
        ::execv(program.c_str(), argv);
        ::_exit(cannot_run_status);
    }
    running_player = child;
    const Result<int> result = child < 0 ? Problem{"cannot start the player: " + std::string(std::strerror(errno))}
                                         : wait_for(child, program, directory);
    running_player = 0;
    sigaction(SIGINT, &old_interrupt, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    sigaction(SIGHUP, &old_hangup, nullptr);
    sigaction(SIGTERM, &old_terminate, nullptr);
    return result;
}

}  // namespace

Result<int> play_presentation(const std::filesystem::path& file, const std::filesystem::path& player) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return Problem{"cannot play " + file.string() + ": no such file"};
    const Result<std::vector<std::uint8_t>> program = read_program(player);
    if (!program) return Problem{program.problem() + " (give the player with --player PATH)"};

    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::string directory_template = ((error ? std::filesystem::path("/tmp") : base) / "textdeck-play-XXXXXX").string();
    if (::mkdtemp(directory_template.data()) == nullptr) {
        return Problem{"cannot make a temporary directory: " + std::string(std::strerror(errno))};
    }
    const std::filesystem::path temporary_directory = directory_template;
    const std::filesystem::path copy = temporary_directory / "textdeck";
    const Result<void> written = write_program(copy, with_name_tail(program.value(), file.filename().string()));
    const Result<int> status = written
                                   ? run_and_wait(copy.string(), std::filesystem::absolute(file, error).parent_path())
                                   : Result<int>(Problem{written.problem()});
    std::filesystem::remove_all(temporary_directory, error);
    return status;
}

}  // namespace tools
