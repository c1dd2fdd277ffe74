#include "web/written_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace web {
namespace {

void write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

TEST(WrittenFilesTest, NamesWhatIsMadeOrChangedSinceTheLastLook) {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("written_files_test." + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    write(directory / "DECK.DAT", "deck");
    WrittenFiles files(directory);
    EXPECT_EQ(files.look(), std::vector<std::string>{});  // what was there at the start is no export

    write(directory / "DECK1.TXT", "one");
    write(directory / "DECK2.BIN", "two");
    std::filesystem::create_directory(directory / "sub");
    EXPECT_EQ(files.look(), (std::vector<std::string>{"DECK1.TXT", "DECK2.BIN"}));
    EXPECT_EQ(files.look(), std::vector<std::string>{});

    write(directory / "DECK1.TXT", "one again");
    EXPECT_EQ(files.look(), std::vector<std::string>{"DECK1.TXT"});

    write(directory / "sub" / "elsewhere", "not an export");
    std::filesystem::create_symlink(directory / "sub" / "elsewhere", directory / "DECK3.BIN");
    EXPECT_EQ(files.look(), std::vector<std::string>{});
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace web
