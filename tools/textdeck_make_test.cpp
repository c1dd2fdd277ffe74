#include "tools/textdeck_make.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "testing/presentation_fixture.h"
#include "tools/exit_status.h"
#include "tools/input_limits.h"
#include "tools/name_tail.h"

namespace tools {
namespace {

using testing_support::read_file;
using testing_support::TemporaryDirectory;
using testing_support::write_file;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = textdeck_make(arguments, out, err);
    return {status, out.str(), err.str()};
}

std::string tail_of(const std::vector<std::uint8_t>& program) {
    const auto tail = program.end() - 21;
    return std::string(tail + 1, tail + 1 + *tail);
}

std::vector<std::uint8_t> text_bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The names in a directory, hidden ones too.
std::set<std::string> names_in(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
    return names;
}

// A presentation of two screens, 160 and 9,600 bytes, with the manifest that builds it.
std::string deck_manifest() {
    std::string lines;
    for (int n = 1; n <= 60; ++n) lines += "L" + std::to_string(n) + "\n";
    return "[intro]\nscreen = { text = \"INTRO\" }\n\n[[menus]]\n[[menus.items]]\nlabel = \"Long\"\n"
           "action = \"view\"\nscreen = { text = \"\"\"" +
           lines + "\"\"\" }\n\n[[menus.items]]\nlabel = \"Quit\"\naction = \"quit\"\n";
}

struct TextdeckMakeTest : ::testing::Test {
    TemporaryDirectory directory;
    std::filesystem::path player = directory.path() / "textdeck";
    // A player as the build leaves it: its program and the unbound name tail.
    void SetUp() override { write_file(player, with_name_tail(std::vector<std::uint8_t>(100, 0x7F), "")); }
    std::string path(const char* name) const { return (directory.path() / name).string(); }
    // Writes deck.toml and builds DECK.DAT from it.
    void build_deck() {
        write_file(path("deck.toml"), text_bytes(deck_manifest()));
        ASSERT_EQ(run({"build", path("deck.toml"), "-o", path("DECK.DAT")}).status, 0);
    }
};

TEST_F(TextdeckMakeTest, BindWritesARunnableCopyWithTheNameTail) {
    const Outcome result = run({"bind", "KALTO.DAT", "-o", path("kalto"), "--player", player.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    const auto bound = read_file(path("kalto"));
    EXPECT_EQ(tail_of(bound), "KALTO.DAT");
    EXPECT_EQ(bound.size(), 100 + tail_marker.size() + 21);
    struct stat status {};
    ASSERT_EQ(::stat(path("kalto").c_str(), &status), 0);
    EXPECT_NE(status.st_mode & S_IXUSR, 0U);

    // Binding the copy again replaces its tail.
    EXPECT_EQ(run({"bind", "12345678901234567890", "-o", path("again"), "--player", path("kalto")}).status, 0);
    const auto again = read_file(path("again"));
    EXPECT_EQ(again.size(), bound.size());
    EXPECT_EQ(tail_of(again), "12345678901234567890");

    EXPECT_EQ(run({"unbind", path("again"), "-o", path("unbound")}).status, 0);
    const auto unbound = read_file(path("unbound"));
    EXPECT_EQ(unbound.size(), bound.size());
    EXPECT_EQ(unbound.back(), 0);
    EXPECT_EQ(unbound[unbound.size() - 21], 0);
}

TEST_F(TextdeckMakeTest, MisuseGetsAClearMessage) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
        int status;
    };
    const std::string p = player.string();
    constexpr int usage = exit_status::usage;
    constexpr int failed = exit_status::failed;
    const Case cases[] = {
        {{}, "no command given", usage},
        {{"frob"}, "unknown command \"frob\"", usage},
        {{"bind", "A.DAT"}, "bind needs -o OUTPUT", usage},
        {{"bind", "-o", path("x"), "--player", p}, "bind takes 1 operand, not 0", usage},
        {{"bind", "A.DAT", "B.DAT", "-o", path("x")}, "bind takes 1 operand, not 2", usage},
        {{"bind", "123456789012345678901", "-o", path("x"), "--player", p}, "is 21 characters long", usage},
        {{"bind", "", "-o", path("x"), "--player", p}, "name is empty", usage},
        {{"bind", "A.DAT", "-o"}, "-o needs a value", usage},
        {{"bind", "A.DAT", "-o", path("x"), "-o", path("y")}, "-o is given twice", usage},
        {{"bind", "A.DAT", "-x"}, "unknown option -x", usage},
        {{"bind", "A.DAT", "-o", path("x"), "--player", path("missing")}, "No such file", failed},
        {{"bind", "A.DAT", "-o", path("nodir/x"), "--player", p}, "cannot write", failed},
        {{"play"}, "play takes 1 operand", usage},
        {{"play", "A.DAT", "-o", path("x")}, "play takes no -o", usage},
        {{"play", path("missing.dat")}, "No such file", failed},
        {{"unbind", p}, "unbind needs -o OUTPUT", usage},
        {{"unbind", path("missing"), "-o", path("x")}, "No such file", failed},
        {{"build", path("missing.toml"), "-o", path("x")}, "cannot read", failed},
        {{"build", path("missing.toml"), "--player", p, "-o", path("x")}, "build takes no --player", usage},
        {{"unpack", path("missing.dat"), "-o", path("x")}, "cannot read", failed},
        {{"unpack", p, "-o", path("x")}, "too short", failed},
        {{"unpack", p}, "unpack needs -o OUTPUT", usage},
    };
    for (const Case& c : cases) {
        const Outcome result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(path("x")));
}

// Every input of every command, as a directory, a FIFO (which would block a plain open), a
// device that never ends, and a missing file: refused at once, with what the path is.
TEST_F(TextdeckMakeTest, AnInputThatIsNoRegularFileIsRefusedAtOnceSayingWhatItIs) {
    std::filesystem::create_directory(path("a-directory"));
    ASSERT_EQ(::mkfifo(path("a-fifo").c_str(), 0600), 0);
    struct Kind {
        std::string path;
        std::string is;
    };
    const Kind kinds[] = {
        {path("a-directory"), "is a directory, not a regular file"},
        {path("a-fifo"), "is a FIFO, not a regular file"},
        {"/dev/zero", "is a character device, not a regular file"},
        {path("missing"), "No such file or directory"},
    };
    const std::string p = player.string();
    for (const Kind& kind : kinds) {
        const std::string in = kind.path;
        const std::vector<std::string> commands[] = {
            {"build", in, "-o", path("out")},
            {"unpack", in, "-o", path("out")},
            {"inspect", in},
            {"play", in, "--player", p},
            {"bind", "A.DAT", "-o", path("out"), "--player", in},
            {"unbind", in, "-o", path("out")},
        };
        for (const std::vector<std::string>& command : commands) {
            const Outcome result = run(command);
            const std::string verb = command[0] == "play" ? "play" : "read";
            EXPECT_EQ(result.status, exit_status::failed) << command[0] << " " << in;
            EXPECT_NE(result.err.find("cannot " + verb + " " + in + ": " + kind.is), std::string::npos)
                << command[0] << ": " << result.err;
            EXPECT_FALSE(std::filesystem::exists(path("out"))) << command[0] << " " << in;
        }
    }
    // A screen file that is a directory is a mistake of the manifest.
    write_file(path("deck.toml"), text_bytes("[intro]\nscreen = \"screens.bin\"\n"));
    std::filesystem::create_directory(path("screens.bin"));
    const Outcome screen = run({"build", path("deck.toml"), "-o", path("out")});
    EXPECT_EQ(screen.status, exit_status::failed);
    EXPECT_NE(screen.err.find("cannot read the screen file"), std::string::npos) << screen.err;
}

// Files of the size that fstat gives, never read: reading them would take gigabytes.
TEST_F(TextdeckMakeTest, AnInputLargerThanItsFormatHoldsIsRefusedUnread) {
    const auto sparse = [&](const char* name, std::uint64_t size) {
        write_file(path(name), std::vector<std::uint8_t>{});
        std::filesystem::resize_file(path(name), size);
        return path(name);
    };
    const std::string presentation = sparse("HUGE.DAT", std::uint64_t{1} << 31);
    const std::string manifest = sparse("huge.toml", manifest_limit.most_bytes + 1);
    const std::string program = sparse("huge-player", player_limit.most_bytes + 1);
    struct Case {
        std::vector<std::string> arguments;
        std::string file;
        std::string limit;
    };
    const std::string most_presentation = "2147483647 bytes, the most a presentation file can be";
    const Case cases[] = {
        {{"inspect", presentation}, presentation, most_presentation},
        {{"unpack", presentation, "-o", path("out")}, presentation, most_presentation},
        {{"build", manifest, "-o", path("out")}, manifest, "67108864 bytes, the most a manifest can be"},
        {{"bind", "A.DAT", "-o", path("out"), "--player", program},
         program,
         "268435456 bytes, the most a player program can be"},
    };
    for (const Case& c : cases) {
        const Outcome result = run(c.arguments);
        EXPECT_EQ(result.status, exit_status::failed) << c.file;
        EXPECT_NE(result.err.find("cannot read " + c.file + ": it is larger than " + c.limit), std::string::npos)
            << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(path("out")));
}

// An output that is one of the command's inputs (by device and inode, so a hard link too) is
// refused, and the input stays as it was.
TEST_F(TextdeckMakeTest, AnOutputThatIsAnInputIsRefused) {
    write_file(path("deck.toml"), text_bytes("[intro]\nscreen = \"intro.txt\"\n[[menus]]\n[[menus.items]]\n"
                                             "label = \"Quit\"\naction = \"quit\"\n"));
    write_file(path("intro.txt"), text_bytes("INTRO\n"));
    std::filesystem::create_hard_link(path("deck.toml"), path("deck-link.toml"));
    std::filesystem::create_hard_link(player, path("player-link"));
    const auto manifest = read_file(path("deck.toml"));
    const auto program = read_file(player);
    const std::string p = player.string();
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
        std::string input;
    };
    const Case cases[] = {
        {{"build", path("deck.toml"), "-o", path("deck.toml")}, path("deck.toml"), path("deck.toml")},
        {{"build", path("deck.toml"), "-o", path("deck-link.toml")}, path("deck-link.toml"), path("deck.toml")},
        {{"build", path("deck.toml"), "-o", path("intro.txt")}, path("intro.txt"), path("intro.txt")},
        {{"bind", "A.DAT", "-o", p, "--player", p}, p, p},
        {{"bind", "A.DAT", "-o", path("player-link"), "--player", p}, path("player-link"), p},
        {{"unbind", p, "-o", p}, p, p},
    };
    for (const Case& c : cases) {
        const Outcome result = run(c.arguments);
        EXPECT_EQ(result.status, exit_status::failed) << c.output;
        EXPECT_NE(result.err.find("cannot write " + c.output + ": it is " + c.input + ", which this command reads"),
                  std::string::npos)
            << result.err;
    }
    EXPECT_EQ(read_file(path("deck.toml")), manifest);
    EXPECT_EQ(read_file(path("intro.txt")), text_bytes("INTRO\n"));
    EXPECT_EQ(read_file(player), program);
}

