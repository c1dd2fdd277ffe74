#include "tools/inspect.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "authoring/presentation_builder.h"
#include "authoring/record_encoder.h"
#include "player/byte_order.h"
#include "testing/presentation_fixture.h"
#include "tools/exit_status.h"
#include "tools/inspect_findings.h"
#include "tools/textdeck_make.h"

namespace tools {
namespace {

using authoring::bounded;
using authoring::make_item;
using authoring::text_screen;
using player::ItemAction;
using File = std::vector<std::uint8_t>;

std::vector<std::string> lines_of(int count) { return std::vector<std::string>(static_cast<std::size_t>(count), "x"); }

// Menu 1 (485) with a framed view (1517), an open_menu (1696) and a quit item (1875); menu 2
// (2054) with a view (3086) and a back item (3265); records end at 3444. Screens: frame
// 3444..7444, background 7444..11444, intro 11444..11604, long 11604..16404, short 16404..16654.
File clean_file() {
    authoring::PresentationBuilder builder;
    builder.header.bright_background = 1;
    builder.header.fade_delay = 10;
    builder.header.reveal_delay = 20;
    player::FrameLayout& frame = builder.header.frame;
    frame.first_text_row = 3;
    frame.title_column = 5;
    frame.title_row = 1;
    frame.bar_column = 60;
    frame.bar_row = 25;
    frame.bar_length = 10;
    frame.bar_filled = bounded<10>("|14\xDB");
    frame.bar_empty = bounded<10>("\xB0");
    builder.frame_screen = builder.add_screen(text_screen(lines_of(25), 0x1F));
    const auto background = builder.add_screen(text_screen(lines_of(25), 0x17));
    builder.intro_screen = builder.add_screen(text_screen(lines_of(1), 0x07));
    const auto long_screen = builder.add_screen(text_screen(lines_of(30), 0x07));
    const auto short_screen = builder.add_screen(authoring::ScreenImage(250, 0x20));

    authoring::MenuSpec top;
    top.record.menu_number = 1;
    top.record.parent_menu = 1;
    top.record.fade_on_enter = 1;
    top.background = background;
    player::ItemRecord view = make_item(ItemAction::view, "|07Long screen", "|15Long screen", 5, 10);
    view.framed = 1;
    view.auto_scroll = 2;
    view.title = bounded<40>("|14A title");
    top.items.push_back({view, long_screen});
    player::ItemRecord open = make_item(ItemAction::open_menu, "|07More", "|B1|15More", 5, 11);
    open.screen.start = 2;
    top.items.push_back({open, {}});
    top.items.push_back({make_item(ItemAction::quit, "Quit", "Quit", 5, 12), {}});
    builder.menus.push_back(top);

    authoring::MenuSpec second;
    second.record.menu_number = 2;
    second.record.parent_menu = 1;
    second.items.push_back({make_item(ItemAction::view, "Short", "Short", 1, 1), short_screen});
    second.items.push_back({make_item(ItemAction::back, "Back", "Back", 1, 2), {}});
    builder.menus.push_back(second);
    return builder.build().value();
}

struct Inspection {
    int warnings;
    std::string text;

