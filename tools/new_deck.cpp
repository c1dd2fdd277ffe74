#include "tools/new_deck.h"

#include <string>
#include <string_view>
#include <system_error>

#include "authoring/sauce.h"
#include "tools/command_line.h"
#include "tools/exit_status.h"

namespace tools {

namespace {

constexpr std::string_view manifest =
    R"(# A presentation to start from, written by textdeck-make new. Build it and play it with
#
#   textdeck-make build presentation.toml -o DECK.DAT
#   textdeck-make play DECK.DAT
#
# Screen files are named relative to this manifest: .txt UTF-8 text, .ans ANSI art, .bin
# screen images, and the art formats .asc, .pcb, .avt, .tnd, .xb, .adf and .idf.

bright_background = true    # attribute bit 7: bright backgrounds (iCE colours), not blinking
fade_delay = 4              # milliseconds a step of a palette fade (64 steps)

[[menus]]
name = "main"               # no parent: a top menu, where Esc quits
background = "menu.ans"     # one page (80 x 25) at most

[[menus.items]]
label = "|B1|07  About this deck   "           # drawn while the item is not selected
selected_label = "|B3|15» About this deck   "   # and while it is, as wide, to cover it
column = 30                 # where the label starts: columns 1..80, rows 1..25
row = 10
action = "view"
screen = "about.txt"        # may be longer than a page: the viewer scrolls it

[[menus.items]]
label = "|B1|07  More              "
selected_label = "|B3|15» More              "
column = 30
row = 12
action = "open_menu"
target = "more"             # a menu, by its name or its number

[[menus.items]]
label = "|B1|07  Quit              "
selected_label = "|B3|15» Quit              "
column = 30
row = 14
action = "quit"

[[menus]]
name = "more"
parent = "main"             # where Esc and back items go
background = "menu.ans"

[[menus.items]]
label = "|B1|07  Art formats       "
selected_label = "|B3|15» Art formats       "
column = 30
row = 10
action = "view"
screen = { file = "formats.txt", attribute = 0x1F }   # white on blue

[[menus.items]]
label = "|B1|07  Back              "
selected_label = "|B3|15» Back              "
column = 30
row = 12
action = "back"
)";

constexpr std::string_view about = R"(
 About this deck
 ───────────────

 textdeck-make new wrote this presentation for you to start from. Everything in
 it is yours to change:

   presentation.toml  the manifest: the menus, their items and their screens
   menu.ans           the ANSI art both menus stand on (80 x 25, code page 437:
                      any ANSI editor that keeps its SAUCE record will do)
   about.txt          this text, in UTF-8; the screen stores code page 437, so
                      it takes the PC's characters only: ╔═╗ ░▒▓█ ▄▀ é ß ½ ...
   formats.txt        the text in the submenu

 Build the presentation and play it in this terminal:

   textdeck-make build presentation.toml -o DECK.DAT
   textdeck-make play DECK.DAT

 In a menu, ↑ and ↓ choose an item, Enter carries it out and Esc goes back
 (in the main menu, Esc quits). On a screen such as this one, ↑ ↓ PgUp PgDn
 Home and End scroll, B and T export it, Esc closes it.

 A screen may be longer than a page: the viewer scrolls it. To add one, write
 it as a file beside the manifest and name it in an item:

   [[menus.items]]
   label = "|B1|07  My screen         "
   selected_label = "|B3|15» My screen         "
   column = 30
   row = 16
   action = "view"
   screen = "my_screen.txt"

 textdeck-make inspect DECK.DAT shows what the built file holds.
)";

