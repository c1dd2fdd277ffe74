// Fuzz target for the player as a whole: loads a presentation file of any bytes and plays it on
// a headless machine with a script of keys (the input's layout is in loader_fuzz_input.h).
// Whatever the file and the keys: no crash, no sanitizer report, no hang. A stop is a valid end,
// and so is the script running out of keys; a quit closes the presentation file.
//
// Every input runs in one temporary directory, made once per process, which holds the player's
// program file (its name tail names DECK.DAT) and the presentation. Exports are written there
// too and removed after the run; no file the run opened may be left open, however it ended.

#include <dirent.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <vector>

#include "console/program_end.h"
#include "fileio/dos_file.h"
#include "player/driver.h"
#include "testing/loader_fuzz_input.h"
#include "testing/presentation_fixture.h"

namespace {

constexpr const char* presentation_name = "DECK.DAT";

struct Workspace {
    testing_support::TemporaryDirectory directory;
    std::filesystem::path program = directory.path() / "player";

    Workspace() { testing_support::write_file(program, testing_support::program_with_tail({0x90}, presentation_name)); }

    // Everything but the program file goes, so that no export outlives its run.
    void clear() const {
        for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
            if (entry.path() != program) std::filesystem::remove_all(entry.path());
        }
    }
};

// Made once per process; removed at exit, or by check before it aborts.
const Workspace& workspace() {
    static const Workspace made;
    return made;
}

void check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "loader fuzz: %s\n", property);
    std::error_code ignored;
    std::filesystem::remove_all(workspace().directory.path(), ignored);
    std::abort();
}

// The process's open file descriptors, from /proc/self/fd (empty where there is none).
std::vector<int> open_descriptors() {
    std::vector<int> descriptors;
    DIR* listing = ::opendir("/proc/self/fd");
    if (listing == nullptr) return descriptors;
    const int own = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        if (entry->d_name[0] == '.') continue;
        const int descriptor = std::atoi(entry->d_name);
        if (descriptor != own) descriptors.push_back(descriptor);
    }
    ::closedir(listing);
    std::sort(descriptors.begin(), descriptors.end());
    return descriptors;
}

void play(const Workspace& work, std::span<const std::uint8_t> keys) {
    testing_support::CurrentDirectory current(work.directory.path());
    testing_support::TestMachine t;
    t.machine.dos.program_path = work.program.string();
    testing_support::type_key_script(t.front_end, keys);
    player::Player player;
    try {
        player::run_player(t.machine, player);
        check(!player.data_file.descriptor.is_open(), "the presentation file stays open after a quit");
    } catch (const console::ProgramEnd&) {
    } catch (const headless::ScriptEnded&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Workspace& work = workspace();
    const testing_support::LoaderFuzzInput input =
        testing_support::split_loader_fuzz_input(std::span<const std::uint8_t>(data, size));
    const std::vector<int> descriptors_before = open_descriptors();
    testing_support::write_file(work.directory.path() / presentation_name, input.presentation);
    play(work, input.keys);
    // Every file the run opened has its owner, however the run ended.
    check(open_descriptors() == descriptors_before, "a file is left open after the run");
    work.clear();
    return 0;
}
