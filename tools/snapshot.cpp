#include "tools/snapshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <span>
#include <system_error>

#include "console/cp437.h"
#include "console/keyboard.h"
#include "console/program_end.h"
#include "fileio/checked_file.h"
#include "headless/headless_front_end.h"
#include "player/driver.h"
#include "player/screen_copy.h"
#include "posix/transfer.h"
#include "raster/image_scale.h"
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

// What the machine shows once the keys are used up or the presentation has ended.
struct Shown {
    console::Display display;
    // The cells of the screen on view in the viewer, all its lines; none outside the viewer.
    std::optional<std::vector<std::uint8_t>> whole_screen;
};

// Every line of the screen in the range: the part line at its end filled out with the blanks
// of the cleared page it is drawn on, as the viewer shows a screen shorter than a page.
posix::Result<std::vector<std::uint8_t>> screen_lines(console::Machine& machine, player::Player& player,
                                                      const player::ScreenRange& range) {
    const std::int64_t size = player::range_size(range);
    const std::int64_t lines =
        std::min<std::int64_t>((size + console::line_bytes - 1) / console::line_bytes, console::max_screen_lines);
    const auto readable = static_cast<std::size_t>(std::min<std::int64_t>(size, lines * console::line_bytes));
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(lines) * console::line_bytes);
    for (std::size_t at = 0; at < cells.size(); at += console::cell_bytes) {
        cells[at] = ' ';
        cells[at + 1] = 0x07;
    }
    constexpr std::size_t most_a_read = 0xFFFF;
    try {
        for (std::size_t done = 0; done < readable; done += most_a_read) {
            const std::size_t count = std::min(most_a_read, readable - done);
            fileio::read_at(machine, player.data_file, static_cast<std::int32_t>(range.start + done),
                            std::span(cells).subspan(done, count), static_cast<std::uint16_t>(count));
        }
    } catch (const console::ProgramEnd&) {
        return posix::Problem{"the screen on view runs past the end of the presentation file"};
    }
    return cells;
}

posix::Result<Shown> play_in(const std::filesystem::path& directory_played_in, const SnapshotRequest& request,
                             const std::string& name) {
    // Only the display at the end is pictured: the frames before it are not kept.
    headless::HeadlessFrontEnd front_end(headless::HeadlessFrontEnd::last_frame_only);
    for (const console::KeyStroke& key : request.keys) front_end.type(key);
    console::Machine machine{front_end};
    player::Player player;
    player.data_file_name.length = static_cast<std::uint8_t>(name.size());
    std::copy(name.begin(), name.end(), player.data_file_name.characters.begin());

    const InDirectory directory(directory_played_in);
    if (directory.error()) return cannot("enter the directory of", request.presentation, directory.error().value());
    try {
        player::run_presentation(machine, player);
    } catch (const headless::ScriptEnded&) {
        // The player waits for a key that will not come: the display is what it shows.
    } catch (const console::ProgramEnd& end) {
        if (end.status != 0) {
            const std::string line = stop_line_of(front_end);
            return posix::Problem{"the presentation stopped with status " + std::to_string(end.status) +
                                  (line.empty() ? "" : ": " + line)};
        }
    }
    Shown shown{machine.display, std::nullopt};
    if (!request.whole) return shown;
    if (player.viewed_screen == player::ScreenRange{}) {
        return posix::Problem{"--whole pictures the screen on view, but the keys end where no screen is shown"};
    }
    posix::Result<std::vector<std::uint8_t>> lines = screen_lines(machine, player, player.viewed_screen);
    if (!lines) return posix::Problem{lines.problem()};
    shown.whole_screen = std::move(lines).value();
    return shown;
}