constexpr std::string_view formats = R"(
 Art formats
 ───────────

 A screen file is read by its extension, or by the format the manifest names
 for it: screen = { file = "title.dat", format = "xb" }.

   .txt  UTF-8 text in one attribute: { file = "notes.txt", attribute = 0x1F }
   .ans  ANSI art, saved in code page 437 or in UTF-8
   .asc  plain text art in code page 437
   .bin  a screen image: a character byte and an attribute byte a cell
   .xb   XBin            .adf  ArtWorx          .idf  iCE Draw
   .pcb  PCBoard         .avt  Avatar           .tnd  TundraDraw

 Art wider than 80 columns is cut there, with a warning, and colours the PC
 does not have are drawn in the nearest of its 16, with a warning too.
)";

// The page both menus stand on: a double border in bright cyan on blue, a title, and a line of
// keys; the labels go in the blue inside at column 30.
std::vector<std::uint8_t> menu_art() {
    std::string art;
    const auto row = [&](std::string_view sgr, char left, std::string inside, char right) {
        inside.resize(78, ' ');
        art += std::string("\x1b[0;1;36;44m") + left + std::string(sgr) + inside + "\x1b[0;1;36;44m" + right;
    };
    const auto centred = [](std::string_view text) {
        return std::string((78 - text.size()) / 2, ' ') + std::string(text);
    };
    row("", '\xC9', std::string(78, '\xCD'), '\xBB');
    for (int line = 2; line <= 24; ++line) {
        art += "\r\n";
        std::string inside;
        std::string_view sgr = "\x1b[0;37;44m";
        if (line == 4) {
            inside = centred("My presentation");
            sgr = "\x1b[0;1;33;44m";
        } else if (line == 22) {
            inside = centred("\x18 \x19 choose    Enter open    Esc back");
            sgr = "\x1b[0;36;44m";
        }
        row(sgr, '\xBA', inside, '\xBA');
    }
    art += "\r\n";
    row("", '\xC8', std::string(78, '\xCD'), '\xBC');
    art += "\x1b[0m";
    std::vector<std::uint8_t> bytes(art.begin(), art.end());
    authoring::Sauce sauce;
    sauce.data_type = authoring::Sauce::character_art;
    sauce.file_type = 1;  // ANSi
    sauce.width = 80;
    sauce.height = 25;
    sauce.title = "Starter deck menu";
    sauce.font_name = "IBM VGA";
    const std::vector<std::uint8_t> suffix = authoring::sauce_suffix(sauce);
    bytes.insert(bytes.end(), suffix.begin(), suffix.end());
    return bytes;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) {
    if (text.starts_with('\n')) text.remove_prefix(1);  // the raw strings begin on their own line
    return {text.begin(), text.end()};
}

}  // namespace

std::vector<NewFile> starter_deck() {
    return {{"presentation.toml", bytes_of(manifest)},
            {"menu.ans", menu_art()},
            {"about.txt", bytes_of(about)},
            {"formats.txt", bytes_of(formats)}};
}

posix::Result<void> write_starter_deck(const std::filesystem::path& directory) {
    std::error_code error;
    if (std::filesystem::exists(directory, error)) {
        if (!std::filesystem::is_directory(directory, error))
            return posix::Problem{directory.string() + " is not a directory"};
        if (!std::filesystem::is_empty(directory, error) || error) {
            return posix::Problem{directory.string() +
                                  " is not empty: new writes a presentation only into a new or an "
                                  "empty directory"};
        }
    }
    return write_new_files(directory, starter_deck());
}

int new_deck(const std::filesystem::path& directory, std::ostream& out, std::ostream& err) {
    if (const posix::Result<void> written = write_starter_deck(directory); !written) {
        report(err, written.problem());
        return exit_status::failed;
    }
    const std::string manifest_path = (directory / "presentation.toml").string();
    const std::string file = (directory / "DECK.DAT").string();
    write_message_line(out, "wrote " + manifest_path + ", with menu.ans, about.txt and formats.txt beside it");
    write_message_line(out, "build and play it with");
    write_message_line(out, "  textdeck-make build " + manifest_path + " -o " + file);
    write_message_line(out, "  textdeck-make play " + file);
    return exit_status::success;
}

}  // namespace tools