// A symbolic link given as the output is written through, however far it leads and whether or
// not its target exists yet; the link itself stays.
TEST_F(TextdeckMakeTest, AnOutputLinkIsWrittenThroughToItsTarget) {
    build_deck();
    const auto deck = read_file(path("DECK.DAT"));
    std::filesystem::create_directory(path("real"));
    std::filesystem::create_directory(path("links"));
    write_file(path("real/OLD.DAT"), text_bytes("old"));
    std::filesystem::create_symlink("../real/OLD.DAT", path("links/to-old"));
    std::filesystem::create_symlink("to-old", path("links/to-link"));
    std::filesystem::create_symlink("../real/NEW.DAT", path("links/to-new"));
    for (const char* link : {"links/to-link", "links/to-new"}) {
        const Outcome result = run({"build", path("deck.toml"), "-o", path(link)});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(std::filesystem::is_symlink(path(link))) << link;
    }
    EXPECT_EQ(read_file(path("real/OLD.DAT")), deck);
    EXPECT_EQ(read_file(path("real/NEW.DAT")), deck);
    EXPECT_EQ(names_in(path("real")), (std::set<std::string>{"NEW.DAT", "OLD.DAT"}));
    // A descriptor's link leads to the name the file had: no file of that name is made.
    const int removed = ::open(path("removed").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(removed, 0);
    std::remove(path("removed").c_str());
    const std::string descriptor = "/proc/self/fd/" + std::to_string(removed);
    const Outcome unnamed = run({"build", path("deck.toml"), "-o", descriptor});
    ::close(removed);
    EXPECT_EQ(unnamed.status, exit_status::failed);
    EXPECT_NE(unnamed.err.find("cannot write " + descriptor + ": the file it leads to has no name here"),
              std::string::npos)
        << unnamed.err;
    EXPECT_FALSE(std::filesystem::exists(path("removed (deleted)")));

    std::filesystem::create_symlink("loop", path("links/loop"));
    const Outcome loop = run({"build", path("deck.toml"), "-o", path("links/loop")});
    EXPECT_EQ(loop.status, exit_status::failed);
    EXPECT_NE(loop.err.find("Too many levels of symbolic links"), std::string::npos) << loop.err;

    // bind writes through a link the same way, and unpack into a link to a directory.
    EXPECT_EQ(run({"bind", "DECK.DAT", "-o", path("links/to-old"), "--player", player.string()}).status, 0);
    EXPECT_EQ(tail_of(read_file(path("real/OLD.DAT"))), "DECK.DAT");
    std::filesystem::create_symlink("real", path("to-real"));
    const Outcome unpacked = run({"unpack", path("DECK.DAT"), "-o", path("to-real")});
    EXPECT_EQ(unpacked.status, 0) << unpacked.err;
    EXPECT_TRUE(std::filesystem::is_symlink(path("to-real")));
    EXPECT_TRUE(std::filesystem::exists(path("real/presentation.toml")));
}

// Outputs are written whole, by replacing a regular file: a device, a FIFO or a directory is
// refused and left as it was.
TEST_F(TextdeckMakeTest, AnOutputThatIsNoRegularFileIsRefused) {
    build_deck();
    ASSERT_EQ(::mkfifo(path("a-fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(path("a-directory"));
    write_file(path("not-a-directory"), text_bytes("mine"));
    const std::string p = player.string();
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"build", path("deck.toml"), "-o", "/dev/null"}, "cannot write /dev/null: is a character device"},
        {{"bind", "A.DAT", "-o", "/dev/null", "--player", p}, "cannot write /dev/null: is a character device"},
        {{"build", path("deck.toml"), "-o", path("a-fifo")}, "cannot write " + path("a-fifo") + ": is a FIFO"},
        {{"unbind", p, "-o", path("a-directory")}, "cannot write " + path("a-directory") + ": is a directory"},
        {{"unpack", path("DECK.DAT"), "-o", path("a-fifo")}, "cannot write into " + path("a-fifo") + ": is a FIFO"},
        {{"unpack", path("DECK.DAT"), "-o", path("not-a-directory")},
         "cannot write into " + path("not-a-directory") + ": is a regular file, not a directory"},
    };
    for (const Case& c : cases) {
        const Outcome result = run(c.arguments);
        EXPECT_EQ(result.status, exit_status::failed) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    struct stat status {};
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    ASSERT_EQ(::stat(path("a-fifo").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(std::filesystem::is_empty(path("a-directory")));
    EXPECT_EQ(read_file(path("not-a-directory")), text_bytes("mine"));
}

// Binding something that is not a player would write a program that cannot tell what to play.
TEST_F(TextdeckMakeTest, APlayerWithoutANameTailIsRefused) {
    write_file(path("true"), text_bytes("#!/bin/sh\nexit 0\n"));
    write_file(path("SHOW.DAT"), std::vector<std::uint8_t>{1});
    const std::vector<std::string> commands[] = {
        {"bind", "A.DAT", "-o", path("out"), "--player", path("true")},
        {"unbind", path("true"), "-o", path("out")},
        {"play", path("SHOW.DAT"), "--player", path("true")},
    };
    for (const std::vector<std::string>& command : commands) {
        const Outcome result = run(command);
        EXPECT_EQ(result.status, exit_status::failed) << command[0];
        EXPECT_NE(result.err.find(path("true") + " is no textdeck player: it does not end in a name tail"),
                  std::string::npos)
            << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(path("out")));
}

// unpack replaces no file: a directory that holds any file it would write (the input among
// them) is refused whole; other files may be there and stay.
TEST_F(TextdeckMakeTest, UnpackReplacesNoFile) {
    build_deck();
    std::filesystem::create_directory(path("used"));
    write_file(path("used/presentation.toml"), text_bytes("mine"));
    write_file(path("used/notes.txt"), text_bytes("notes"));
    const Outcome refused = run({"unpack", path("DECK.DAT"), "-o", path("used")});
    EXPECT_EQ(refused.status, exit_status::failed);
    EXPECT_NE(refused.err.find("cannot write into " + path("used") + ": it already holds presentation.toml"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(names_in(path("used")), (std::set<std::string>{"notes.txt", "presentation.toml"}));
    EXPECT_EQ(read_file(path("used/presentation.toml")), text_bytes("mine"));

    std::filesystem::create_directory(path("input"));
    std::filesystem::copy_file(path("DECK.DAT"), path("input/screen-002.bin"));
    const Outcome over_input = run({"unpack", path("input/screen-002.bin"), "-o", path("input")});
    EXPECT_EQ(over_input.status, exit_status::failed);
    EXPECT_NE(over_input.err.find("it already holds screen-002.bin"), std::string::npos) << over_input.err;
    EXPECT_EQ(read_file(path("input/screen-002.bin")), read_file(path("DECK.DAT")));
    EXPECT_EQ(names_in(path("input")), std::set<std::string>{"screen-002.bin"});

    std::remove(path("used/presentation.toml").c_str());
    const Outcome beside = run({"unpack", path("DECK.DAT"), "-o", path("used")});
    EXPECT_EQ(beside.status, 0) << beside.err;
    EXPECT_EQ(names_in(path("used")),
              (std::set<std::string>{"notes.txt", "presentation.toml", "screen-001.bin", "screen-002.bin"}));
    EXPECT_EQ(read_file(path("used/notes.txt")), text_bytes("notes"));
}

// A write that fails (here a file size limit, as a full disk would) leaves nothing behind: no
// part of unpack's files, no directory made for them, no temporary file, the old output intact.
TEST_F(TextdeckMakeTest, AFailedWriteLeavesNothingBehind) {
    build_deck();
    std::filesystem::create_directory(path("existing"));
    write_file(path("existing/notes.txt"), text_bytes("notes"));
    write_file(path("OLD.DAT"), text_bytes("old"));
    const auto before = names_in(directory.path());

    // The 160-byte screen fits, the 9,600-byte one does not.
    struct rlimit old_limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Outcome fresh = run({"unpack", path("DECK.DAT"), "-o", path("fresh")});
    const Outcome existing = run({"unpack", path("DECK.DAT"), "-o", path("existing")});
    const Outcome built = run({"build", path("deck.toml"), "-o", path("OLD.DAT")});
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    for (const Outcome& result : {fresh, existing, built}) {
        EXPECT_EQ(result.status, exit_status::failed);
        EXPECT_NE(result.err.find("File too large"), std::string::npos) << result.err;
    }
    EXPECT_NE(fresh.err.find("cannot write " + path("fresh") + "/screen-002.bin"), std::string::npos) << fresh.err;
    EXPECT_EQ(names_in(directory.path()), before);
    EXPECT_EQ(names_in(path("existing")), std::set<std::string>{"notes.txt"});
    EXPECT_EQ(read_file(path("OLD.DAT")), text_bytes("old"));
}

TEST_F(TextdeckMakeTest, HelpShowsEveryCommand) {
    const Outcome result = run({"--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* command : {"play FILE", "build MANIFEST -o FILE", "inspect FILE", "unpack FILE -o DIRECTORY",
                                "bind NAME -o OUTPUT", "unbind PLAYER -o OUTPUT"}) {
        EXPECT_NE(result.out.find(command), std::string::npos) << command;
    }
    for (const int status : {exit_status::success, exit_status::warnings, exit_status::usage, exit_status::failed}) {
        EXPECT_NE(result.out.find("\n  " + std::to_string(status) + "  "), std::string::npos) << status;
    }
}

TEST_F(TextdeckMakeTest, PlayRunsABoundCopyInTheFilesDirectoryRemovesItOnceItRunsAndPassesItsStatusOn) {
    write_file(player, with_name_tail(read_file(STAND_IN_PLAYER), ""));
    std::filesystem::create_directory(directory.path() / "decks");
    std::filesystem::create_directory(directory.path() / "tmp");
    write_file(directory.path() / "decks" / "SHOW.DAT", std::vector<std::uint8_t>{1, 2, 3});
    ::setenv("TMPDIR", path("tmp").c_str(), 1);

    const Outcome result = run({"play", path("decks/SHOW.DAT"), "--player", player.string()});
    ::unsetenv("TMPDIR");
    EXPECT_EQ(result.status, 7) << result.err;
    const auto text_of = [&](const char* name) {
        const auto bytes = read_file(directory.path() / "decks" / name);
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(text_of("played_in"), (directory.path() / "decks").string() + "\n");
    EXPECT_EQ(text_of("played_name"), "SHOW.DAT");
    // The copy went while the player ran, its tail still read: nothing can be left behind.
    EXPECT_EQ(text_of("copy"), "gone\n");
    EXPECT_TRUE(std::filesystem::is_empty(directory.path() / "tmp"));
}

TEST_F(TextdeckMakeTest, BuildWritesThePresentationOnlyFromAFlawlessManifest) {
    const auto manifest = directory.path() / "deck.toml";
    const auto write_manifest = [&](const std::string& text) {
        write_file(manifest, std::vector<std::uint8_t>(text.begin(), text.end()));
    };
    write_manifest("[[menus]]\n[[menus.items]]\nlabel = \"Quit\"\naction = \"quit\"\n");
    const Outcome built = run({"build", manifest.string(), "-o", path("DECK.DAT")});
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(std::filesystem::file_size(path("DECK.DAT")), 1U + 484 + 1032 + 179);

    // A manifest with mistakes leaves the earlier file as it was.
    write_manifest("[[menus]]\nbackground = \"missing.bin\"\ncolour = 1\n");
    const Outcome refused = run({"build", manifest.string(), "-o", path("DECK.DAT")});
    EXPECT_EQ(refused.status, exit_status::failed);
    EXPECT_NE(refused.err.find("deck.toml:3: menus[1].colour: unknown key"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("has 2 mistakes; nothing was written"), std::string::npos) << refused.err;
    EXPECT_EQ(std::filesystem::file_size(path("DECK.DAT")), 1U + 484 + 1032 + 179);
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 3U);  // the player, the manifest and the file: no temporary left behind
}

TEST_F(TextdeckMakeTest, PlayRefusesANameTooLongForTheTail) {
    write_file(directory.path() / "a-rather-long-presentation.dat", std::vector<std::uint8_t>{1});
    const Outcome result = run({"play", path("a-rather-long-presentation.dat"), "--player", player.string()});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("at most 20"), std::string::npos);
}

}  // namespace
}  // namespace tools
