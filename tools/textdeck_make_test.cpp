#include "tools/textdeck_make.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>

#include "authoring/manifest.h"
#include "authoring/sauce.h"
#include "console/keyboard.h"
#include "player/byte_order.h"
#include "player/loader.h"
#include "raster/font_file.h"
#include "raster/png_image.h"
#include "testing/presentation_fixture.h"
#include "tools/exit_status.h"
#include "tools/input_limits.h"
#include "tools/inspect_findings.h"
#include "tools/name_tail.h"
#include "tools/show.h"
#include "tools/snapshot.h"
#include "tools/snapshot_art.h"
#include "tools/text_wrap.h"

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

// A presentation the player can play: an intro screen of 30 lines (bytes 1696..6495) and a menu
// with a quit item.
std::vector<std::uint8_t> playable_file() {
    authoring::PresentationBuilder builder;
    builder.intro_screen = builder.add_screen(authoring::ScreenImage(4800, 0x20));
    authoring::MenuSpec menu;
    menu.record.menu_number = 1;
    menu.record.parent_menu = 1;
    menu.items.push_back({authoring::make_item(player::ItemAction::quit, "Quit", "Quit", 1, 1), {}});
    builder.menus.push_back(menu);
    return builder.build().value();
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

    // Only the file's own name is bound: the player looks it up where it is started.
    EXPECT_EQ(run({"bind", "decks/KALTO.DAT", "-o", path("in-directory"), "--player", player.string()}).status, 0);
    EXPECT_EQ(tail_of(read_file(path("in-directory"))), "KALTO.DAT");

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
        {{"bind", "A.DAT", "-o"}, "-o needs a value (OUTPUT)", usage},
        {{"bind", "A.DAT", "-o", path("x"), "-o", path("y")}, "-o is given twice", usage},
        {{"bind", "A.DAT", "-o", path("x"), "--output=" + path("y")}, "--output is given twice", usage},
        {{"bind", "A.DAT", "-x"}, "bind takes no option -x", usage},
        {{"play", "A.DAT", "--force=yes"}, "--force takes no value", usage},
        {{"play", "A.DAT", "--force", "--force"}, "--force is given twice", usage},
        {{"inspect", "--", "--help"}, "cannot read --help: No such file", failed},
        {{"--frob"}, "unknown option --frob; try textdeck-make --help", usage},
        {{"help", "frob"}, "unknown command \"frob\"", usage},
        {{"help", "play", "bind"}, "help takes at most 1 operand, not 2", usage},
        {{"--version", "x"}, "--version takes no operands", usage},
        {{"bind", "A.DAT", "-o", path("x"), "--player", path("missing")}, "No such file", failed},
        {{"bind", "A.DAT", "-o", path("nodir/x"), "--player", p}, "cannot write", failed},
        {{"play"}, "play takes 1 operand", usage},
        {{"play", "A.DAT", "-o", path("x")}, "play takes no option -o", usage},
        {{"play", path("missing.dat")}, "No such file", failed},
        {{"unbind", p}, "unbind needs -o OUTPUT", usage},
        {{"unbind", path("missing"), "-o", path("x")}, "No such file", failed},
        {{"build", path("missing.toml"), "-o", path("x")}, "cannot read", failed},
        {{"build", path("missing.toml"), "--player", p, "-o", path("x")}, "build takes no option --player", usage},
        {{"unpack", path("missing.dat"), "-o", path("x")}, "cannot read", failed},
        {{"unpack", p, "-o", path("x")}, "too short", failed},
        {{"unpack", p}, "unpack needs -o DIRECTORY", usage},
        {{"snapshot", path("A.DAT")}, "snapshot needs -o IMAGE.png", usage},
        {{"snapshot", "-o", path("x")}, "snapshot takes at least 1 operand, not 0", usage},
        {{"snapshot", path("A.DAT"), "-o", path("x"), "--player", p}, "snapshot takes no option --player", usage},
        {{"play", path("A.DAT"), "--whole"}, "play takes no option --whole", usage},
        {{"web", path("A.DAT"), "--player", path("site")}, "web --player takes no operand", usage},
        {{"web", "--player", path("site"), "-o", path("x")}, "web --player takes no --output", usage},
        {{"site", path("A.DAT")}, "site needs -o DIRECTORY", usage},
        {{"site", "-o", path("x")}, "site takes at least 1 operand, not 0", usage},
        {{"site", path("a/A.DAT"), path("b/a.dat"), "-o", path("x")}, "would both be written as decks/a.dat", usage},
        {{"site", path("A.DAT"), "-o", path("x"), "--font", path("missing.psf")}, "missing.psf", failed},
        {{"snapshot", path("A.DAT"), "-o", path("x"), "--whole", "--whole"}, "--whole is given twice", usage},
        {{"snapshot", path("A.DAT"), "-o", path("x"), "--keys"}, "--keys needs a value", usage},
        {{"snapshot", path("A.DAT"), "-o", path("x"), "--keys", "Down Dwon"}, "no key is named \"Dwon\"", usage},
        {{"snapshot", path("A.DAT"), "-o", path("x"), "--scale", "0"},
         "--scale takes a whole number from 1 to 8",
         usage},
        {{"snapshot", path("A.DAT"), "-o", path("x"), "--scale", "9"}, "not \"9\"", usage},
        {{"snapshot", path("A.DAT"), "-o", path("x"), "--scale", "2x"}, "not \"2x\"", usage},
        // A long name is shortened (see SnapshotAndWebShortenALongNameWithAWarning); no name at all is not.
        {{"snapshot", path("decks") + "/", "-o", path("x")}, "the presentation's name is empty", usage},
        {{"snapshot", path("missing.dat"), "-o", path("x")}, "cannot read", failed},
        {{"record", path("A.DAT")}, "record needs -o OUTPUT", usage},
        {{"record", path("A.DAT"), "-o", path("x")}, "record writes .gif, .cast, .webp, .mp4 or .webm files", usage},
        {{"record", path("A.DAT"), "-o", path("x.gif"), "--keys", "Enter 2x"}, "\"2x\" is no duration", usage},
        {{"record", path("A.DAT"), "-o", path("x.gif"), "--keys", "Down Dwon"}, "no key is named \"Dwon\"", usage},
        {{"record", path("A.DAT"), "-o", path("x.gif"), "--tail", "2"}, "--tail: \"2\" is no duration", usage},
        {{"record", path("A.DAT"), "-o", path("x.cast"), "--fps", "0"},
         "--fps takes a whole number from 1 to 240",
         usage},
        {{"record", path("A.DAT"), "-o", path("x.gif"), "--scale", "9"}, "--scale takes a whole number", usage},
        {{"record", path("missing.dat"), "-o", path("x.cast")}, "cannot read", failed},
        // Options the format has no use for are named before the file is looked at.
        {{"record", path("missing.dat"), "-o", path("x.cast"), "--fps", "30"},
         "warning: --fps is for .mp4 and .webm recordings: this recording does not use it",
         failed},
        {{"record", path("missing.dat"), "-o", path("x.cast"), "--once", "--scale", "2"},
         "warning: --once is for .gif and .webp recordings: this recording does not use it\nwarning: --scale is for "
         "recordings of the VGA's picture, not .cast: this recording does not use it",
         failed},
#if !defined(TEXTDECK_HAS_GIF)
        {{"record", path("missing.dat"), "-o", path("x.gif")}, "(Debian: libgif-dev)", failed},
#endif
#if !defined(TEXTDECK_HAS_WEBP)
        {{"record", path("missing.dat"), "-o", path("x.webp")}, "(Debian: libwebp-dev)", failed},
#endif
#if !defined(TEXTDECK_HAS_VIDEO)
        {{"record", path("missing.dat"), "-o", path("x.MP4")},
         "(Debian: libavcodec-dev libavformat-dev libswscale-dev)",
         failed},
#endif
    };
    const std::vector<std::string> commands = command_names();
    for (const Case& c : cases) {
        const Outcome result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // A wrong argument of a command comes with the command's usage line.
        const bool of_a_command =
            !c.arguments.empty() && std::find(commands.begin(), commands.end(), c.arguments[0]) != commands.end();
        if (c.status == usage && of_a_command) {
            EXPECT_NE(result.err.find("\nusage: textdeck-make " + c.arguments[0] + " "), std::string::npos)
                << result.err;
        }
        EXPECT_EQ(result.out, "") << c.message;
    }
    EXPECT_FALSE(std::filesystem::exists(path("x")));
    EXPECT_FALSE(std::filesystem::exists(path("x.gif")));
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
            {"snapshot", in, "-o", path("out")},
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
    const std::string manifest = sparse("huge.toml", authoring::manifest_limit.most_bytes + 1);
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
        EXPECT_NE(result.err.find("cannot read " + c.file + ": is larger than " + c.limit), std::string::npos)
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
    write_file(path("SHOW.DAT"), playable_file());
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

