#include "tools/art_inspect.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "authoring/sauce.h"

namespace tools {
namespace {

using authoring::ArtFormat;
using authoring::Sauce;
using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

Bytes with_sauce(Bytes art, const Sauce& sauce, std::string_view date) {
    const Bytes suffix = authoring::sauce_suffix(sauce);
    art.insert(art.end(), suffix.begin(), suffix.end());
    std::copy(date.begin(), date.end(), art.end() - Sauce::record_size + Sauce::Offsets::date);
    return art;
}

Bytes wide_ansi() {
    Sauce sauce;
    sauce.data_type = Sauce::character_art;
    sauce.file_type = 1;
    sauce.width = 160;
    sauce.height = 1;
    sauce.ice_colours = true;
    sauce.title = "Wide \x1B]0;owned\x07 \xB0";
    sauce.author = "someone";
    sauce.font_name = "IBM VGA";
    sauce.comments = {"first comment", "second"};
    return with_sauce(Bytes(100, 'x'), sauce, "19960315");
}

// An XBin image of 2 x 1 cells, uncompressed, in non-blink mode.
Bytes small_xbin() {
    Bytes file = bytes_of("XBIN\x1A");
    const Bytes header = {2, 0, 1, 0, 16, 1 << 3};
    file.insert(file.end(), header.begin(), header.end());
    const Bytes cells = {'A', 0x9F, 'B', 0x07};
    file.insert(file.end(), cells.begin(), cells.end());
    return file;
}

TEST(ArtInspect, DescribesEachFormatWithWhatTextdeckDoesWithIt) {
    Bytes screen;
    for (int n = 0; n < 80; ++n) screen.insert(screen.end(), {'A', 0x07});
    const struct Case {
        const char* name;
        Bytes file;
        ArtFormat format;
        int warnings;
        std::vector<std::string> shown;
    } cases[] = {
        {"wide.ans",
         wide_ansi(),
         ArtFormat::ans,
         1,
         {"ANSI art, format ans, 362 bytes\n", "  size               160 x 1 line (textdeck keeps 80 x 1)\n",
          "  ice_colours        the file says yes (the SAUCE flags)\n",
          "                     textdeck uses yes (a manifest's ice_colours switches it)\n",
          // What a terminal would act on is escaped; code page 437 shows as UTF-8.
          "  title              \"Wide ⟨1B⟩]0;owned⟨07⟩ ░\"\n", "  author             \"someone\"\n",
          "  date               \"19960315\" (1996-03-15)\n", "  data_type          1 (character art)\n",
          "  file_type          1 (ANSI)\n", "  flags              01h (iCE colours)\n",
          "  font               \"IBM VGA\"\n", "  tinfo1..4          160, 1, 0, 0\n", "  comments           2 lines\n",
          "                     \"first comment\"\n                     \"second\"\n",
          "warning: the art is 160 columns wide; what lies past column 80 is dropped\n", "\n1 warning\n"}},
        {"pic.xb",
         small_xbin(),
         ArtFormat::xb,
         0,
         {"XBin art, format xb, 15 bytes\n", "  size               2 x 1 line\n",
          "the file says yes (the XBin header's non-blink flag)\n", "textdeck uses yes\n", "no SAUCE record\n",
          "note: 1 cell draw attribute bit 7 as a bright background", "\n0 warnings\n"}},
        {"SCREEN.BIN",
         screen,
         ArtFormat::bin,
         0,
         {"a screen image (.bin), format bin, 160 bytes\n", "  size               80 x 1 line\n",
          "the file says nothing (bit 7 blinks)\n", "textdeck uses no\n"}},
        // Told as ANSI art by its escapes, whatever its name.
        {"art.dat",
         bytes_of("\x1B[38;2;1;2;200mX\r\n"),
         ArtFormat::ans,
         1,
         {"ANSI art, format ans,", "warning: 1 colours are not among the PC's 16"}},
        {"cut.xb",
         bytes_of("XBIN\x1A\x02"),
         ArtFormat::xb,
         1,
         {"XBin art, format xb, 6 bytes\n", "warning: textdeck cannot read it as xb: ", "\n1 warning\n"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(art_to_inspect(c.name, c.file), c.format) << c.name;
        std::ostringstream out;
        EXPECT_EQ(inspect_art(c.format, c.file, out), c.warnings) << c.name << "\n" << out.str();
        for (const std::string& shown : c.shown) EXPECT_NE(out.str().find(shown), std::string::npos) << out.str();
    }
}

TEST(ArtInspect, OnlyArtIsInspectedAsArt) {
    EXPECT_EQ(art_to_inspect("notes.txt", bytes_of("Some notes\n")), std::nullopt);
    EXPECT_EQ(art_to_inspect("deck.toml", bytes_of("[intro]\nscreen = \"a.txt\"\n")), std::nullopt);
    EXPECT_EQ(art_to_inspect("KALTO.DAT", Bytes(64, 0)), std::nullopt);
}

}  // namespace
}  // namespace tools
