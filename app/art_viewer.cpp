/*
 * Runs the player on one named screen while q and Q are turned into Esc. view_art wraps the
 * machine's present front end, points machine.front_end at the wrapper through a guard object, and
 * hands the machine to player::run_intro_alone. The wrapper passes calls on to the real front end;
 * its one change is to the machine's keyboard buffer, after a wait.
 */
#include "app/art_viewer.h"

#include <algorithm>

#include "console/front_end.h"
#include "console/keyboard.h"
#include "player/driver.h"

namespace app {

namespace {

// The machine's front end, but for q and Q, which reach the program as Esc: show's key for
// leaving, which the player's viewer does not know.
class QuitKeyAsEscape final : public console::FrontEnd {
public:
    explicit QuitKeyAsEscape(console::FrontEnd& inner) : inner_(inner) {}

    void present(const console::Display& display) override { inner_.present(display); }
    void wait_until(console::Machine& machine, std::uint64_t deadline_us, bool until_key) override {
        inner_.wait_until(machine, deadline_us, until_key);
        // Done after the inner wait, so that keys which came in during it are caught too. The
        // whole buffer is gone through, not just its newest key; an Esc already there matches
        // neither and stays.
        std::replace_if(
            machine.keyboard.buffer.begin(), machine.keyboard.buffer.end(),
            [](const console::KeyStroke& key) {
                return key == console::printable_key('q') || key == console::printable_key('Q');
            },
            console::keys::escape);
    }
    std::uint64_t now_us() override { return inner_.now_us(); }
    console::TimeOfDay time_of_day() override { return inner_.time_of_day(); }
    void console_written(std::span<const console::ConsoleByte> text) override { inner_.console_written(text); }
    void standard_output_written(std::string_view bytes) override { inner_.standard_output_written(bytes); }
    void page_written(bool whole_page) override { inner_.page_written(whole_page); }
    void stop_line_begins() override { inner_.stop_line_begins(); }
    void finish(const console::Display& display, int status) override { inner_.finish(display, status); }

private:
    console::FrontEnd& inner_;
};

// The machine shows through front_end for as long as this lives, however the program ends.
class FrontEndInFront {
public:
    FrontEndInFront(console::Machine& machine, console::FrontEnd& front_end)
        : machine_(machine), before_(machine.front_end) {
        machine_.front_end = &front_end;
    }
    ~FrontEndInFront() { machine_.front_end = before_; }
    // A copy's destructor would put before_ back a second time.
    FrontEndInFront(const FrontEndInFront&) = delete;
    FrontEndInFront& operator=(const FrontEndInFront&) = delete;

private:
    console::Machine& machine_;
    console::FrontEnd* before_;
};

}  // namespace

void view_art(console::Machine& machine, const std::string& name) {
    // Declared before the guard and so destroyed after it: machine.front_end is put back while the
    // wrapper still exists.
    QuitKeyAsEscape keys(*machine.front_end);
    const FrontEndInFront in_front(machine, keys);
    player::Player player;
    // A longer name is cut to the array's size. The length is set first because the copy below
    // counts by it.
    player.data_file_name.length =
        static_cast<std::uint8_t>(std::min(name.size(), player.data_file_name.characters.size()));
    std::copy_n(name.begin(), player.data_file_name.length, player.data_file_name.characters.begin());
    player::run_intro_alone(machine, player);
}

}  // namespace app