// The list of commands: each command of the table in its order, nothing else, each with its
// usage ("  textdeck-make NAME ...", wrapped lines indented by 8) and then its summary (indented
// by 6).
TEST_F(TextdeckMakeTest, HelpListsEveryCommandOfTheTableInItsOrder) {
    const Outcome result = run({"--help"});
    EXPECT_EQ(result.status, 0);
    const std::string usage_start = "  textdeck-make ";
    std::vector<std::string> listed;
    std::vector<std::string> summarised;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(usage_start)) {
            const std::string rest = line.substr(usage_start.size());
            listed.push_back(rest.substr(0, rest.find(' ')));
        } else if (line.starts_with("      ") && !line.starts_with("       ") && !listed.empty() &&
                   (summarised.empty() || summarised.back() != listed.back())) {
            summarised.push_back(listed.back());
        }
    }
    const std::vector<std::string> table = command_names();
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(listed, table) << result.out;
    EXPECT_EQ(summarised, table) << result.out;
    for (const int status : {exit_status::success, exit_status::warnings, exit_status::usage, exit_status::failed}) {
        EXPECT_NE(result.out.find("\n  " + std::to_string(status) + "  "), std::string::npos) << status;
    }
}

TEST_F(TextdeckMakeTest, PlayRunsABoundCopyInTheFilesDirectoryRemovesItOnceItRunsAndPassesItsStatusOn) {
    write_file(player, with_name_tail(read_file(STAND_IN_PLAYER), ""));
    std::filesystem::create_directory(directory.path() / "decks");
    std::filesystem::create_directory(directory.path() / "tmp");
    write_file(directory.path() / "decks" / "SHOW.DAT", playable_file());
    ::setenv("TMPDIR", path("tmp").c_str(), 1);
    ::setenv("TEXTDECK_DISPLAY", "terminal", 1);

    const Outcome result = run({"play", path("decks/SHOW.DAT"), "--player", player.string()});
    EXPECT_EQ(result.status, 7) << result.err;
    const auto text_of = [&](const char* name) {
        const auto bytes = read_file(directory.path() / "decks" / name);
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(text_of("played_in"), (directory.path() / "decks").string() + "\n");
    EXPECT_EQ(text_of("played_name"), "SHOW.DAT");
    EXPECT_EQ(text_of("display"), "terminal\n");  // the environment passed on
    // The copy went while the player ran, its tail still read: nothing can be left behind.
    EXPECT_EQ(text_of("copy"), "gone\n");
    EXPECT_TRUE(std::filesystem::is_empty(directory.path() / "tmp"));

    // --window chooses the window, whatever the environment says.
    const Outcome windowed = run({"play", path("decks/SHOW.DAT"), "--window", "--player", player.string()});
    ::unsetenv("TEXTDECK_DISPLAY");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(windowed.status, 7) << windowed.err;
    EXPECT_EQ(text_of("display"), "window\n");
    EXPECT_EQ(
        run({"bind", "A.DAT", "-o", path("x"), "--window", "--player", player.string()}).err,
        "textdeck-make: bind takes no option --window\nusage: textdeck-make bind NAME -o OUTPUT [--player PATH]\n");
}

// show plays from a directory of its own under TMPDIR and moves what the player wrote there (the
// stand-in's reports, as if exports) into the current directory, never over a file there.
TEST_F(TextdeckMakeTest, ShowMakesAPresentationThePlayerPlaysAndRefusesWhatItCannotShow) {
    std::filesystem::create_directory(directory.path() / "tmp");
    write_file(directory.path() / "TITLE.ANS", text_bytes("\x1b[1;44mTITLE\r\n"));
    std::vector<std::string> warnings;
    EXPECT_TRUE(unplayable_problems(show_presentation(path("TITLE.ANS"), warnings).value()).empty());
    ::setenv("TMPDIR", path("tmp").c_str(), 1);
    EXPECT_EQ(run({"show", path("TITLE.DOC")}).status, exit_status::failed);
    const Outcome no_player = run({"show", path("TITLE.ANS"), "--player", path("missing")});
    EXPECT_EQ(no_player.status, exit_status::failed);
    EXPECT_NE(no_player.err.find("(give the player with --player PATH)"), std::string::npos) << no_player.err;
    ::unsetenv("TMPDIR");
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

// A manifest of thousands of mistakes is told by its first hundred and the count of the rest.
TEST_F(TextdeckMakeTest, BuildListsTheFirstHundredMistakes) {
    std::string text;
    for (int n = 0; n < 5000; ++n) text += "key" + std::to_string(n) + " = 1\n";
    write_file(path("deck.toml"), text_bytes(text));
    const Outcome refused = run({"build", path("deck.toml"), "-o", path("DECK.DAT")});
    EXPECT_EQ(refused.status, exit_status::failed);
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 102) << refused.err;
    EXPECT_NE(refused.err.find("\nand 4900 more mistakes, not listed\n"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("deck.toml has 5000 mistakes; nothing was written"), std::string::npos);
}

// Outside text in a message cannot act on the terminal: a target, a file name and a SAUCE font
// name that hold escape sequences are quoted with their control characters as codes.
TEST_F(TextdeckMakeTest, MessagesQuoteOutsideTextWithItsControlsEscaped) {
    authoring::Sauce sauce;
    sauce.data_type = authoring::Sauce::character_art;
    sauce.file_type = 1;
    sauce.font_name =
        "IBM\x1B[2J\x9B"
        "31m";
    std::vector<std::uint8_t> art = text_bytes("HI");
    const std::vector<std::uint8_t> suffix = authoring::sauce_suffix(sauce);
    art.insert(art.end(), suffix.begin(), suffix.end());
    write_file(path("art.ans"), art);
    const std::string osc_name = path("\x1B]0;TITLE\x07.DAT");
    const std::string shown_name = path("⟨1B⟩]0;TITLE⟨07⟩.DAT");
    struct Case {
        std::string manifest;  // built, unless empty
        std::vector<std::string> arguments;
        std::string quoted;
    };
    const Case cases[] = {
        {"[[menus]]\n[[menus.items]]\nlabel = \"Go\"\naction = \"open_menu\"\ntarget = \"zz\\u001b[5m\"\n",
         {},
         "\"zz⟨1B⟩[5m\" names no menu"},
        {"[[menus]]\nbackground = \"\\u001b]0;TITLE\\u0007\\u009b.ans\"\n", {}, "⟨1B⟩]0;TITLE⟨07⟩⟨C2⟩⟨9B⟩.ans"},
        {"[[menus]]\nbackground = \"art.ans\"\n[[menus.items]]\nlabel = \"Quit\"\naction = \"quit\"\n",
         {},
         "art.ans: the SAUCE record names the font \"IBM⟨1B⟩[2J⟨9B⟩31m\""},
        {"", {"inspect", osc_name}, "cannot read " + shown_name + ": No such file"},
        {"", {"play", osc_name}, shown_name},
        {"", {"new", osc_name}, "wrote " + shown_name + "/presentation.toml"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        if (!c.manifest.empty()) {
            write_file(path("deck.toml"), text_bytes(c.manifest));
            arguments = {"build", path("deck.toml"), "-o", path("DECK.DAT")};
        }
        const Outcome result = run(arguments);
        const std::string said = result.err + result.out;
        EXPECT_NE(said.find(c.quoted), std::string::npos) << said;
        EXPECT_EQ(said.find_first_of("\x1B\x07\x9B"), std::string::npos) << said;
    }
}

TEST_F(TextdeckMakeTest, SnapshotWritesThePictureAsAPngOrNothing) {
    build_deck();
    std::vector<std::uint8_t> font = {0x36, 0x04, 0x00, 0x10};
    font.resize(4 + 256 * 16, 0x55);
    write_file(path("font.psf"), font);
    const Outcome result =
        run({"snapshot", path("DECK.DAT"), "-o", path("shot.png"), "--keys", "Enter Down", "--font", path("font.psf")});
    ASSERT_EQ(result.status, 0) << result.err;
    SnapshotRequest request;
    request.presentation = path("DECK.DAT");
    request.keys = {console::keys::enter, console::keys::down};
    request.font = path("font.psf");
    EXPECT_EQ(read_file(path("shot.png")), raster::encode_png(snapshot_image(request).value()).value());

    const Outcome no_font = run({"snapshot", path("DECK.DAT"), "-o", path("other.png"), "--font", path("deck.toml")});
    EXPECT_EQ(no_font.status, exit_status::failed);
    EXPECT_NE(no_font.err.find("the font " + path("deck.toml") + " is not a PSF font"), std::string::npos)
        << no_font.err;
    EXPECT_FALSE(std::filesystem::exists(path("other.png")));
}

// Binary text 100 columns wide and 3 lines deep, with a SAUCE record that says so.
std::vector<std::uint8_t> wide_binary_art() {
    std::vector<std::uint8_t> file;
    for (std::size_t cell = 0; cell < 300; ++cell)
        file.insert(file.end(), {static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(cell * 7)});
    authoring::Sauce sauce;
    sauce.data_type = authoring::Sauce::binary_text;
    sauce.width = 100;
    const std::vector<std::uint8_t> suffix = authoring::sauce_suffix(sauce);
    file.insert(file.end(), suffix.begin(), suffix.end());
    return file;
}

TEST_F(TextdeckMakeTest, SnapshotPicturesArtFilesWholeOneOrMany) {
    build_deck();
    std::vector<std::uint8_t> font = {0x36, 0x04, 0x00, 0x10};
    font.resize(4 + 256 * 16, 0x5A);
    write_file(path("font.psf"), font);
    write_file(path("WIDE.bin"), wide_binary_art());
    const Outcome one = run({"snapshot", path("WIDE.bin"), "-o", path("wide.png"), "--font", path("font.psf")});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.err, "");
    const raster::Font standard = raster::read_font_file(path("font.psf")).value();
    ArtSnapshotRequest request{path("WIDE.bin"), authoring::ArtFormat::bin, 8, 1, false};
    const raster::Image image = art_snapshot_image(request, standard).value();
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 48);
    EXPECT_EQ(read_file(path("wide.png")), raster::encode_png(image).value());
    request.cell_pixels = 9;
    EXPECT_EQ(art_snapshot_image(request, standard).value().width, 900);

    write_file(path("other.ans"), text_bytes("\x1B[1;33mHI"));
    write_file(path("broken.xb"), text_bytes("XB"));
    const Outcome many = run({"snapshot", path("WIDE.bin"), path("broken.xb"), path("other.ans"), "-o",
                              path("pictures") + "/", "--font", path("font.psf"), "--cells", "9"});
    EXPECT_EQ(many.status, exit_status::failed);
    EXPECT_EQ(names_in(path("pictures")), (std::set<std::string>{"WIDE.png", "other.png"}));
    EXPECT_EQ(read_file(path("pictures/WIDE.png")),
              raster::encode_png(art_snapshot_image(request, standard).value()).value());
    EXPECT_EQ(many.err, "textdeck-make: cannot read " + path("broken.xb") +
                            " as xb: it does not start as XBin files do (\"XBIN\" and 1Ah)\n"
                            "textdeck-make: 1 of 3 files were not pictured\n");

    // A presentation in cells 8 wide: the page without each cell's ninth column.
    const Outcome narrow = run({"snapshot", path("DECK.DAT"), "-o", path("deck.png"), "--cells", "8"});
    ASSERT_EQ(narrow.status, 0) << narrow.err;
    SnapshotRequest deck;
    deck.presentation = path("DECK.DAT");
    const raster::Image nine = snapshot_image(deck).value();
    deck.cell_pixels = 8;
    const raster::Image eight = snapshot_image(deck).value();
    ASSERT_EQ(eight.width, 640);
    EXPECT_EQ(read_file(path("deck.png")), raster::encode_png(eight).value());
    for (int y = 0; y < 400; y += 7) {
        for (int x = 0; x < 640; x += 3) {
            const int from = x / 8 * 9 + x % 8;
            for (int c = 0; c < 4; ++c) {
                ASSERT_EQ(eight.rgba[(y * 640 + x) * 4 + c], nine.rgba[(y * 720 + from) * 4 + c]) << x << "," << y;
            }
        }
    }
}

TEST_F(TextdeckMakeTest, SnapshotMistakesWithArtFiles) {
    build_deck();
    write_file(path("A.ans"), text_bytes("A"));
    write_file(path("A.xb"), text_bytes("A"));
    const std::string p = path("A.ans");
    struct Case {
        std::vector<std::string> arguments;
        std::string said;
    };
    const Case cases[] = {
        {{"snapshot", p, "-o", path("x.png"), "--keys", "Down"}, "--keys is for presentations, not art files"},
        {{"snapshot", p, "-o", path("x.png"), "--whole"}, "--whole is for presentations, not art files"},
        {{"snapshot", p, "-o", path("x.png"), "--cells", "7"}, "--cells takes 8 or 9"},
        {{"snapshot", path("DECK.DAT"), "-o", path("x.png"), "--cells", "16"}, "--cells takes 8 or 9"},
        {{"snapshot", p, path("DECK.DAT"), "-o", path("out/")}, "DECK.DAT is not; a presentation takes one"},
        {{"snapshot", p, path("A.xb"), "-o", path("x.png")}, "go into a directory: -o DIRECTORY/"},
        {{"snapshot", p, path("A.xb"), "-o", path("out/")}, "would both be pictured in"},
    };
    for (const Case& c : cases) {
        const Outcome result = run(c.arguments);
        EXPECT_EQ(result.status, exit_status::usage) << c.said;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(path("x.png")));
    EXPECT_FALSE(std::filesystem::exists(path("out")));
}

TEST_F(TextdeckMakeTest, PlayRefusesANameTooLongForTheTail) {
    write_file(directory.path() / "a-rather-long-presentation.dat", std::vector<std::uint8_t>{1});
    const Outcome result = run({"play", path("a-rather-long-presentation.dat"), "--player", player.string()});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("\"a-rather-long-presentation.dat\" is 30 characters long; a player holds at most 20 "
                              "(rename the file"),
              std::string::npos)
        << result.err;
}

