#include "tools/headless_play.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <string>
#include <system_error>

#include "console/cp437.h"
#include "console/program_end.h"
#include "player/driver.h"
#include "posix/transfer.h"
#include "tools/export_text.h"
#include "tools/file_check.h"
#include "tools/name_tail.h"
#include "tools/private_directory.h"
#include "tools/whole_file.h"

namespace tools {

namespace {

// The presentation's own directory for as long as it plays: the player opens its file by name
// and writes exports beside it.
class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& directory) : previous_(std::filesystem::current_path(error_)) {
        if (!error_) std::filesystem::current_path(directory, error_);
    }
    ~InDirectory() {
        std::error_code ignored;
        if (!error_) std::filesystem::current_path(previous_, ignored);
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;
    const std::error_code& error() const { return error_; }

private:
    std::error_code error_;
    std::filesystem::path previous_;
};

// A name shortened to fit is no file beside the presentation: it plays from a directory of its
// own, where that name is a link to it, and what it writes there (its exports) is copied beside
// it afterwards, never through a link planted there.
class ShortNamePlace {
public:
    // The place, or a problem with making it.
    static posix::Result<ShortNamePlace> make(const std::filesystem::path& presentation, const std::string& name) {
        posix::Result<PrivateDirectory> directory = PrivateDirectory::make("textdeck-snapshot");
        if (!directory) return posix::Problem{directory.problem()};
        std::error_code error;
        const std::filesystem::path target = std::filesystem::absolute(presentation, error);
        if (!error) std::filesystem::create_symlink(target, directory.value().path() / name, error);
        if (error) return cannot("make a directory to play", presentation, error.value());
        return ShortNamePlace(std::move(directory).value(), name);
    }
    const std::filesystem::path& path() const { return directory_.path(); }

    posix::Result<void> copy_exports_to(const std::filesystem::path& directory) const {
        std::error_code error;
        for (std::filesystem::directory_iterator entry(path(), error), end; !error && entry != end;
             entry.increment(error)) {
            if (entry->path().filename() == link_name_ || entry->is_symlink(error) || !entry->is_regular_file(error))
                continue;
            const posix::Result<std::vector<std::uint8_t>> bytes = read_file_whole(entry->path(), export_limit);
            if (!bytes) return posix::Problem{bytes.problem()};
            const std::filesystem::path copy = directory / entry->path().filename();
            if (const int failed = write_export(copy, bytes.value()); failed != 0) return cannot("write", copy, failed);
        }
        if (error) return cannot("read", path(), error.value());
        return {};
    }

private:
    ShortNamePlace(PrivateDirectory directory, std::string link_name)
        : directory_(std::move(directory)), link_name_(std::move(link_name)) {}

    // As the player writes an export: created or emptied, never through a link.
    static int write_export(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0) return errno;
        if (::ftruncate(descriptor, 0) != 0) {
            const int error = errno;
            ::close(descriptor);
            return error;
        }
        const posix::Transfer transfer = posix::write_all(descriptor, bytes);
        int error = transfer.bytes == bytes.size() ? 0 : transfer.error != 0 ? transfer.error : ENOSPC;
        if (::close(descriptor) != 0 && error == 0) error = errno;
        return error;
    }

    PrivateDirectory directory_;
    std::string link_name_;
};

// A byte of a line as the display shows it; the line end is left out.
void append_visible(std::string& text, std::uint8_t byte) {
    if (byte != '\r' && byte != '\n') text += console::cp437_utf8(byte);
}

// The line the player stopped with: the numbered line of a file error, written on the console,
// or the plain "Runtime error" line, the last on standard output.
std::string stop_line_of(headless::HeadlessFrontEnd& front_end) {
    std::string text;
    if (front_end.stop_line_begun()) {
        for (const console::ConsoleByte& written : front_end.stop_line()) append_visible(text, written.byte);
        return text;
    }
    std::string_view output = front_end.standard_output();
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.remove_suffix(1);
    if (const std::size_t end = output.find_last_of('\n'); end != std::string_view::npos) output.remove_prefix(end + 1);
    for (const char byte : output) append_visible(text, static_cast<std::uint8_t>(byte));
    return text;
}

posix::Result<HeadlessPlayEnd> play_in(
    const std::filesystem::path& directory_played_in, const std::filesystem::path& presentation,
    headless::HeadlessFrontEnd& front_end, const std::string& name,
    const std::function<posix::Result<void>(console::Machine&, player::Player&)>& after) {
    console::Machine machine{front_end};
    player::Player player;
    player.data_file_name.length = static_cast<std::uint8_t>(name.size());
    std::copy(name.begin(), name.end(), player.data_file_name.characters.begin());

    const InDirectory directory(directory_played_in);
    if (directory.error()) return cannot("enter the directory of", presentation, directory.error().value());
    HeadlessPlayEnd end;
    try {
        player::run_presentation(machine, player);
        end.presentation_ended = true;
    } catch (const headless::ScriptEnded&) {
        // The player waits for a key that will not come, or the run has reached its end.
    } catch (const console::ProgramEnd& stop) {
        if (stop.status != 0) {
            const std::string line = stop_line_of(front_end);
            return posix::Problem{"the presentation stopped with status " + std::to_string(stop.status) +
                                  (line.empty() ? "" : ": " + line)};
        }
        end.presentation_ended = true;
    }
    if (after) {
        if (const posix::Result<void> looked = after(machine, player); !looked) return posix::Problem{looked.problem()};
    }
    return end;
}

}  // namespace

posix::Result<void> check_playable(const std::filesystem::path& presentation) {
    if (posix::Result<void> named = check_tail_name(presentation_name(presentation.filename().string()).name); !named) {
        return named;
    }
    if (const posix::Result<struct stat> file = regular_file_status(presentation, "read"); !file) {
        return posix::Problem{file.problem()};
    }
    return {};
}

posix::Result<HeadlessPlayEnd> play_headless(
    const std::filesystem::path& presentation, headless::HeadlessFrontEnd& front_end,
    const std::function<posix::Result<void>(console::Machine&, player::Player&)>& after) {
    const std::filesystem::path home =
        presentation.has_parent_path() ? presentation.parent_path() : std::filesystem::path(".");
    const PresentationName name = presentation_name(presentation.filename().string());
    if (!name.shortened) return play_in(home, presentation, front_end, name.name, after);
    const posix::Result<ShortNamePlace> place = ShortNamePlace::make(presentation, name.name);
    if (!place) return posix::Problem{place.problem()};
    posix::Result<HeadlessPlayEnd> ended = play_in(place.value().path(), presentation, front_end, name.name, after);
    if (const posix::Result<void> copied = place.value().copy_exports_to(home); !copied) {
        return posix::Problem{copied.problem()};
    }
    return ended;
}

}  // namespace tools