    // A line "name   value", whatever its indentation and alignment.
    bool has_field(const std::string& name, const std::string& value) const {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t begin = line.find_first_not_of(' ');
            if (begin == std::string::npos || line.compare(begin, name.size(), name) != 0) continue;
            const std::size_t value_begin = line.find_first_not_of(' ', begin + name.size());
            if (value_begin > begin + name.size() && value_begin != std::string::npos &&
                line.substr(value_begin) == value)
                return true;
        }
        return false;
    }
};

Inspection inspect(const File& file) {
    std::ostringstream out;
    const int warnings = inspect_presentation(file, out);
    return {warnings, out.str()};
}

TEST(Inspect, CleanFileShowsItsRecordsWithoutWarnings) {
    const File file = clean_file();
    const Inspection result = inspect(file);
    EXPECT_EQ(result.warnings, 0) << result.text;
    EXPECT_NE(result.text.find("\n0 warnings\n"), std::string::npos);
    EXPECT_EQ(result.text.find("warning:"), std::string::npos);
    const std::pair<const char*, const char*> fields[] = {
        {"bright_background", "yes"},
        {"menu_wrap", "no"},
        {"fade_delay", "10 ms"},
        {"reveal_delay", "20 ms"},
        {"menu_count", "2"},
        {"frame_screen", "3444..7444 (4000 bytes, 25 lines)"},
        {"first_text_row", "3 (text window rows 3..24)"},
        {"title_at", "column 5, row 1"},
        {"bar_at", "column 60, row 25"},
        {"bar_length", "10 segments"},
        {"bar_filled", "stored \"|14█\""},
        {"bar_empty", "stored \"░\""},
        {"screen", "11444..11604 (160 bytes, 1 line)"},
        {"screen", "0..0 (empty): not shown"},
        {"parent_menu", "1 (a top menu: Esc quits)"},
        {"background", "7444..11444 (4000 bytes, 25 lines)"},
        {"fade_on_enter", "yes"},
        {"action", "view"},
        {"position", "column 5, row 10"},
        {"normal_label", "stored \"|07Long screen\""},
        {"shown", "\"Long screen\""},
        {"selected_label", "stored \"|B1|15More\""},
        {"shown", "\"More\""},
        {"screen", "11604..16404 (4800 bytes, 30 lines)"},
        {"framed", "yes"},
        {"auto_scroll", "yes (stored 2)"},
        {"title", "stored \"|14A title\""},
        {"shown", "\"A title\""},
        {"action", "open_menu"},
        {"target_menu", "2"},
        {"action", "quit"},
        {"action", "back"},
        {"parent_menu", "1"},
        {"screen", "16404..16654 (250 bytes, 1 line and a partial line of 90 bytes)"},
    };
    for (const auto& [name, value] : fields) EXPECT_TRUE(result.has_field(name, value)) << name << ": " << value;
    for (const char* heading :
         {"\nheader (bytes 1..484)\n", "\nframe (bytes 446..483)\n", "\nintro_item (bytes 88..266)\n",
          "\nexit_item (bytes 267..445)\n", "\nmenu 1 (bytes 485..1516)\n", "\n  item 3 (bytes 1875..2053)\n",
          "\nmenu 2 (bytes 2054..3085)\n", "\n  item 2 (bytes 3265..3443)\n",
          "\nrecords end at byte 3444; 13210 bytes of screens follow\n"}) {
        EXPECT_NE(result.text.find(heading), std::string::npos) << heading;
    }
}

void set_i32(File& file, std::size_t offset, std::int32_t value) { player::write_i32_le(file, offset, value); }

TEST(Inspect, WarnsAboutEveryValueOutsideTheLimits) {
    struct Case {
        const char* what;
        std::function<void(File&)> patch;
        const char* expected;
        int warnings;
    };
    const Case cases[] = {
        {"target too high", [](File& f) { f[1696] = 7; }, "warning: menu 1 item 2: target_menu 7 is outside 1..2", 1},
        {"target 0", [](File& f) { f[1696] = 0; }, "menu 1 item 2: target_menu 0 is outside 1..2", 1},
        {"parent", [](File& f) { f[2054 + 1] = 3; }, "warning: menu 2: parent_menu 3 is outside 1..2", 1},
        // The last menu's items become trailing bytes.
        {"no items", [](File& f) { f[2054 + 2] = 0; }, "warning: menu 2 has no items", 1},
        {"end before start", [](File& f) { set_i32(f, 1517 + 4, 11000); },
         "warning: menu 1 item 1: screen ends before it starts (11604..11000)", 1},
        {"partly outside", [](File& f) { set_i32(f, 1517 + 4, static_cast<std::int32_t>(f.size() + 1)); },
         "menu 1 item 1: screen 11604..16655 lies partly outside the file (16654 bytes)", 1},
        {"wholly outside",
         [](File& f) {
             set_i32(f, 3086, -500);
             set_i32(f, 3086 + 4, -340);
         },
         "menu 2 item 1: screen -500..-340 lies outside the file", 1},
        {"intro outside", [](File& f) { set_i32(f, 88 + 4, 20000); },
         "intro_item: screen 11444..20000 lies partly outside", 1},
        {"exit end before start", [](File& f) { set_i32(f, 267, 5); }, "exit_item: screen ends before it starts (5..0)",
         1},
        {"too many lines", [](File& f) { set_i32(f, 1517 + 4, 11604 + 160 * 65536); },
         "menu 1 item 1: screen has 65536 lines, more than the viewer counts (65535)", 2},
        {"long background", [](File& f) { set_i32(f, 485 + 3 + 4, 11604); },
         "warning: menu 1: background is 4160 bytes, longer than one page (4000 bytes)", 1},
        {"long frame", [](File& f) { set_i32(f, 446 + 4, 7604); },
         "warning: frame: frame_screen is 4160 bytes, longer than one page (4000 bytes)", 1},
        {"frame outside", [](File& f) { set_i32(f, 446, -160); }, "frame: frame_screen -160..7444 lies partly outside",
         2},
        {"selected label", [](File& f) { f[1517 + 8] = 41; },
         "warning: menu 1 item 1: selected_label has the length byte 41, above its capacity of 40", 1},
        {"normal label of a back item", [](File& f) { f[3265 + 49] = 200; },
         "menu 2 item 2: normal_label has the length byte 200", 1},
        {"title", [](File& f) { f[1517 + 90] = 41; }, "menu 1 item 1: title has the length byte 41", 1},
        {"subtitle", [](File& f) { f[3086 + 131] = 255; }, "menu 2 item 1: subtitle has the length byte 255", 1},
        {"title of an open_menu item", [](File& f) { f[1696 + 90] = 41; }, "\n0 warnings\n", 0},
        {"bar_filled", [](File& f) { f[446 + 16] = 11; },
         "warning: frame: bar_filled has the length byte 11, above its capacity of 10", 1},
        {"bar_empty", [](File& f) { f[446 + 27] = 12; }, "frame: bar_empty has the length byte 12", 1},
        {"first_text_row 0", [](File& f) { f[446 + 8] = 0; }, "warning: frame: first_text_row 0 is outside 1..24", 1},
        {"first_text_row 25", [](File& f) { f[446 + 8] = 25; }, "frame: first_text_row 25 is outside 1..24", 1},
        {"unused frame",
         [](File& f) {
             f[1517 + 174] = 0;
             f[446 + 8] = 0;
             f[446 + 16] = 11;
             set_i32(f, 446 + 4, 0);
         },
         "(no screen is framed: the frame is not used, and not checked)", 0},
        {"framed intro uses the frame",
         [](File& f) {
             f[1517 + 174] = 0;
             f[446 + 8] = 0;
             f[88 + 174] = 1;
         },
         "frame: first_text_row 0 is outside 1..24", 1},
        // No menus are read, so nothing is framed.
        {"menu_count 0", [](File& f) { f[484] = 0; },
         "warning: menu_count is 0: the player starts at menu 1, which is not there", 1},
        {"label right of the page", [](File& f) { f[1517 + 177] = 90; },
         "warning: menu 1 item 1: the label at column 90, row 10 starts right of the page (columns 1..80): the "
         "player drops its first character and draws the rest from column 1 of row 11",
         1},
        {"label above the page", [](File& f) { f[3265 + 178] = 0; },
         "warning: menu 2 item 2: the label at column 1, row 0 starts above the page (rows 1..25)", 1},
        {"label below the page", [](File& f) { f[1875 + 178] = 26; },
         "warning: menu 1 item 3: the label at column 5, row 26 starts below the page", 1},
        {"label left of the page", [](File& f) { f[3086 + 177] = 0; },
         "warning: menu 2 item 1: the label at column 0, row 1 starts left of the page", 1},
        // The intro and exit items have no label the player draws.
        {"intro position", [](File& f) { f[88 + 177] = 200; }, "\n0 warnings\n", 0},
        {"unknown action", [](File& f) { f[1875 + 176] = 9; }, "note: menu 1 item 3: Enter on this item does nothing",
         0},
        {"empty view range", [](File& f) { set_i32(f, 3086 + 4, 16404); },
         "note: menu 2 item 1: the screen range is empty", 0},
    };
    // What the player cannot get past: it would stop reading these ranges, or has no menu.
    const std::set<std::string> unplayable = {"partly outside", "wholly outside", "intro outside",
                                              "too many lines", "frame outside",  "menu_count 0"};
    for (const Case& c : cases) {
        File file = clean_file();
        c.patch(file);
        const Inspection result = inspect(file);
        EXPECT_NE(result.text.find(c.expected), std::string::npos) << c.what << "\n" << result.text;
        EXPECT_EQ(result.warnings, c.warnings) << c.what << "\n" << result.text;
        const std::vector<std::string> problems = unplayable_problems(file);
        EXPECT_EQ(problems.size(), unplayable.count(c.what)) << c.what;
        if (!problems.empty()) {
            EXPECT_NE(result.text.find("warning: " + problems[0] + "\n"), std::string::npos) << c.what;
        }
    }
    EXPECT_TRUE(unplayable_problems(clean_file()).empty());
}

TEST(Inspect, FileEndingInsideARecordIsShownAsFarAsItGoes) {
    const File whole = clean_file();
    struct Case {
        std::size_t size;
        const char* expected;
        const char* last_heading;  // of what the file still holds, or of a part cut off
    };
    const Case cases[] = {
        {0, "warning: the file ends at byte 0, before the header (bytes 1..484)", "exit_item (bytes 267..445)"},
        {300, "warning: the file ends at byte 300, inside the header (bytes 1..484)", "exit_item (bytes 267..445)"},
        {2054, "warning: the file ends at byte 2054, before menu 2 (bytes 2054..3085)", "item 3 (bytes 1875..2053)"},
        {2000, "warning: the file ends at byte 2000, inside item 3 of menu 1 (bytes 1875..2053)",
         "item 2 (bytes 1696..1874)"},
        {3000, "the file ends at byte 3000, inside menu 2 (bytes 2054..3085)", "item 3 (bytes 1875..2053)"},
        {3443, "the file ends at byte 3443, inside item 2 of menu 2 (bytes 3265..3443)", "item 1 (bytes 3086..3264)"},
    };
    for (const Case& c : cases) {
        const Inspection result = inspect(File(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size)));
        EXPECT_GE(result.warnings, 1) << c.size;
        const std::size_t cut = result.text.find(c.expected);
        ASSERT_NE(cut, std::string::npos) << c.size << "\n" << result.text;
        // What lies before the end is shown, and nothing after it.
        const std::string last_heading = std::string(c.last_heading) + "\n";
        const std::size_t last = result.text.rfind(last_heading);
        ASSERT_NE(last, std::string::npos) << c.size << "\n" << result.text;
        EXPECT_EQ(result.text.find(" (bytes ", last + last_heading.size()),
                  cut + std::string(c.expected).rfind(" (bytes "))
            << c.size;
        EXPECT_EQ(result.text.find("records end"), std::string::npos);
    }
    // Only the settings the file still holds.
    const Inspection header = inspect(File(whole.begin(), whole.begin() + 300));
    EXPECT_TRUE(header.has_field("bright_background", "yes"));
    EXPECT_TRUE(header.has_field("menu_count", "(missing)"));
    EXPECT_TRUE(header.has_field("screen", "11444..11604 (160 bytes, 1 line)"));
    EXPECT_NE(header.text.find("exit_item (bytes 267..445)\n  (cut off by the end of the file)"), std::string::npos);
    EXPECT_NE(header.text.find("frame (bytes 446..483)\n  (cut off by the end of the file)"), std::string::npos);
}