// snapshot and web bind nothing on disk: they take a long name shortened, saying so, and web
// refuses a name that is not UTF-8 before anything is read.
TEST_F(TextdeckMakeTest, SnapshotAndWebShortenALongNameWithAWarning) {
    build_deck();
    std::filesystem::copy_file(path("DECK.DAT"), path("a-rather-long-presentation-name.DAT"));
    const Outcome shot = run({"snapshot", path("a-rather-long-presentation-name.DAT"), "-o", path("shot.png")});
    ASSERT_EQ(shot.status, 0) << shot.err;
    const std::string warning =
        "warning: the file's name \"a-rather-long-presentation-name.DAT\" is 35 characters long, more than the 20 a "
        "presentation's name holds; the presentation sees it as \"a-rather-long-pr.DAT\", and its exports are "
        "named after that\n";
    EXPECT_EQ(shot.err, warning);
    EXPECT_EQ(run({"snapshot", path("DECK.DAT"), "-o", path("short.png")}).err, "");

    const Outcome page = run({"web", path("a-rather-long-presentation-name.DAT"), "-o", path("page.html")});
    EXPECT_EQ(page.err.rfind(warning, 0), 0U) << page.err;

    std::filesystem::copy_file(path("DECK.DAT"), path("bad\xFF.DAT"));
    const Outcome refused = run({"web", path("bad\xFF.DAT"), "-o", path("bad.html")});
    EXPECT_EQ(refused.status, exit_status::usage);
    EXPECT_NE(refused.err.find("the presentation's name \"bad⟨FF⟩.DAT\" is not UTF-8"), std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(path("bad.html")));
}

