#include "tools/play.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/dos_error.h"
#include "posix/transfer.h"
#include "tools/file_check.h"
#include "tools/held_signals.h"
#include "tools/name_tail.h"
#include "tools/program_file.h"

namespace tools {

namespace {

// The player being waited for, for the signal handler to pass signals on to.
volatile sig_atomic_t running_player = 0;

void pass_on(int signal_number) {
    if (running_player > 0) ::kill(static_cast<pid_t>(running_player), signal_number);
}

// While the player runs, the signals that would end this tool go to the player, which gives the
// terminal back; the child puts back what they did before, for the player to take them over.
class SignalsPassedOn {
public:
    SignalsPassedOn() {
        struct sigaction forward {};
        forward.sa_handler = pass_on;
        sigemptyset(&forward.sa_mask);
        for (std::size_t at = 0; at < outside_ending_signals.size(); ++at) {
            sigaction(outside_ending_signals[at], &forward, &previous_[at]);
        }
    }
    ~SignalsPassedOn() { put_back(); }
    SignalsPassedOn(const SignalsPassedOn&) = delete;
    SignalsPassedOn& operator=(const SignalsPassedOn&) = delete;

    void put_back() const {
        for (std::size_t at = 0; at < outside_ending_signals.size(); ++at) {
            sigaction(outside_ending_signals[at], &previous_[at], nullptr);
        }
    }

private:
    std::array<struct sigaction, outside_ending_signals.size()> previous_{};
};

// What a child that never became the player writes to its parent: the step and its errno.
enum class StartStep : int { enter_directory = 1, run_program = 2 };

struct StartFailure {
    StartStep step;
    int error;
};

// The player's environment: this process's, with TEXTDECK_DISPLAY=window where it is to show a
// window.
std::vector<std::string> player_environment(bool in_window) {
    constexpr std::string_view display = "TEXTDECK_DISPLAY=";
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!in_window || !std::string_view(*entry).starts_with(display)) environment.emplace_back(*entry);
    }
    if (in_window) environment.push_back(std::string(display) + "window");
    return environment;
}

// The bound copy of the player: an anonymous file in memory where the system has them, so that
// no directory needs to allow running programs and nothing can be left behind; else a file in a
// temporary directory of its own, removed as soon as the player runs.
struct PlayerCopy {
    int memory_file = -1;
    std::string path;                           // the file on disk, or the memory file's name
    std::filesystem::path temporary_directory;  // empty for the memory file
};

// The child: into the file's directory, then the player. The report pipe closes on exec, so an
// end of file on it is the parent's sign that the player runs.
[[noreturn]] void become_player(const PlayerCopy& copy, char* const* environment,
                                const std::filesystem::path& directory, int report) {
    StartFailure failure{StartStep::enter_directory, 0};
    if (::chdir(directory.c_str()) == 0) {
        char* const argv[] = {const_cast<char*>(copy.path.c_str()), nullptr};
        if (copy.memory_file >= 0) {
            ::fexecve(copy.memory_file, argv, environment);
        } else {
            ::execve(copy.path.c_str(), argv, environment);
        }
        failure.step = StartStep::run_program;
    }
    failure.error = errno;
    [[maybe_unused]] const ssize_t written = ::write(report, &failure, sizeof failure);
    ::_exit(127);
}

// The player ends with this tool, as it would on a hang-up: an orphan would hold the terminal,
// away from the shell that took it back, until a key showed it the terminal is gone. SIGTERM
// where whoever started us ignores SIGHUP, since the player keeps an ignored signal ignored.
void end_with(pid_t parent) {
    struct sigaction hang_up {};
    sigaction(SIGHUP, nullptr, &hang_up);
    ::prctl(PR_SET_PDEATHSIG, hang_up.sa_handler == SIG_IGN ? SIGTERM : SIGHUP);
    if (::getppid() != parent) ::_exit(128 + SIGHUP);  // the tool ended before the line above
}

// fork, with the child taking back the signals that `passed_on` passes on and ending with this
// tool; the parent's stay passed on while `passed_on` lasts.
pid_t fork_passing_on(const SignalsPassedOn& passed_on) {
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        passed_on.put_back();
        end_with(parent);
    }
    return child;
}

// How the child failed to become the player, if it did; reads its report until the exec closes it.
std::optional<StartFailure> start_failure(int report) {
    StartFailure failure{};
    ssize_t got;
    while ((got = ::read(report, &failure, sizeof failure)) < 0 && errno == EINTR) {}
    if (got != static_cast<ssize_t>(sizeof failure)) return std::nullopt;
    return failure;
}

posix::Problem start_problem(const StartFailure& failure, const PlayerCopy& copy,
                             const std::filesystem::path& directory) {
    if (failure.step == StartStep::enter_directory) return cannot("enter", directory, failure.error);
    std::string problem = "cannot run the player copy " + copy.path + ": " + std::strerror(failure.error);
    if (copy.memory_file < 0 && (failure.error == EACCES || failure.error == EPERM)) {
        problem += " (" + copy.temporary_directory.parent_path().string() +
                   " does not allow running programs: set TMPDIR to a directory that does)";
    }
    return posix::Problem{problem};
}

// Without WUNTRACED, waitpid reports only an exit or an ending signal.
PlayerEnd wait_for(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (WIFSIGNALED(status)) return {128 + WTERMSIG(status), true};
    return {WEXITSTATUS(status), false};
}

