#include "testing/presentation_fixture.h"

#include <fstream>
#include <utility>

#include "authoring/record_encoder.h"
#include "player/loader.h"
#include "posix/read_file.h"

namespace testing_support {

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    posix::Result<std::vector<std::uint8_t>> file = posix::read_file(path);
    return file ? std::move(file).value() : std::vector<std::uint8_t>{};
}

CurrentDirectory::CurrentDirectory(const std::filesystem::path& directory)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
}

CurrentDirectory::~CurrentDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

authoring::ScreenImage numbered_screen(int lines) {
    std::vector<std::string> text;
    for (int n = 1; n <= lines; ++n) text.push_back("L" + std::to_string(n));
    return authoring::text_screen(text, 0x1F);
}

void PresentationFixture::write(const std::vector<std::uint8_t>& file, const std::string& name) {
    write_file(directory.path() / name, file);
    player.data_file_name = authoring::bounded<20>(name);
}

void PresentationFixture::load(const authoring::PresentationBuilder& builder, const std::string& name) {
    write(builder.build().value(), name);
    player::load_presentation(t.machine, player);
}

std::vector<std::uint8_t> program_with_tail(std::vector<std::uint8_t> program, const std::string& name) {
    const auto tail = authoring::bounded<20>(name);
    program.push_back(tail.length);
    program.insert(program.end(), tail.characters.begin(), tail.characters.end());
    return program;
}

void PresentationFixture::bind(const std::string& name) {
    const auto program = directory.path() / "player";
    write_file(program, program_with_tail(std::vector<std::uint8_t>(64, 0x90), name));
    t.machine.dos.program_path = program.string();
}

std::vector<int> shown_lines(const console::TextPage& page, int first_row, int last_row) {
    std::vector<int> lines;
    for (int row = first_row; row <= last_row; ++row) {
        const std::size_t offset = static_cast<std::size_t>(row - 1) * console::line_bytes;
        int number = 0;
        if (page[offset] == 'L') {
            for (std::size_t cell = offset + console::cell_bytes;
                 cell < offset + console::line_bytes && page[cell] >= '0' && page[cell] <= '9';
                 cell += console::cell_bytes) {
                number = number * 10 + (page[cell] - '0');
            }
        }
        lines.push_back(number);
    }
    return lines;
}

std::vector<int> shown_lines(const console::Machine& machine, int first_row, int last_row) {
    return shown_lines(machine.display.text_page, first_row, last_row);
}

}  // namespace testing_support