// The words of a text, one blank between each, with a blank before the first and after the last.
std::string words_of(const std::string& text) {
    std::istringstream in(text);
    std::string words = " ";
    for (std::string word; in >> word;) words += word + " ";
    return words;
}

TEST_F(TextdeckMakeTest, EveryCommandShowsItsHelpHoweverItIsAsked) {
    const Outcome general = run({"help"});
    EXPECT_EQ(general.status, 0);
    EXPECT_EQ(run({"--help"}).out, general.out);
    EXPECT_EQ(run({"-h"}).out, general.out);
    EXPECT_EQ(run({"help", "help"}).out, general.out);
    for (const std::string& name : command_names()) {
        const Outcome help = run({"help", name});
        EXPECT_EQ(help.status, 0) << name;
        EXPECT_EQ(help.err, "") << name;
        EXPECT_TRUE(help.out.starts_with("usage: textdeck-make " + name + " ")) << help.out;
        EXPECT_NE(help.out.find("\n  -h, --help\n"), std::string::npos) << help.out;
        // However it is asked, and whatever else the command line holds.
        for (const std::vector<std::string>& asked : std::vector<std::vector<std::string>>{
                 {name, "--help"}, {name, "-h"}, {name, "A.DAT", "--help"}, {name, "-x", "-h"}}) {
            const Outcome again = run(asked);
            EXPECT_EQ(again.status, 0) << name;
            EXPECT_EQ(again.out, help.out) << name;
        }
        // The list of commands shows the same usage, however each wraps it.
        const std::string usage = words_of(help.out.substr(7, help.out.find("\n\n") - 7));
        EXPECT_NE(words_of(general.out).find(usage), std::string::npos) << name;
    }
}

