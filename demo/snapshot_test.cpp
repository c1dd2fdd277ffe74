// The demo's main menu as a snapshot pictures it, against a second computation of the same
// picture in Python (testing/snapshot_reference.py) from the font file and the page the player
// shows: pixel for pixel, PNG decoding included.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "console/keyboard.h"
#include "player/driver.h"
#include "raster/font_file.h"
#include "testing/presentation_fixture.h"
#include "tools/textdeck_make.h"

namespace demo {
namespace {

using testing_support::PresentationFixture;

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(DemoSnapshot, TheMainMenuAsASecondComputationDrawsIt) {
    if (!std::filesystem::exists(raster::default_font_path)) GTEST_SKIP() << raster::default_font_path << " is missing";
    PresentationFixture f;
    const auto picture = f.directory.path() / "menu.png";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(tools::textdeck_make({"snapshot", DEMO_FILE, "-o", picture.string(), "--keys", "Enter"}, out, err), 0)
        << err.str();

    // The page after the intro, on a machine of the test's own.
    f.write(testing_support::read_file(DEMO_FILE), "DEMO.DAT");
    f.t.front_end.type(console::keys::enter);
    EXPECT_THROW(player::run_presentation(f.t.machine, f.player), headless::ScriptEnded);
    const console::Display& shown = f.t.machine.display;
    std::vector<std::uint8_t> state(shown.text_page.begin(), shown.text_page.end());
    state.insert(state.end(), shown.dac.begin(), shown.dac.end());
    state.insert(state.end(), {static_cast<std::uint8_t>(shown.bright_background), shown.cursor_column,
                               shown.cursor_row, shown.cursor_start, shown.cursor_end});
    const auto state_file = f.directory.path() / "display.bin";
    testing_support::write_file(state_file, state);

    const std::string command = quoted(PYTHON3) + " " + quoted(SNAPSHOT_REFERENCE) + " " +
                                quoted(raster::default_font_path) + " " + quoted(state_file) + " " + quoted(picture);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
}  // namespace demo