posix::Result<Shown> play_to_end_of_keys(const SnapshotRequest& request) {
    const std::filesystem::path home =
        request.presentation.has_parent_path() ? request.presentation.parent_path() : std::filesystem::path(".");
    const PresentationName name = presentation_name(request.presentation.filename().string());
    if (!name.shortened) return play_in(home, request, name.name);
    const posix::Result<ShortNamePlace> place = ShortNamePlace::make(request.presentation, name.name);
    if (!place) return posix::Problem{place.problem()};
    posix::Result<Shown> shown = play_in(place.value().path(), request, name.name);
    if (const posix::Result<void> copied = place.value().copy_exports_to(home); !copied) {
        return posix::Problem{copied.problem()};
    }
    return shown;
}

// The picture in cells 8 pixels wide: each cell's ninth column, which only repeats the eighth or
// shows the background, is left out.
raster::Image without_ninth_columns(const raster::Image& image) {
    raster::Image narrow{image.width / raster::cell_width * 8, image.height, {}};
    narrow.rgba.reserve(static_cast<std::size_t>(narrow.width) * static_cast<std::size_t>(narrow.height) * 4);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (x % raster::cell_width == raster::cell_width - 1) continue;
            const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4;
            narrow.rgba.insert(narrow.rgba.end(), image.rgba.begin() + static_cast<std::ptrdiff_t>(at),
                               image.rgba.begin() + static_cast<std::ptrdiff_t>(at + 4));
        }
    }
    return narrow;
}

std::uint64_t pixels_of(const SnapshotRequest& request, std::uint64_t lines) {
    const auto height = static_cast<int>(lines * raster::cell_height * static_cast<std::uint64_t>(request.scale));
    const std::uint64_t shown_height = request.aspect ? raster::four_by_three_height(height) : height;
    return shown_height * raster::image_width * static_cast<std::uint64_t>(request.scale);
}

}  // namespace

posix::Result<std::vector<console::KeyStroke>> parse_key_names(std::string_view names) {
    std::vector<console::KeyStroke> keys;
    std::size_t at = 0;
    for (;;) {
        at = names.find_first_not_of(" \t\n", at);
        if (at == std::string_view::npos) return keys;
        const std::size_t end = std::min(names.find_first_of(" \t\n", at), names.size());
        const std::string_view name = names.substr(at, end - at);
        const std::optional<console::KeyStroke> key = console::key_named(name);
        if (!key) {
            std::string known;
            for (const console::NamedKey& named : console::named_keys) known += std::string(named.name) + " ";
            return posix::Problem{"no key is named \"" + std::string(name) + "\"; keys are " + known +
                                  "or a single character such as B"};
        }
        keys.push_back(*key);
        at = end;
    }
}

posix::Result<raster::Image> snapshot_image(const SnapshotRequest& request) {
    if (const posix::Result<void> named =
            check_tail_name(presentation_name(request.presentation.filename().string()).name);
        !named) {
        return posix::Problem{named.problem()};
    }
    if (const posix::Result<struct stat> file = regular_file_status(request.presentation, "read"); !file) {
        return posix::Problem{file.problem()};
    }
    const posix::Result<raster::Font> font = raster::read_font_file(request.font);
    if (!font) return posix::Problem{font.problem()};
    const posix::Result<Shown> shown = play_to_end_of_keys(request);
    if (!shown) return posix::Problem{shown.problem()};
    const Shown& screen = shown.value();
    raster::Image image;
    if (screen.whole_screen) {
        const std::uint64_t lines = screen.whole_screen->size() / console::line_bytes;
        if (const std::uint64_t pixels = pixels_of(request, lines); pixels > max_snapshot_pixels) {
            return posix::Problem{"the screen on view has " + std::to_string(lines) + " lines, a picture of " +
                                  std::to_string(pixels) + " pixels, more than the " +
                                  std::to_string(max_snapshot_pixels) + " a snapshot may have"};
        }
        image = raster::render_lines(*screen.whole_screen, screen.display, font.value(), 0);
    } else {
        image = raster::render(screen.display, font.value(), 0);
    }
    if (request.cell_pixels == 8) image = without_ninth_columns(image);
    if (request.scale != 1) image = raster::scaled(image, request.scale);
    if (request.aspect) image = raster::stretched_to_four_by_three(image);
    return image;
}

}  // namespace tools