TEST_F(TextdeckMakeTest, VersionIsTheProjectsVersion) {
    const Outcome result = run({"--version"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "textdeck-make " PROJECT_VERSION "\n");
    EXPECT_EQ(result.err, "");
}

// A terminal of 80 columns shows every line of help as it is written.
TEST_F(TextdeckMakeTest, EveryLineOfEveryHelpAndOfTheUnboundPlayersMessageFitsIn79Columns) {
    std::vector<std::pair<std::string, std::string>> texts = {
        {"help", run({"--help"}).out},
        {"no command", run({}).err},
        {"help misused", run({"help", "a", "b"}).err},
        {"unbound player", std::string(player::unbound_message)},
    };
    for (const std::string& name : command_names()) {
        texts.emplace_back("help " + name, run({"help", name}).out);
        texts.emplace_back(name + " misused", run({name, "-x"}).err);
    }
    for (auto& [what, text] : texts) {
        EXPECT_FALSE(text.empty()) << what;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.ends_with('\r')) line.pop_back();
            EXPECT_LE(columns_of(line), help_width) << what << ": \"" << line << "\"";
        }
    }
}

// A failing system call's message says which file, what was being done and why, with the
// errno's own words. The test runs as root too, where no permission is ever refused: a path
// through a regular file, a link loop and a name too long fail for any user.
TEST_F(TextdeckMakeTest, EveryFailedSystemCallIsReportedWithItsReason) {
    build_deck();
    write_file(path("plain"), text_bytes("not a directory"));
    std::filesystem::create_symlink("loop", path("loop"));
    const std::string under_file = path("plain/x");
    const std::string looped = path("loop");
    const std::string long_name = path(std::string(300, 'n').c_str());
    const std::string p = player.string();
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    std::vector<Case> cases;
    for (const auto& [bad, reason] : {std::pair{under_file, std::string("Not a directory")},
                                      std::pair{looped, std::string("Too many levels of symbolic links")},
                                      std::pair{long_name, std::string("File name too long")}}) {
        const std::vector<Case> each = {
            {{"build", bad, "-o", path("out")}, "cannot read " + bad + ": " + reason},
            {{"inspect", bad}, "cannot read " + bad + ": " + reason},
            {{"unpack", bad, "-o", path("out")}, "cannot read " + bad + ": " + reason},
            {{"text", bad}, "cannot read " + bad + ": " + reason},
            {{"play", bad, "--player", p}, "cannot play " + bad + ": " + reason},
            {{"unbind", bad, "-o", path("out")}, "cannot read " + bad + ": " + reason},
            {{"bind", "A.DAT", "-o", path("out"), "--player", bad}, "cannot read " + bad + ": " + reason},
            {{"build", path("deck.toml"), "-o", bad}, "cannot write " + bad + ": " + reason},
            {{"bind", "A.DAT", "-o", bad, "--player", p}, "cannot write " + bad + ": " + reason},
            {{"unbind", p, "-o", bad}, "cannot write " + bad + ": " + reason},
        };
        cases.insert(cases.end(), each.begin(), each.end());
    }
    cases.push_back(
        {{"unpack", path("DECK.DAT"), "-o", under_file}, "cannot write " + under_file + ": Not a directory"});
    cases.push_back({{"unpack", path("DECK.DAT"), "-o", path("plain/x/y")},
                     "cannot write " + path("plain/x/y") + ": Not a directory"});
    // A screen file the manifest names.
    write_file(path("through.toml"), text_bytes("[intro]\nscreen = \"plain/x.bin\"\n"));
    cases.push_back({{"build", path("through.toml"), "-o", path("out")},
                     "cannot read the screen file " + path("plain/x.bin") + ": Not a directory"});
    if (::geteuid() != 0) {
        write_file(path("locked.toml"), text_bytes("x"));
        std::filesystem::permissions(path("locked.toml"), std::filesystem::perms::none);
        cases.push_back({{"build", path("locked.toml"), "-o", path("out")},
                         "cannot read " + path("locked.toml") + ": Permission denied"});
    }
    for (const Case& c : cases) {
        const Outcome result = run(c.arguments);
        EXPECT_EQ(result.status, exit_status::failed) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.message << "\n" << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(path("out")));
}

