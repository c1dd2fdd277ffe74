#include "tools/textdeck_make.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

#include "testing/presentation_fixture.h"
#include "tools/exit_status.h"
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

struct TextdeckMakeTest : ::testing::Test {
    TemporaryDirectory directory;
    std::filesystem::path player = directory.path() / "textdeck";
    void SetUp() override { write_file(player, std::vector<std::uint8_t>(100, 0x7F)); }
    std::string path(const char* name) const { return (directory.path() / name).string(); }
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
        {{"bind", "A.DAT", "-o", path("x"), "--player", path("missing")}, "no such file", failed},
        {{"bind", "A.DAT", "-o", path("nodir/x"), "--player", p}, "cannot write", failed},
        {{"play"}, "play takes 1 operand", usage},
        {{"play", "A.DAT", "-o", path("x")}, "play takes no -o", usage},
        {{"play", path("missing.dat")}, "no such file", failed},
        {{"unbind", p}, "unbind needs -o OUTPUT", usage},
        {{"unbind", path("missing"), "-o", path("x")}, "no such file", failed},
        {{"build", path("missing.toml"), "-o", path("x")}, "nothing was written", failed},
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

TEST_F(TextdeckMakeTest, PlayRunsABoundCopyInTheFilesDirectoryAndPassesItsStatusOn) {
    // A stand-in player that records where it ran and which name its tail carries.
    const std::string script =
        "#!/bin/sh\n"
        "pwd > played_in\n"
        "tail -c 20 \"$0\" | tr -d '\\000' > played_name\n"
        "exit 7\n";
    write_file(player, std::vector<std::uint8_t>(script.begin(), script.end()));
    std::filesystem::create_directory(directory.path() / "decks");
    std::filesystem::create_directory(directory.path() / "tmp");
    write_file(directory.path() / "decks" / "SHOW.DAT", std::vector<std::uint8_t>{1, 2, 3});
    ::setenv("TMPDIR", path("tmp").c_str(), 1);

    const Outcome result = run({"play", path("decks/SHOW.DAT"), "--player", player.string()});
    ::unsetenv("TMPDIR");
    EXPECT_EQ(result.status, 7) << result.err;
    const auto played_in = read_file(directory.path() / "decks" / "played_in");
    EXPECT_EQ(std::string(played_in.begin(), played_in.end()), (directory.path() / "decks").string() + "\n");
    const auto played_name = read_file(directory.path() / "decks" / "played_name");
    EXPECT_EQ(std::string(played_name.begin(), played_name.end()), "SHOW.DAT");
    EXPECT_TRUE(std::filesystem::is_empty(directory.path() / "tmp"));  // the copy is gone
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
