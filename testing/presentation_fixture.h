#pragma once

// A presentation built in a fresh current directory and loaded by the player on a headless
// machine, for tests of everything that reads the presentation file.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "authoring/presentation_builder.h"
#include "player/player.h"
#include "testing/test_machine.h"

namespace testing_support {

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> read_file(const std::filesystem::path& path);

// Makes a directory the current one for as long as it lives.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::filesystem::path& directory);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

// A screen of `lines` lines where line n reads "L<n>" from column 1, in attribute 0x1F.
authoring::ScreenImage numbered_screen(int lines);

struct PresentationFixture {
    TemporaryDirectory directory;
    CurrentDirectory current{directory.path()};
    TestMachine t;
    player::Player player;

    // Writes the file under `name` and sets data_file_name, without loading.
    void write(const std::vector<std::uint8_t>& file, const std::string& name = "DECK.DAT");
    // Writes the built presentation and loads it.
    void load(const authoring::PresentationBuilder& builder, const std::string& name = "DECK.DAT");
    // Makes the machine's program file one whose name tail names the presentation.
    void bind(const std::string& name = "DECK.DAT");
};

// A program file's bytes ending in the name tail for `name`.
std::vector<std::uint8_t> program_with_tail(std::vector<std::uint8_t> program, const std::string& name);

// The numbers of the screen lines ("L<n>") shown in rows first..last; 0 for a row without one.
std::vector<int> shown_lines(const console::TextPage& page, int first_row, int last_row);
std::vector<int> shown_lines(const console::Machine& machine, int first_row, int last_row);

}  // namespace testing_support