struct PlayTest : TextdeckMakeTest {
    std::filesystem::path decks = directory.path() / "decks";
    void SetUp() override {
        write_file(player, with_name_tail(read_file(STAND_IN_PLAYER), ""));
        std::filesystem::create_directory(decks);
    }
    std::string deck(const std::vector<std::uint8_t>& bytes) {
        write_file(decks / "SHOW.DAT", bytes);
        std::filesystem::remove(decks / "played_name");
        return (decks / "SHOW.DAT").string();
    }
    bool played() const { return std::filesystem::exists(decks / "played_name"); }
};

// play checks the file as inspect does before the player takes the screen; --force plays it as
// it is, as a bound player would.
TEST_F(PlayTest, AFileThePlayerCannotGetPastIsRefusedUnlessForced) {
    const std::vector<std::uint8_t> good = playable_file();
    const auto patched = [&](const std::function<void(std::vector<std::uint8_t>&)>& patch) {
        std::vector<std::uint8_t> file = good;
        patch(file);
        return file;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        std::string problem;  // the first; empty for a file that plays
        std::string more = "";
    };
    const Case cases[] = {
        {"three bytes", {1, 2, 3}, "the file ends at byte 3, inside the header (bytes 1..484)"},
        {"empty", {}, "the file ends at byte 0, before the header (bytes 1..484)"},
        {"no item", std::vector<std::uint8_t>(good.begin(), good.begin() + 1600),
         "the file ends at byte 1600, inside item 1 of menu 1 (bytes 1517..1695)", " (and 1 more)"},
        {"no menu", patched([](auto& f) { f[484] = 0; }),
         "menu_count is 0: the player starts at menu 1, which is not there"},
        {"intro outside", patched([](auto& f) { player::write_i32_le(f, 92, 9000); }),
         "intro_item: screen 1696..9000 lies partly outside the file (6496 bytes)"},
        {"two problems", patched([](auto& f) {
             f[484] = 0;
             player::write_i32_le(f, 88, -160);
         }),
         "menu_count is 0: the player starts at menu 1, which is not there", " (and 1 more)"},
        // Of a background only its first page is read.
        {"a background past the end whose page is inside", patched([](auto& f) {
             player::write_i32_le(f, 485 + 3, 1000);
             player::write_i32_le(f, 485 + 7, 9000);
         }),
         ""},
        {"a background whose page reaches past the end", patched([](auto& f) {
             player::write_i32_le(f, 485 + 3, 3000);
             player::write_i32_le(f, 485 + 7, 9000);
         }),
         "menu 1: background 3000..9000 lies partly outside the file (6496 bytes)"},
        {"warnings the player copes with", patched([](auto& f) { f[485 + 1] = 9; }), ""},
        {"whole", good, ""},
    };
    for (const Case& c : cases) {
        const std::string file = deck(c.file);
        const Outcome result = run({"play", file, "--player", player.string()});
        if (c.problem.empty()) {
            EXPECT_EQ(result.status, 7) << c.what << "\n" << result.err;
            EXPECT_TRUE(played()) << c.what;
            continue;
        }
        EXPECT_EQ(result.status, exit_status::failed) << c.what;
        EXPECT_EQ(result.err, "textdeck-make: cannot play " + file + ": " + c.problem + c.more +
                                  "\ntextdeck-make: \"textdeck-make inspect " + file +
                                  "\" shows what the file holds; --force plays it anyway\n")
            << c.what;
        EXPECT_FALSE(played()) << c.what;
        // inspect gives the same warning, and says that play refuses the file.
        const Outcome inspected = run({"inspect", file});
        EXPECT_NE(inspected.out.find("warning: " + c.problem + "\n"), std::string::npos) << inspected.out;
        EXPECT_NE(inspected.out.find("\ntextdeck-make play refuses this file"), std::string::npos) << c.what;

        const Outcome forced = run({"play", file, "--force", "--player", player.string()});
        EXPECT_EQ(forced.status, 7) << c.what << "\n" << forced.err;
        EXPECT_TRUE(played()) << c.what;
    }
}

