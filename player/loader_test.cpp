#include "player/loader.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "authoring/record_encoder.h"
#include "console/program_end.h"
#include "testing/presentation_fixture.h"

namespace player {
namespace {

using authoring::bounded;
using authoring::make_item;
using authoring::MenuSpec;
using authoring::PresentationBuilder;
using testing_support::PresentationFixture;
using testing_support::row_text;

PresentationBuilder three_menus() {
    PresentationBuilder builder;
    builder.first_byte = 0xAB;
    builder.header.menu_wrap = 1;
    builder.header.fade_delay = 7;
    builder.header.reveal_delay = 9;
    builder.header.frame.first_text_row = 4;
    builder.header.frame.bar_filled = bounded<10>("|10#");
    builder.header.exit_item.auto_scroll = 1;
    const auto background = builder.add_screen(authoring::text_screen({"menu"}, 0x1F));

    MenuSpec first;
    first.record.menu_number = 9;  // the place in the file decides, not the stored number
    first.record.parent_menu = 9;
    first.record.fade_on_enter = 1;
    first.background = background;
    first.items.push_back({make_item(ItemAction::view, "one", "|14one", 3, 4), {}});
    first.items.push_back({make_item(ItemAction::open_menu, "two", "|14two", 3, 5), {}});
    first.items[1].record.screen.start = 0x7F7F7F03;
    builder.menus.push_back(first);
    builder.menus.push_back(MenuSpec{});  // no items: the next menu follows at once
    MenuSpec third;
    third.record.parent_menu = 1;
    third.items.push_back({make_item(ItemAction::quit, "bye", "BYE", 1, 1), {}});
    builder.menus.push_back(third);
    return builder;
}

TEST(Loader, ReadsTheHeaderAndEveryRecordInFileOrder) {
    PresentationFixture f;
    const PresentationBuilder builder = three_menus();
    f.load(builder);
    const PresentationHeader& header = f.player.header;
    EXPECT_EQ(header.menu_wrap, 1);
    EXPECT_EQ(header.fade_delay, 7);
    EXPECT_EQ(header.reveal_delay, 9);
    EXPECT_EQ(header.frame.first_text_row, 4);
    EXPECT_EQ(header.frame.bar_filled.text(), "|10#");
    EXPECT_EQ(header.exit_item.auto_scroll, 1);
    ASSERT_EQ(header.menu_count, 3);

    const Menu* first = find_menu(f.player, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->record.menu_number, 9);
    EXPECT_EQ(first->record.fade_on_enter, 1);
    EXPECT_EQ(first->record.background, builder.range_of(0).value());
    ASSERT_EQ(first->items.size(), 2U);
    EXPECT_EQ(find_item(*first, 1)->selected_label.text(), "|14one");
    EXPECT_EQ(find_item(*first, 2)->target_menu(), 3);
    EXPECT_EQ(find_item(*first, 2)->row, 5);
    EXPECT_EQ(find_item(*first, 3), nullptr);
    EXPECT_EQ(find_menu(f.player, 2)->items.size(), 0U);
    EXPECT_EQ(find_item(*find_menu(f.player, 3), 1)->action, ItemAction::quit);
    EXPECT_EQ(find_menu(f.player, 4), nullptr);
    EXPECT_FALSE(f.player.faded_out);
    EXPECT_TRUE(f.player.data_file.descriptor.is_open());
    EXPECT_FALSE(f.t.front_end.page_drawn());
}

TEST(Loader, SavesThePaletteFoundAtStart) {
    PresentationFixture f;
    f.t.machine.display.dac[5] = 33;
    f.player.faded_out = true;
    f.load(three_menus());
    EXPECT_EQ(f.player.saved_palette[5], 33);
    EXPECT_FALSE(f.player.faded_out);
}

TEST(Loader, StoredSlotBytesAndAStringLongerThanItsCapacityChangeNothing) {
    PresentationBuilder builder = three_menus();
    auto file = builder.build().value();
    for (std::size_t slot = 485 + 12; slot < 485 + 1032; ++slot) file[slot] = 0xFF;
    file[1517 + 8] = 200;  // selected label of menu 1, item 1: length byte above 40
    PresentationFixture f;
    f.write(file);
    load_presentation(f.t.machine, f.player);
    const ItemRecord* item = find_item(*find_menu(f.player, 1), 1);
    EXPECT_EQ(item->selected_label.text().size(), 40U);
    EXPECT_EQ(item->normal_label.text(), "one");
    EXPECT_EQ(find_menu(f.player, 1)->items.size(), 2U);
}

TEST(Loader, FindsAFileWhoseNameDiffersOnlyInCase) {
    PresentationFixture f;
    testing_support::write_file(f.directory.path() / "kalto.dat", three_menus().build().value());
    f.player.data_file_name = bounded<20>("KALTO.DAT");
    load_presentation(f.t.machine, f.player);
    EXPECT_EQ(f.player.header.menu_count, 3);
    EXPECT_EQ(f.player.data_file_name.text(), "KALTO.DAT");  // exports are named from the tail's name
}

// A FIFO in place of the presentation would hold an open that waits until something writes to
// it; it is refused as a directory is.
TEST(Loader, APresentationThatCannotBeOpenedStopsWithItsNumberedLine) {
    enum Kind { missing, fifo, directory };
    const struct {
        Kind kind;
        int status;
        const char* line;
    } cases[] = {
        {missing, 2, "(2) - File not found!"},
        {fifo, 5, "(5) - File access denied!"},
        {directory, 5, "(5) - File access denied!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        PresentationFixture f;
        f.player.data_file_name = bounded<20>("DECK.DAT");
        const auto path = f.directory.path() / "DECK.DAT";
        if (c.kind == fifo) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        if (c.kind == directory) std::filesystem::create_directory(path);
        try {
            load_presentation(f.t.machine, f.player);
            FAIL() << "the presentation must not load";
        } catch (const console::ProgramEnd& end) {
            EXPECT_EQ(end.status, c.status);
        }
        EXPECT_EQ(row_text(f.t.machine, 1), c.line);
        EXPECT_FALSE(f.t.front_end.page_drawn());
    }
}

std::ptrdiff_t open_descriptor_count() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
}

// Every truncation of a valid file ends inside a record, which a checked read reports as 100
// before anything of the screen has changed but the error line. None of the stops leaves its
// presentation file open once the player is gone.
TEST(Loader, EveryTruncationStopsWithADiskReadError) {
    const std::ptrdiff_t descriptors_before = open_descriptor_count();
    const auto file = three_menus().build().value();
    const std::size_t records_end = three_menus().records_size();
    for (std::size_t length = 0; length < records_end; length += (length < 1700 ? 1 : 37)) {
        PresentationFixture f;
        f.write(std::vector<std::uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)));
        try {
            load_presentation(f.t.machine, f.player);
            ADD_FAILURE() << "length " << length << " loaded";
        } catch (const console::ProgramEnd& end) {
            ASSERT_EQ(end.status, 100) << length;
        }
        ASSERT_EQ(row_text(f.t.machine, 1), "(100) - Disk read error!") << length;
        ASSERT_FALSE(f.t.front_end.page_drawn());
    }
    EXPECT_EQ(open_descriptor_count(), descriptors_before);
}

