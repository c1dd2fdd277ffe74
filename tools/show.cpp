#include "tools/show.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "app/art_viewer.h"
#include "authoring/art_formats.h"
#include "authoring/presentation_builder.h"
#include "posix/transfer.h"
#include "tools/command_line.h"
#include "tools/exit_status.h"
#include "tools/file_check.h"
#include "tools/held_signals.h"
#include "tools/name_tail.h"
#include "tools/private_directory.h"
#include "tools/whole_file.h"

namespace tools {

namespace {

constexpr std::string_view fallback_name = "show.dat";

// Moves what the player wrote beside the presentation into the current directory.
void move_exports(const std::filesystem::path& directory, const std::string& name, std::ostream& err) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::filesystem::path file = entry.path().filename();
        if (file == name) continue;
        if (!std::filesystem::copy_file(entry.path(), file, std::filesystem::copy_options::none, error)) {
            err << "warning: the export " << file.string() << " is lost: "
                << (error == std::errc::file_exists ? "a file of that name is in the current directory"
                                                    : error.message())
                << "\n";
        }
    }
}

}  // namespace

std::string shown_name_of(const std::filesystem::path& art) {
    const std::string file_name = art.filename().string();
    return check_tail_name(file_name) ? file_name : std::string(fallback_name);
}

posix::Result<std::vector<std::uint8_t>> show_presentation(const std::filesystem::path& art,
                                                           std::vector<std::string>& warnings) {
    const std::optional<authoring::ArtFormat> format = authoring::art_format_named(art.extension().string());
    if (!format) {
        return posix::Problem{"cannot show " + art.string() + ": its extension names no art format (" +
                              authoring::art_format_names() + ")"};
    }
    const posix::Result<std::vector<std::uint8_t>> bytes = read_file_whole(art, authoring::art_file_limit);
    if (!bytes) return posix::Problem{bytes.problem()};
    posix::Result<authoring::ArtImport> imported = authoring::import_art(*format, bytes.value());
    if (!imported) {
        return posix::Problem{art.string() + " cannot be read as " + std::string(authoring::art_format_name(*format)) +
                              ": " + imported.problem()};
    }
    for (const std::string& warning : imported.value().warnings) warnings.push_back(art.string() + ": " + warning);
    // The player skips an empty intro screen: there would be only the menu to see.
    if (imported.value().image.empty()) return posix::Problem{"cannot show " + art.string() + ": it draws no line"};

    authoring::PresentationBuilder builder;
    builder.header.bright_background = imported.value().ice_colours ? 1 : 0;
    builder.intro_screen = builder.add_screen(std::move(imported.value().image));
    authoring::MenuSpec menu;
    menu.record.menu_number = 1;
    menu.record.parent_menu = 1;  // a top menu: Esc quits
    menu.items.push_back(
        {authoring::make_item(player::ItemAction::quit, "Esc or Enter leaves", "Esc or Enter leaves", 1, 1), {}});
    builder.menus.push_back(std::move(menu));
    std::optional<std::vector<std::uint8_t>> file = builder.build();
    if (!file) return posix::Problem{art.string() + " does not fit in a presentation file"};
    return std::move(*file);
}

ArtViewer player_viewer(const std::filesystem::path& player) {
    return [player](const std::string& name) {
        const std::string program = player.string();
        const std::string option(app::view_art_option);
        char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(option.c_str()),
                              const_cast<char*>(name.c_str()), nullptr};
        ::execv(program.c_str(), argv);
        posix::write_all(STDERR_FILENO,
                         "textdeck-make: cannot run the player " + program + ": " + std::strerror(errno) + "\n");
        return 127;
    };
}

namespace {

// The private directory with the presentation in it, made while the signals that would end this
// tool are held: one that comes meanwhile ends it as it would have, with nothing left behind.
posix::Result<PrivateDirectory> directory_holding(const std::vector<std::uint8_t>& presentation,
                                                  const std::string& name) {
    const HeldEndingSignals held;
    posix::Result<PrivateDirectory> directory = PrivateDirectory::make("textdeck-show");
    if (!directory) return directory;
    const posix::Result<void> written = write_file_whole(directory.value().path() / name, presentation, 0600);
    const bool interrupted = held.pending();
    if (!written || interrupted) directory.value().remove();
    if (!written) return posix::Problem{written.problem()};
    if (interrupted) return posix::Problem{"interrupted before the player started"};
    return directory;
}

}  // namespace

posix::Result<PlayerEnd> show_art(const std::vector<std::uint8_t>& presentation, const std::string& name,
                                  bool in_window, std::ostream& err, const ArtViewer& viewer) {
    posix::Result<PrivateDirectory> directory = directory_holding(presentation, name);
    if (!directory) return posix::Problem{directory.problem()};

    const posix::Result<PlayerEnd> ended = run_in_child([&] {
        if (::chdir(directory.value().path().c_str()) != 0) {
            posix::write_all(STDERR_FILENO, "textdeck-make: cannot enter " + directory.value().path().string() + ": " +
                                                std::strerror(errno) + "\n");
            return exit_status::failed;
        }
        if (in_window) ::setenv("TEXTDECK_DISPLAY", "window", 1);
        return viewer(name);
    });
    move_exports(directory.value().path(), name, err);
    return ended;
}

}  // namespace tools