TEST(Inspect, ReadsNothingOutsideTheFileWhateverItHolds) {
    const File whole = clean_file();
    for (std::size_t size = 0; size < 3444; ++size) {
        EXPECT_GE(inspect(File(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size))).warnings, 1) << size;
    }
    // Cut anywhere, the file lacks a record or the last bytes of a screen, and play refuses it:
    // sizes through the records, and a byte short of each screen's end.
    std::vector<std::size_t> sizes = {3444, 7443, 11443, 11603, 16403, 16653};
    for (std::size_t size = 0; size < 3444; size += 7) sizes.push_back(size);
    for (const std::size_t size : sizes) {
        const File cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(unplayable_problems(cut).empty()) << size;
    }
    // Every count, number and length at its largest; the records run into the end of the file.
    const Inspection full = inspect(File(70000, 0xFF));
    EXPECT_TRUE(full.has_field("menu_count", "255"));
    EXPECT_NE(full.text.find("the file ends at byte 70000, inside item 122 of menu 2 (bytes 69853..70031)"),
              std::string::npos);
}

TEST(Inspect, StringsShowTheirBytesAndWhatThePipeCodeWriterMakesOfThem) {
    struct Case {
        std::string text;
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {"|14Caf\x82 |07ok", "|14Café |07ok", "Café ok"},
        {"|xy|rq|b9|BF|01|15x", "|xy|rq|b9|BF|01|15x", "|XYx"},
        {"|00|16|1a|0x|Bg|Nx", "|00|16|1a|0x|Bg|Nx", "|00|16|1A|0X|BG|NX"},
        {"||05", "||05", "||05"},
        {"a|nlb|NLc", "a|nlb|NLc", "a⏎b⏎c"},
        {"|RB|rc|RFx", "|RB|rc|RFx", "x"},
        {std::string("\x00\x07\x08\x0A\x0D\xFF", 6), "⟨00⟩⟨07⟩⟨08⟩⟨0A⟩⟨0D⟩⟨FF⟩", "⟨00⟩⟨07⟩⟨08⟩⟨0A⟩⟨0D⟩⟨FF⟩"},
        {"\x01\x1F\x7F \xDB", "☺▼⌂ █", "☺▼⌂ █"},
        {"|\x82", "|é", "|é"},
        // A '|' near the end takes the letters that are there.
        {"ab|", "ab|", "ab|"},
        {"ab|1", "ab|1", "ab|1"},
        {"ab|n", "ab|n", "ab|N"},
        {"ab|r", "ab|r", "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_as_stored(c.text), c.stored) << c.text;
        EXPECT_EQ(text_as_shown(c.text), c.shown) << c.text;
    }
}

TEST(Inspect, CommandStatusTellsWarningsFromUnreadableFiles) {
    testing_support::TemporaryDirectory directory;
    const auto path = [&](const char* name) { return (directory.path() / name).string(); };
    File file = clean_file();
    testing_support::write_file(path("clean.dat"), file);
    file[1696] = 9;
    testing_support::write_file(path("bad.dat"), file);

    std::ostringstream out, err;
    EXPECT_EQ(textdeck_make({"--help"}, out, err), 0);
    EXPECT_NE(out.str().find("textdeck-make inspect FILE\n"), std::string::npos);

    out.str("");
    EXPECT_EQ(textdeck_make({"inspect", path("clean.dat")}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("menu 2 (bytes 2054..3085)"), std::string::npos);
    EXPECT_EQ(err.str(), "");

    out.str("");
    EXPECT_EQ(textdeck_make({"inspect", path("bad.dat")}, out, err), 1);
    EXPECT_NE(out.str().find("target_menu 9 is outside 1..2"), std::string::npos);
    EXPECT_NE(out.str().find("\n1 warning\n"), std::string::npos);

    struct Failure {
        std::vector<std::string> arguments;
        std::string message;
        int status;
    };
    const Failure failures[] = {
        {{"inspect", path("missing.dat")},
         "textdeck-make: cannot read " + path("missing.dat") + ": No such file",
         exit_status::failed},
        {{"inspect", directory.path().string()},
         "textdeck-make: cannot read " + directory.path().string() + ": is a directory, not a regular file",
         exit_status::failed},
        {{"inspect"}, "textdeck-make: inspect takes 1 operand, not 0", exit_status::usage},
        {{"inspect", path("clean.dat"), "-o", path("x")},
         "textdeck-make: inspect takes no option -o",
         exit_status::usage},
    };
    for (const auto& [arguments, message, status] : failures) {
        std::ostringstream failure_out, failure_err;
        EXPECT_EQ(textdeck_make(arguments, failure_out, failure_err), status) << message;
        EXPECT_NE(failure_err.str().find(message), std::string::npos) << failure_err.str();
        EXPECT_EQ(failure_out.str(), "");
    }
}

}  // namespace
}  // namespace tools