// How a start went: the player's end, or why it did not run.
struct Run {
    std::optional<StartFailure> failure;
    posix::Result<PlayerEnd> end;
};

// Runs the copy in directory and removes its temporary directory, if it has one, as soon as the
// player runs: a running program needs its file no more (the player reads its name tail through
// /proc/self/exe), so nothing is left behind whatever becomes of this process afterwards.
// The player owns the terminal while it runs: a signal that ends the tool goes to the player,
// which gives the terminal back.
Run run_and_wait(const PlayerCopy& copy, const std::vector<std::string>& environment,
                 const std::filesystem::path& directory) {
    // Made before the fork: the child only calls what is safe between fork and exec.
    std::vector<char*> environment_pointers;
    for (const std::string& entry : environment) environment_pointers.push_back(const_cast<char*>(entry.c_str()));
    environment_pointers.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        return {std::nullopt, posix::Problem{"cannot start the player: " + std::string(std::strerror(errno))}};
    }
    const SignalsPassedOn passed_on;
    const pid_t child = fork_passing_on(passed_on);
    if (child == 0) {
        ::close(report[0]);
        become_player(copy, environment_pointers.data(), directory, report[1]);
    }
    const int fork_error = errno;
    ::close(report[1]);
    running_player = child;
    Run run{std::nullopt, posix::Problem{"cannot start the player: " + std::string(std::strerror(fork_error))}};
    if (child > 0) {
        run.failure = start_failure(report[0]);
        if (!copy.temporary_directory.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(copy.temporary_directory, ignored);
        }
        const PlayerEnd end = wait_for(child);
        run.end = run.failure ? posix::Result<PlayerEnd>(start_problem(*run.failure, copy, directory))
                              : posix::Result<PlayerEnd>(end);
    }
    ::close(report[0]);
    running_player = 0;
    return run;
}

// The copy as an anonymous memory file, closed on exec (fexecve runs a program from it all the
// same), or none where the system has no such files.
std::optional<PlayerCopy> copy_in_memory(const std::vector<std::uint8_t>& program) {
    const int file = ::memfd_create("textdeck", MFD_CLOEXEC);
    if (file < 0) return std::nullopt;
    if (posix::write_all(file, program).bytes != program.size()) {
        ::close(file);
        return std::nullopt;
    }
    return PlayerCopy{file, "textdeck", {}};
}

// The copy on disk, in a directory of its own under TMPDIR.
posix::Result<PlayerCopy> copy_on_disk(const std::vector<std::uint8_t>& program) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    const std::filesystem::path temporary_base = error ? std::filesystem::path("/tmp") : base;
    std::string directory_template = (temporary_base / "textdeck-play-XXXXXX").string();
    if (::mkdtemp(directory_template.data()) == nullptr) return cannot("make a directory in", temporary_base, errno);
    PlayerCopy copy{-1, (std::filesystem::path(directory_template) / "textdeck").string(), directory_template};
    if (const posix::Result<void> written = write_program(copy.path, program); !written) {
        std::filesystem::remove_all(copy.temporary_directory, error);
        return posix::Problem{written.problem()};
    }
    return copy;
}

}  // namespace

posix::Result<PlayerEnd> run_in_child(const std::function<int()>& body) {
    const SignalsPassedOn passed_on;
    const pid_t child = fork_passing_on(passed_on);
    if (child == 0) ::_exit(body());
    if (child < 0) return posix::Problem{"cannot start the viewer: " + std::string(std::strerror(errno))};
    running_player = child;
    const PlayerEnd end = wait_for(child);
    running_player = 0;
    return end;
}

bool PlayerEnd::on_file_error() const { return !by_signal && fileio::is_file_error_code(status); }

std::filesystem::path directory_played_in(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::absolute(file, error).parent_path();
}

posix::Result<PlayerEnd> play_presentation(const std::filesystem::path& file, const std::filesystem::path& player,
                                           bool in_window) {
    if (const posix::Result<struct stat> checked = regular_file_status(file, "play"); !checked) {
        return posix::Problem{checked.problem()};
    }
    const posix::Result<std::vector<std::uint8_t>> program = read_player(player);
    if (!program) return posix::Problem{program.problem() + " (give the player with --player PATH)"};

    const std::vector<std::uint8_t> bound = with_name_tail(program.value(), file.filename().string());
    const std::vector<std::string> environment = player_environment(in_window);
    const std::filesystem::path directory = directory_played_in(file);
    if (const std::optional<PlayerCopy> in_memory = copy_in_memory(bound)) {
        const Run run = run_and_wait(*in_memory, environment, directory);
        ::close(in_memory->memory_file);
        // A system may refuse to run programs from memory files (vm.memfd_noexec): the disk then.
        const bool refused = run.failure && run.failure->step == StartStep::run_program &&
                             (run.failure->error == EACCES || run.failure->error == EPERM);
        if (!refused) return run.end;
    }
    const posix::Result<PlayerCopy> on_disk = copy_on_disk(bound);
    if (!on_disk) return posix::Problem{on_disk.problem()};
    const posix::Result<PlayerEnd> status = run_and_wait(on_disk.value(), environment, directory).end;
    std::error_code error;
    std::filesystem::remove_all(on_disk.value().temporary_directory, error);
    return status;
}

}  // namespace tools
