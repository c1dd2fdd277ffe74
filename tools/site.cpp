#include "tools/site.h"

#include <sched.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "console/ascii.h"
#include "console/keyboard.h"
#include "raster/image_scale.h"
#include "raster/png_image.h"
#include "tools/file_kind.h"
#include "tools/headless_play.h"
#include "tools/input_limits.h"
#include "tools/inspect_findings.h"
#include "tools/name_tail.h"
#include "tools/site_pages.h"
#include "tools/snapshot.h"
#include "tools/web_page.h"
#include "tools/whole_file.h"

namespace tools {

namespace {

// A snapshot plays its presentation in the presentation's directory, and the current directory
// is the whole process's: each thread that pictures is given one of its own (Linux's unshare of
// CLONE_FS). Where that cannot be had, the threads take turns.
bool has_own_current_directory() {
#ifdef __linux__
    return ::unshare(CLONE_FS) == 0;
#else
    return false;
#endif
}

posix::Result<void> check_playable(const std::filesystem::path& input, std::span<const std::uint8_t> bytes) {
    const std::vector<std::string> problems = unplayable_problems(bytes);
    if (problems.empty()) return {};
    if (const std::optional<KnownFile> known = known_file(input.filename().string(), bytes)) {
        return posix::Problem{"cannot put " + input.string() + " on the site: " + wrong_file_advice(*known)};
    }
    const std::string more = problems.size() == 1 ? "" : " (and " + std::to_string(problems.size() - 1) + " more)";
    return posix::Problem{"cannot put " + input.string() + " on the site: " + problems.front() + more};
}

// Whether the presentation starts with an intro screen in the viewer, which Enter leaves for the
// first menu.
posix::Result<bool> starts_in_viewer(const std::filesystem::path& input) {
    headless::HeadlessFrontEnd front_end(headless::HeadlessFrontEnd::last_frame_only);
    bool in_viewer = false;
    const posix::Result<HeadlessPlayEnd> played =
        play_headless(input, front_end, [&](console::Machine&, player::Player& player) -> posix::Result<void> {
            in_viewer = player.viewed_screen != player::ScreenRange{};
            return {};
        });
    if (!played) return posix::Problem{played.problem()};
    return in_viewer && !played.value().presentation_ended;
}

// The first menu as a thumbnail: what the presentation shows waiting for a key once its intro
// screen, where it has one, has been left.
posix::Result<raster::Image> thumbnail_of(const std::filesystem::path& input, const std::filesystem::path& font) {
    SnapshotRequest request;
    request.presentation = input;
    request.font = font;
    const posix::Result<bool> intro = starts_in_viewer(input);
    if (!intro) return posix::Problem{"cannot picture " + input.string() + ": " + intro.problem()};
    if (intro.value()) request.keys.push_back(*console::key_named("Enter"));
    const posix::Result<raster::Image> image = snapshot_image(request);
    if (!image) return posix::Problem{"cannot picture " + input.string() + ": " + image.problem()};
    // Reduced by the whole factor that makes it thumbnail_width wide (3 for the VGA's 720), the
    // rows of a part block at the bottom left out: every pixel then mixes the same few colours
    // in the same few ways, few enough for an indexed PNG, a third the size of one in full colour.
    const raster::Image& shown = image.value();
    const int factor = std::max(1, shown.width / thumbnail_width);
    const int width = shown.width / factor;
    const int height = std::max(1, shown.height / factor);
    return raster::box_reduced(raster::cropped(shown, width * factor, std::min(shown.height, height * factor)), width,
                               height);
}

posix::Result<void> write_text(const std::filesystem::path& path, std::string_view text,
                               std::span<const std::filesystem::path> inputs) {
    return write_file_whole(path, std::vector<std::uint8_t>(text.begin(), text.end()), 0644, inputs);
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ignored;
    return std::filesystem::equivalent(a, b, ignored);
}

// Everything of one presentation, or nothing when it cannot be read or pictured.
posix::Result<GalleryEntry> add_presentation(const std::filesystem::path& input, const SiteRequest& request,
                                             const SitePlayer& player) {
    const std::string name = input.filename().string();
    if (const posix::Result<void> named = check_page_name(name); !named) {
        return posix::Problem{input.string() + ": " + named.problem()};
    }
    if (const posix::Result<void> named = check_tail_name(presentation_name(name).name); !named) {
        return posix::Problem{input.string() + ": " + named.problem()};
    }
    const posix::Result<std::vector<std::uint8_t>> bytes = read_file_whole(input, presentation_limit);
    if (!bytes) return posix::Problem{bytes.problem()};
    if (const posix::Result<void> playable = check_playable(input, bytes.value()); !playable) {
        return posix::Problem{playable.problem()};
    }
    const posix::Result<raster::Image> thumbnail = thumbnail_of(input, request.font);
    if (!thumbnail) return posix::Problem{thumbnail.problem()};
    const posix::Result<std::vector<std::uint8_t>> png = raster::encode_png(thumbnail.value());
    if (!png) return posix::Problem{"cannot picture " + input.string() + ": " + png.problem()};

    const GalleryEntry entry{.title = name,
                             .file_name = name,
                             .played_name = presentation_name(name).name,
                             .file_bytes = bytes.value().size(),
                             .thumbnail_width = thumbnail.value().width,
                             .thumbnail_height = thumbnail.value().height};
    const std::filesystem::path decks = request.directory / decks_folder;
    const std::filesystem::path inputs[] = {input};
    // A site written again from its own copies keeps them as they are.
    if (!same_file(input, decks / name)) {
        if (posix::Result<void> written = write_file_whole(decks / name, bytes.value(), 0644, inputs); !written)
            return posix::Problem{written.problem()};
    }
    for (const auto& [file, text] : {std::pair{script_name(name), player.script(name, bytes.value())},
                                     std::pair{page_name(name), presentation_page(entry, request.title)}}) {
        if (posix::Result<void> written = write_text(decks / file, text, inputs); !written)
            return posix::Problem{written.problem()};
    }
    if (posix::Result<void> written = write_file_whole(decks / thumbnail_name(name), png.value(), 0644, inputs);
        !written) {
        return posix::Problem{written.problem()};
    }
    return entry;
}

}  // namespace

posix::Result<void> check_distinct_names(std::span<const std::filesystem::path> presentations) {
    std::map<std::string, std::size_t> writers;
    for (std::size_t index = 0; index < presentations.size(); ++index) {
        const std::string name = presentations[index].filename().string();
        for (const std::string& written : {name, script_name(name), thumbnail_name(name), page_name(name)}) {
            const auto [found, added] = writers.emplace(console::ascii_lower(written), index);
            if (added || found->second == index) continue;
            return posix::Problem{presentations[found->second].string() + " and " + presentations[index].string() +
                                  " would both be written as " + std::string(decks_folder) + "/" + written +
                                  ": each presentation on a site needs a name of its own, whatever its letter case"};
        }
    }
    return {};
}

posix::Result<std::vector<SnapshotFailure>> write_site(const SiteRequest& request, const SitePlayer& player,
                                                       const std::function<void(std::size_t done)>& progress) {
    if (posix::Result<void> distinct = check_distinct_names(request.presentations); !distinct)
        return posix::Problem{distinct.problem()};
    const std::filesystem::path& directory = request.directory;
    std::error_code error;
    if (std::filesystem::exists(directory, error) && !std::filesystem::is_directory(directory, error)) {
        return posix::Problem{"cannot write a site into " + directory.string() + ": it is not a directory"};
    }
    // The player first: without it nothing else is of use, and nothing else is made.
    if (posix::Result<void> written = player.write_player(directory); !written)
        return posix::Problem{written.problem()};
    const std::filesystem::path decks = directory / decks_folder;
    std::filesystem::create_directories(decks, error);
    if (error) return posix::Problem{"cannot make the directory " + decks.string() + ": " + error.message()};

    std::vector<SnapshotJob> jobs;
    for (const std::filesystem::path& input : request.presentations) jobs.push_back({input, decks / input.filename()});
    std::vector<std::optional<GalleryEntry>> entries(jobs.size());
    std::mutex turns;
    std::vector<SnapshotFailure> failures = run_snapshots(
        jobs, request.threads,
        [&](const SnapshotJob& job) -> posix::Result<void> {
            std::unique_lock<std::mutex> turn(turns, std::defer_lock);
            if (!has_own_current_directory()) turn.lock();
            posix::Result<GalleryEntry> entry = add_presentation(job.input, request, player);
            if (!entry) return posix::Problem{entry.problem()};
            entries[static_cast<std::size_t>(&job - jobs.data())] = std::move(entry).value();
            return {};
        },
        progress);

    std::vector<GalleryEntry> listed;
    for (std::optional<GalleryEntry>& entry : entries) {
        if (entry) listed.push_back(std::move(*entry));
    }
    if (posix::Result<void> written =
            write_text(directory / index_page_name, index_page(request.title, listed), request.presentations);
        !written) {
        return posix::Problem{written.problem()};
    }
    return failures;
}

}  // namespace tools