// The bound copy needs no directory that allows running programs (a TMPDIR mounted noexec):
// it runs from memory, here with a TMPDIR where no file can be written at all.
TEST_F(PlayTest, PlayNeedsNoTemporaryDirectory) {
    const std::string file = deck(playable_file());
    write_file(directory.path() / "plain", text_bytes("no directory"));
    ::setenv("TMPDIR", (directory.path() / "plain").c_str(), 1);
    const Outcome result = run({"play", file, "--player", player.string()});
    ::unsetenv("TMPDIR");
    EXPECT_EQ(result.status, 7) << result.err;
    const auto text_of = [&](const char* name) {
        const auto bytes = read_file(decks / name);
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(text_of("played_name"), "SHOW.DAT");  // the tail read through /proc/self/exe
    EXPECT_EQ(text_of("played_in"), decks.string() + "\n");
    EXPECT_EQ(text_of("copy"), "gone\n");
}

// A file given as a presentation that plainly is something else is named as what it is by every
// command that reads a presentation, with the command that takes it; a presentation that plays
// is taken whatever its name.
TEST_F(PlayTest, AFileThatIsPlainlyNoPresentationIsNamedAsWhatItIs) {
    build_deck();
    const std::string p = player.string();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string advice;
    };
    const Case cases[] = {
        {"deck.toml", read_file(path("deck.toml")),
         "this is a manifest, not a presentation: build it with textdeck-make build"},
        {"about.txt", text_bytes("About this deck\n"),
         "this is text, not a presentation: make a presentation of it with textdeck-make new, or name it as a "
         "screen in a manifest"},
        {"shot.png", text_bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR"), "this is a PNG image, not a presentation: "},
    };
    for (const Case& c : cases) {
        const std::string file = (decks / c.name).string();
        write_file(file, c.bytes);
        const std::vector<std::vector<std::string>> commands = {{"play", file, "--player", p},
                                                                {"inspect", file},
                                                                {"unpack", file, "-o", path("out")},
                                                                {"snapshot", file, "-o", path("out.png")}};
        for (const std::vector<std::string>& command : commands) {
            const Outcome result = run(command);
            EXPECT_EQ(result.status, exit_status::failed) << command[0] << " " << c.name;
            const std::string doing = command[0] == "snapshot" ? "take a snapshot of" : command[0];
            EXPECT_TRUE(result.err.starts_with("textdeck-make: cannot " + doing + " " + file + ": " + c.advice))
                << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        }
        EXPECT_FALSE(played()) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(path("out")));
    EXPECT_FALSE(std::filesystem::exists(path("out.png")));

    write_file(decks / "show.toml", playable_file());
    EXPECT_EQ(run({"play", (decks / "show.toml").string(), "--player", p}).status, 7);
    EXPECT_EQ(run({"inspect", (decks / "show.toml").string()}).status, exit_status::success);
}

// The player's numbered line says what failed, not with which file: play adds that, for a
// player that stopped on a file error and for nothing else.
TEST_F(PlayTest, APlayerThatStopsOnAFileErrorGetsALineNamingTheFileAndItsDirectory) {
    struct Case {
        const char* ending;
        int status;
        bool file_error;
    };
    const Case cases[] = {
        {"exit 2", 2, true},      {"exit 5", 5, true},       {"exit 100", 100, true}, {"exit 101", 101, true},
        {"exit 0", 0, false},     {"exit 1", 1, false},      {"exit 78", 78, false},  {"exit 203", 203, false},
        {"exit 255", 255, false}, {"signal 29", 157, false},  // SIGIO: 128 + 29 is the number of a file error, but no
                                                              // file failed
    };
    const std::string file = deck(playable_file());
    for (const Case& c : cases) {
        write_file(decks / "stand_in_ending", text_bytes(c.ending));
        const Outcome result = run({"play", file, "--player", player.string()});
        EXPECT_EQ(result.status, c.status) << c.ending;
        const std::string note = "textdeck-make: the player stopped on file error " + std::to_string(c.status) +
                                 ", playing SHOW.DAT in " + decks.string() + "\n";
        EXPECT_EQ(result.err, c.file_error ? note : "") << c.ending;
    }
}

TEST_F(TextdeckMakeTest, TextPrintsAnExportAsUtf8) {
    write_file(path("KALTO1.TXT"), text_bytes(std::string(78, ' ') + "\xC9\xBB\r\n\x01 ok"));
    write_file(path("KALTO2.BIN"), text_bytes("\xDB\x4E\x20\x07\xB0\x1F"));
    const Outcome txt = run({"text", path("KALTO1.TXT")});
    EXPECT_EQ(txt.status, 0) << txt.err;
    EXPECT_EQ(txt.out, std::string(78, ' ') + "\u2554\u2557\n\u263A ok\n");
    const Outcome bin = run({"text", path("KALTO2.BIN")});
    EXPECT_EQ(bin.status, 0) << bin.err;
    EXPECT_EQ(bin.out, "\u2588 \u2591\n");
}

// Art is described with inspect's exit statuses; a presentation the player can play is inspected
// as one whatever its name.
TEST_F(TextdeckMakeTest, InspectDescribesArtAndKeepsPresentationsWhateverTheirName) {
    write_file(path("plain.ans"), text_bytes("\x1B[31mHI\r\n"));
    write_file(path("true.ans"), text_bytes("\x1B[38;2;1;2;200mHI\r\n"));
    write_file(path("show.ans"), playable_file());
    const Outcome plain = run({"inspect", path("plain.ans")});
    EXPECT_EQ(plain.status, exit_status::success) << plain.err;
    EXPECT_TRUE(plain.out.starts_with("ANSI art, format ans, ")) << plain.out;
    const Outcome approximated = run({"inspect", path("true.ans")});
    EXPECT_EQ(approximated.status, exit_status::warnings) << approximated.err;
    EXPECT_NE(approximated.out.find("\nwarning: 1 colours are not among the PC's 16"), std::string::npos);
    const Outcome presentation = run({"inspect", path("show.ans")});
    EXPECT_EQ(presentation.status, exit_status::success) << presentation.err;
    EXPECT_TRUE(presentation.out.starts_with("presentation file of ")) << presentation.out;
}

}  // namespace
}  // namespace tools