TEST(Loader, NameFromTheTailOfTheProgramFile) {
    PresentationFixture f;
    std::vector<std::uint8_t> program(1000, 0x90);
    const std::string name = "KALTO.DAT";
    program.push_back(static_cast<std::uint8_t>(name.size()));
    program.insert(program.end(), name.begin(), name.end());
    program.resize(program.size() + 20 - name.size(), 0);
    std::filesystem::create_directory(f.directory.path() / "bin");
    testing_support::write_file(f.directory.path() / "bin" / "player", program);
    f.t.machine.dos.program_path = (f.directory.path() / "bin" / "player").string();
    read_tail_name(f.t.machine, f.player);
    EXPECT_EQ(f.player.data_file_name.text(), "KALTO.DAT");

    // The name is opened in the current directory, not the program's.
    f.write(three_menus().build().value(), "KALTO.DAT");
    load_presentation(f.t.machine, f.player);
    EXPECT_EQ(f.player.header.menu_count, 3);
}

TEST(Loader, AnUnboundProgramSaysHowToBindOne) {
    for (const std::uint8_t length : {0, 21, 255}) {
        PresentationFixture f;
        std::vector<std::uint8_t> program(100, 'x');
        program.push_back(length);
        program.resize(program.size() + 20, 'y');
        testing_support::write_file(f.directory.path() / "player", program);
        f.t.machine.dos.program_path = (f.directory.path() / "player").string();
        try {
            read_tail_name(f.t.machine, f.player);
            FAIL() << "an unbound program must stop";
        } catch (const console::ProgramEnd& end) {
            EXPECT_EQ(end.status, unbound_program_status);
        }
        EXPECT_NE(f.t.front_end.standard_output().find("no presentation"), std::string::npos);
        EXPECT_NE(f.t.front_end.standard_output().find("textdeck-make bind"), std::string::npos);
    }
}

}  // namespace
}  // namespace player
