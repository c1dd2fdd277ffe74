// The demo's screens as a snapshot pictures them, against a second computation of the same
// pictures in Python (testing/snapshot_reference.py) from the font file and the page the player
// shows: pixel for pixel, PNG decoding included.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/program_end.h"
#include "player/driver.h"
#include "raster/font_file.h"
#include "testing/presentation_fixture.h"
#include "tools/textdeck_make.h"

namespace demo {
namespace {

using testing_support::PresentationFixture;

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Every screen of the demo, each reached by its keys from the start: the intro, the menus, each
// item's screen (at the moment the keys run out, an auto-scroll at its end) and the exit screen.
struct DemoScreen {
    const char* name;
    std::vector<std::string> keys;
};

const std::vector<DemoScreen>& demo_screens() {
    static const std::vector<DemoScreen> screens = {
        {"intro", {}},
        {"main menu", {"Enter"}},
        {"about", {"Enter", "Enter"}},
        {"keys", {"Enter", "Down", "Enter"}},
        {"showcase menu", {"Enter", "Down", "Down", "Enter"}},
        {"auto-scroll", {"Enter", "Down", "Down", "Enter", "Enter"}},
        {"framed screen", {"Enter", "Down", "Down", "Enter", "Down", "Enter"}},
        {"fade to black", {"Enter", "Down", "Down", "Enter", "Down", "Down", "Enter"}},
        {"all at once", {"Enter", "Down", "Down", "Enter", "Down", "Down", "Down", "Enter"}},
        {"reference menu", {"Enter", "Down", "Down", "Down", "Enter"}},
        {"colour chart", {"Enter", "Down", "Down", "Down", "Enter", "Enter"}},
        {"glyph table", {"Enter", "Down", "Down", "Down", "Enter", "Down", "Enter"}},
        {"pipe codes", {"Enter", "Down", "Down", "Down", "Enter", "Down", "Down", "Enter"}},
        {"exit screen", {"Enter", "Esc"}},
    };
    return screens;
}

TEST(DemoSnapshot, EveryScreenAsASecondComputationDrawsIt) {
    if (!std::filesystem::exists(raster::default_font_path)) GTEST_SKIP() << raster::default_font_path << " is missing";
    for (const DemoScreen& screen : demo_screens()) {
        SCOPED_TRACE(screen.name);
        PresentationFixture f;
        const auto picture = f.directory.path() / "screen.png";
        std::string key_names;
        for (const std::string& key : screen.keys) key_names += (key_names.empty() ? "" : " ") + key;
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(tools::textdeck_make({"snapshot", DEMO_FILE, "-o", picture.string(), "--keys", key_names}, out, err),
                  0)
            << err.str();

        // The same keys on a machine of the test's own.
        f.write(testing_support::read_file(DEMO_FILE), "DEMO.DAT");
        for (const std::string& key : screen.keys) f.t.front_end.type(*console::key_named(key));
        try {
            player::run_presentation(f.t.machine, f.player);
        } catch (const headless::ScriptEnded&) {
        } catch (const console::ProgramEnd&) {}
        const console::Display& shown = f.t.machine.display;
        std::vector<std::uint8_t> state(shown.text_page.begin(), shown.text_page.end());
        state.insert(state.end(), shown.dac.begin(), shown.dac.end());
        state.insert(state.end(), {static_cast<std::uint8_t>(shown.bright_background), shown.cursor_column,
                                   shown.cursor_row, shown.cursor_start, shown.cursor_end});
        const auto state_file = f.directory.path() / "display.bin";
        testing_support::write_file(state_file, state);

        const std::string command = quoted(PYTHON3) + " " + quoted(SNAPSHOT_REFERENCE) + " " +
                                    quoted(raster::default_font_path) + " " + quoted(state_file) + " " +
                                    quoted(picture);
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
}

}  // namespace
}  // namespace demo
