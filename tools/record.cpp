/*
 * Plays a presentation on a front end without a screen and writes what its display shows, as it
 * comes, to a temporary file that takes the output's name only once all has succeeded. Each frame
 * of the play goes through on_frame to a DisplayTimeline, which passes displays and their moments
 * to seen; there they become pictures for an ImageWriter or go to a CastWriter. The lambdas of
 * record_presentation share the writer, the count of pictures and the summary, so the writer is
 * opened before the play starts. An early return on a problem leaves the temporary file to its
 * destructor, which deletes it.
 */
#include "tools/record.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <span>
#include <type_traits>
#include <variant>

#include "console/ascii.h"
#include "console/blink_timing.h"
#include "headless/headless_front_end.h"
#include "raster/image_scale.h"
#include "raster/picture_clock.h"
#include "raster/raster.h"
#include "recording/animation_settings.h"
#include "recording/cast_writer.h"
#include "recording/display_timeline.h"
#include "tools/file_check.h"
#include "tools/headless_play.h"
#include "tools/output_path.h"
#include "tools/snapshot.h"
#if defined(TEXTDECK_HAS_GIF)
#include "recording/gif_writer.h"
#endif
#if defined(TEXTDECK_HAS_WEBP)
#include "recording/webp_writer.h"
#endif
#if defined(TEXTDECK_HAS_VIDEO)
#include "recording/video_writer.h"
#endif

namespace tools {

namespace {

// Any of the writers of pictures, driven alike. `hold`, where the writer has it, writes the
// picture on view up to a moment, the work a long still screen costs.
struct ImageWriter {
    std::function<posix::Result<void>(const raster::Image&, std::uint64_t)> add;
    std::function<posix::Result<void>(std::uint64_t)> finish;
    std::function<std::uint64_t()> bytes_so_far;
    // Empty for a writer without hold_until, so test it before calling; the same goes for
    // frames_so_far.
    std::function<posix::Result<void>(std::uint64_t)> hold = {};
    // Where the output's frames are not the pictures given (a video's come at its frame rate).
    std::function<std::uint64_t()> frames_so_far = {};
};

// Wraps a writer of any type in functions, so that the code that records needs no template and no
// knowledge of which libraries were built in.
template <typename Writer>
[[maybe_unused]] ImageWriter image_writer_of(Writer writer) {
    // std::function needs callables that can be copied, which a writer may not be. The lambdas
    // therefore share one writer, and it lives as long as the last of them.
    auto held = std::make_shared<Writer>(std::move(writer));
    ImageWriter images{[held](const raster::Image& image, std::uint64_t at_us) { return held->add(image, at_us); },
                       [held](std::uint64_t end_us) { return held->finish(end_us); },
                       [held] { return held->bytes_so_far(); }};
    // Decided when compiling, by whether the type has hold_until. A writer that has it must have
    // frames_so_far too, or this does not compile.
    if constexpr (requires { held->hold_until(std::uint64_t{}); }) {
        images.hold = [held](std::uint64_t until_us) { return held->hold_until(until_us); };
        images.frames_so_far = [held] { return held->frames_so_far(); };
    }
    return images;
}

// A still screen of a video is held in steps of this much of the recording, each told to the
// progress line and each a moment to see an interruption.
constexpr std::uint64_t hold_step_us = 1'000'000;

posix::Problem interrupted_problem() { return posix::Problem{"the recording was interrupted"}; }

// Turns the result of a writer's own open into the common type, passing a problem on with its text
// unchanged.
template <typename Writer>
[[maybe_unused]] posix::Result<ImageWriter> opened(posix::Result<Writer> writer) {
    if (!writer) return posix::Problem{writer.problem()};
    return image_writer_of(std::move(writer).value());
}

// Opens the writer of an image format on path, the temporary file. The size set here must be the
// size of the pictures that shaped makes from the same cell_pixels, scale and aspect, so a change
// to one needs the other.
posix::Result<ImageWriter> open_image_writer(const RecordRequest& request,
                                             [[maybe_unused]] const std::filesystem::path& path) {
    recording::AnimationSettings settings;
    settings.width = console::screen_columns * request.cell_pixels * request.scale;
    settings.height = raster::image_height * request.scale;
    // Worked out from the height already scaled, so the order of these two lines matters.
    if (request.aspect) settings.height = raster::four_by_three_height(settings.height);
    settings.title = request.title;
    settings.loop = request.loop;
    settings.frames_per_second = request.frames_per_second;
    switch (request.format) {
#if defined(TEXTDECK_HAS_GIF)
    case RecordFormat::gif:
        return opened(recording::GifWriter::open(path, settings));
#endif
#if defined(TEXTDECK_HAS_WEBP)
    case RecordFormat::webp:
        return opened(recording::WebpWriter::open(path, settings));
#endif
#if defined(TEXTDECK_HAS_VIDEO)
    case RecordFormat::mp4:
        return opened(recording::VideoWriter::open(path, recording::VideoFormat::mp4, settings));
    case RecordFormat::webm:
        return opened(recording::VideoWriter::open(path, recording::VideoFormat::webm, settings));
#endif
    // A format whose library was not built in has no case above and ends here, with the reason
    // from missing_writer. The other text serves a format that missing_writer has no complaint
    // about, such as cast, which is no image format.
    default:
        return posix::Problem{missing_writer(request.format).value_or("no writer for this format")};
    }
}

// The temporary file that becomes the output: beside it, with its extension, so that a writer
// that looks at the name sees the format. It goes unless kept.
class TemporaryOutput {
public:
    // For "talks/demo.gif" the pattern is "talks/.demo.XXXXXX.gif", and the suffix length of 4
    // tells mkstemps to leave ".gif" alone. Being in the target's own directory keeps the later
    // rename within one file system, where it replaces the target in one step.
    static posix::Result<TemporaryOutput> make(const std::filesystem::path& target) {
        const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
        const std::string extension = target.extension().string();
        std::string name = (directory / ("." + target.stem().string() + ".XXXXXX" + extension)).string();
        const int descriptor = ::mkstemps(name.data(), static_cast<int>(extension.size()));
        if (descriptor < 0) return cannot("write", target, errno);
        ::close(descriptor);
        // Only the name is kept: the descriptor is closed because the writers open the file by its
        // path.
        return TemporaryOutput(name);
    }
    // The path moved from is cleared, or its destructor would delete the file that the new value
    // now owns.
    TemporaryOutput(TemporaryOutput&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    TemporaryOutput& operator=(TemporaryOutput&&) = delete;
    ~TemporaryOutput() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    const std::filesystem::path& path() const { return path_; }

    // Renamed into place as a file of mode 0644 less the umask.
    posix::Result<void> keep_as(const std::filesystem::path& target, const std::filesystem::path& named) {
        // The umask can be read only by setting it, so the old one is put back at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // mkstemps creates the file with mode 0600, hence the chmod. With a umask of 027 the
        // output gets 0640. The mode is set before the rename, so the output never appears under
        // its own name with the narrow one.
        if (::chmod(path_.c_str(), 0644 & ~mask) != 0 || ::rename(path_.c_str(), target.c_str()) != 0) {
            return cannot("write", named, errno);
        }
        // The file has left this path, and an empty path tells the destructor that nothing is left
        // to delete. After a failure above the path stays, and the file goes with this value.
        path_.clear();
        return {};
    }

private:
    explicit TemporaryOutput(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

// The VGA's pictures of displays, the last two kept: a screen held still while it blinks shows
// two pictures by turns, drawn once each.
class PictureCache {
public:
    // Keeps references only, so the font and the request must outlive the cache.
    PictureCache(const raster::Font& font, const RecordRequest& request) : font_(font), request_(request) {}

    // The returned reference holds until the next call, which may erase or move the entries. A
    // caller that needs the pixels for longer must copy them, as seen does with last_rgba.
    const raster::Image& picture(const console::Display& display, std::uint64_t frame) {
        // Of the frame number only these two states count for a match. Frames far apart with the
        // same display and the same phase share one picture.
        const Phase phase{console::blink_visible_in_frame(frame), console::cursor_shown_in_frame(frame)};
        for (const Entry& entry : entries_) {
            if (entry.phase == phase && entry.display == display) return entry.image;
        }
        // Drops the entry drawn first, not the one used longest ago. For two pictures by turns
        // this makes no difference, as both stay.
        if (entries_.size() == 2) entries_.erase(entries_.begin());
        entries_.push_back(
            {display, phase,
             shaped(raster::render(display, font_, frame), request_.cell_pixels, request_.scale, request_.aspect)});
        return entries_.back().image;
    }

private:
    struct Phase {
        bool blink_visible;
        bool cursor_shown;
        bool operator==(const Phase&) const = default;
    };
    struct Entry {
        console::Display display;
        Phase phase;
        raster::Image image;
    };
    const raster::Font& font_;
    const RecordRequest& request_;
    std::vector<Entry> entries_;
};

}  // namespace

// The extension alone decides, and a name without one gives none.
std::optional<RecordFormat> record_format_of(const std::filesystem::path& output) {
    const std::string extension = console::ascii_lower(output.extension().string());
    if (extension == ".gif") return RecordFormat::gif;
    if (extension == ".cast") return RecordFormat::cast;
    if (extension == ".webp") return RecordFormat::webp;
    if (extension == ".mp4") return RecordFormat::mp4;
    if (extension == ".webm") return RecordFormat::webm;
    return std::nullopt;
}

// The conditions here must match those around the cases of open_image_writer, or a format would
// pass this test and then find no writer.
std::optional<std::string> missing_writer(RecordFormat format) {
    switch (format) {
    case RecordFormat::cast:
        return std::nullopt;
    case RecordFormat::gif:
#if defined(TEXTDECK_HAS_GIF)
        return std::nullopt;
#else
        return "this textdeck-make was built without GIF recordings, which need giflib (Debian: libgif-dev)";
#endif
    case RecordFormat::webp:
#if defined(TEXTDECK_HAS_WEBP)
        return std::nullopt;
#else
        return "this textdeck-make was built without WebP recordings, which need libwebp (Debian: libwebp-dev)";
#endif
    case RecordFormat::mp4:
    case RecordFormat::webm:
#if defined(TEXTDECK_HAS_VIDEO)
        return std::nullopt;
#else
        return "this textdeck-make was built without video recordings, which need FFmpeg's libraries (Debian: "
               "libavcodec-dev libavformat-dev libswscale-dev)";
#endif
    }
    return std::nullopt;
}

// Checks and opens everything before the play, so that a bad request costs no playing time. Then
// it plays to the end, lets the timeline and the writer finish at the closing moment, and renames
// the file last.
posix::Result<RecordSummary> record_presentation(const RecordRequest& request,
                                                 const std::function<void(const RecordProgress&)>& progress,
                                                 const std::function<bool()>& interrupted) {
    if (const std::optional<std::string> missing = missing_writer(request.format)) return posix::Problem{*missing};
    if (const posix::Result<void> playable = check_playable(request.presentation); !playable) {
        return posix::Problem{playable.problem()};
    }
    const bool pictures_of_vga = request.format != RecordFormat::cast;
    // Stays empty for a cast, which draws no pictures: seen does not reach the cache then.
    raster::Font font;
    if (pictures_of_vga) {
        posix::Result<raster::Font> read = raster::read_font_file(request.font);
        if (!read) return posix::Problem{read.problem()};
        font = std::move(read).value();
    }
    const std::filesystem::path inputs[] = {request.presentation, request.font};
    // The font counts as an input only where it is read, so the span covers both paths for
    // pictures and just the presentation for a cast.
    const posix::Result<std::filesystem::path> target =
        output_file(request.output, std::span(inputs, pictures_of_vga ? 2 : 1));
    if (!target) return posix::Problem{target.problem()};
    posix::Result<TemporaryOutput> temporary = TemporaryOutput::make(target.value());
    if (!temporary) return posix::Problem{temporary.problem()};

    RecordSummary summary;
    // The monostate stands only until one of the branches below has put an open writer in its
    // place. Declared after temporary, the writer is destroyed before the file is deleted.
    std::variant<std::monostate, ImageWriter, recording::CastWriter> writer;
    if (pictures_of_vga) {
        posix::Result<ImageWriter> opened = open_image_writer(request, temporary.value().path());
        if (!opened) return posix::Problem{opened.problem()};
        writer = std::move(opened).value();
    } else {
        posix::Result<recording::CastWriter> opened =
            recording::CastWriter::open(temporary.value().path(), request.title);
        if (!opened) return posix::Problem{opened.problem()};
        writer.emplace<recording::CastWriter>(std::move(opened).value());
    }
    // std::get throws while the variant still holds the monostate, so this may be called only
    // after the branches above.
    const auto bytes_so_far = [&] {
        if (auto* images = std::get_if<ImageWriter>(&writer)) return images->bytes_so_far();
        return std::get<recording::CastWriter>(writer).bytes_so_far();
    };

    std::uint64_t pictures_seen = 0;
    // A writer that makes frames at its own rate counts them itself. For the others, each picture
    // that seen accepts is one frame.
    const auto frames_of_output = [&] {
        if (auto* images = std::get_if<ImageWriter>(&writer); images != nullptr && images->frames_so_far) {
            return images->frames_so_far();
        }
        return pictures_seen;
    };
    // Brings the summary up to date before telling it, so the caller's totals match what has been
    // written. recorded_us must be set before the call.
    const auto told = [&] {
        summary.recorded.pictures = frames_of_output();
        summary.recorded.bytes = bytes_so_far();
        if (progress) progress(summary.recorded);
    };
    const auto is_interrupted = [&] { return interrupted && interrupted(); };
    // The picture on view, up to a moment, in steps.
    const auto held_until = [&](std::uint64_t until_us) -> posix::Result<void> {
        auto* images = std::get_if<ImageWriter>(&writer);
        if (images == nullptr || !images->hold || pictures_seen == 0) return {};
        for (std::uint64_t at_us = summary.recorded.recorded_us + hold_step_us; at_us < until_us;
             at_us += hold_step_us) {
            if (is_interrupted()) return interrupted_problem();
            if (posix::Result<void> held = images->hold(at_us); !held) return held;
            summary.recorded.recorded_us = at_us;
            told();
        }
        return {};
    };

    PictureCache pictures(font, request);
    std::vector<std::uint8_t> last_rgba;
    // Takes one display from the timeline. A display that changes nothing in the output returns
    // early and is not counted, which simply leaves what is on view there for longer.
    const auto seen = [&](const console::Display& display, std::uint64_t at_us) -> posix::Result<void> {
        // A screen held still may still be many pictures (a blink for hours).
        if (is_interrupted()) return interrupted_problem();
        if (auto* images = std::get_if<ImageWriter>(&writer)) {
            const raster::Image& image = pictures.picture(display, raster::frame_at(at_us));
            // Pixels are compared, not displays, since two different displays can look the same.
            // recorded_us is left as it was, so the next held_until still covers the whole stretch
            // since the last picture written.
            if (pictures_seen > 0 && image.rgba == last_rgba) return {};
            // The old picture is held up to this moment before the new one is added, because the
            // writer takes moments in order.
            if (posix::Result<void> held = held_until(at_us); !held) return held;
            if (posix::Result<void> added = images->add(image, at_us); !added) return added;
            last_rgba = image.rgba;
        } else {
            // A cast writer does not say whether a display changed anything, so its byte count
            // tells: no growth means no new picture.
            const std::uint64_t before = bytes_so_far();
            if (posix::Result<void> added = std::get<recording::CastWriter>(writer).add(display, at_us); !added)
                return added;
            if (bytes_so_far() == before) return {};
        }
        ++pictures_seen;
        summary.recorded.recorded_us = at_us;
        told();
        return {};
    };
    // The two outputs change by themselves at different moments, so each has its own function for
    // finding the next change of a display that stays the same.
    recording::DisplayTimeline timeline(pictures_of_vga ? recording::NextChange(raster::next_picture_change_us)
                                                        : recording::NextChange(recording::next_terminal_change_us),
                                        seen);

    // on_frame needs the front end, but the front end is built from the Recording that holds
    // on_frame. The pointer breaks the circle, and it must be set before the play starts.
    const headless::HeadlessFrontEnd* watched = nullptr;
    std::optional<posix::Problem> problem;
    headless::HeadlessFrontEnd::Recording kept = headless::HeadlessFrontEnd::last_frame_only;
    kept.on_frame = [&](const headless::HeadlessFrontEnd::Frame& frame) {
        summary.most_frames_held = std::max(summary.most_frames_held, watched->frames().size());
        // After a failed write the remaining frames are ignored, and the problem is returned once
        // the play is over.
        if (problem) return;
        if (posix::Result<void> presented = timeline.present(frame.display, frame.time_us); !presented) {
            problem = posix::Problem{presented.problem()};
        }
        // An interruption, seen here or by a picture of the timeline, stops the play at once.
        if (is_interrupted()) {
            problem = interrupted_problem();
            throw headless::ScriptEnded{};
        }
    };
    kept.key_wanted_end_us = request.tail_us;
    if (request.length_us) kept.end_us = *request.length_us;
    headless::HeadlessFrontEnd front_end(kept);
    watched = &front_end;
    // The whole script is queued beforehand, each key with its moment on the virtual clock, so
    // nothing has to press keys during the play.
    for (const TimedKey& key : request.keys) front_end.type(key.key, key.at_us);

    const posix::Result<HeadlessPlayEnd> played = play_headless(request.presentation, front_end);
    if (!played) return posix::Problem{played.problem()};
    // Tested before the timeline finishes, since finishing would go on writing to an output that
    // has already failed or been interrupted.
    if (problem) return *problem;
    summary.most_frames_held = std::max(summary.most_frames_held, front_end.frames().size());
    // The last display has no later frame to mark its end, so the clock's final moment closes it.
    const std::uint64_t end_us = front_end.now_us();
    if (posix::Result<void> finished = timeline.finish(end_us); !finished) return posix::Problem{finished.problem()};
    // Can be judged only now, as finish may still have passed the first picture to seen.
    if (pictures_seen == 0) {
        if (played.value().presentation_ended) {
            return posix::Problem{"nothing to record: the presentation ended before it showed anything for any time"};
        }
        return posix::Problem{
            "nothing to record: the recording ended (its tail or length was used up) before the "
            "presentation showed anything for any time"};
    }
    // The last picture may stand for a long time too, and this keeps progress and interruption
    // alive through it.
    if (posix::Result<void> held = held_until(end_us); !held) return posix::Problem{held.problem()};
    // held_until may have returned without asking, so this asks once more before the output is
    // completed.
    if (is_interrupted()) return interrupted_problem();
    // Both kinds of writer have the same finish. The monostate needs a branch only for the code to
    // compile, because a writer has been opened by now.
    const posix::Result<void> written = std::visit(
        [&](auto& opened) -> posix::Result<void> {
            if constexpr (std::is_same_v<std::decay_t<decltype(opened)>, std::monostate>) {
                return {};
            } else {
                return opened.finish(end_us);
            }
        },
        writer);
    if (!written) return posix::Problem{written.problem()};
    // Finishing can add frames and bytes, so the totals are read again afterwards.
    summary.recorded.recorded_us = end_us;
    summary.recorded.pictures = frames_of_output();
    summary.recorded.bytes = bytes_so_far();
    // Comes after finish has succeeded, so a recording that fails earlier leaves an existing
    // output untouched. A problem here names request.output, the path the user gave.
    if (const posix::Result<void> kept_file = temporary.value().keep_as(target.value(), request.output); !kept_file) {
        return posix::Problem{kept_file.problem()};
    }
    return summary;
}

}  // namespace tools
