/*
 * Writes an animation through giflib while keeping the two newest frames in memory. add moves a
 * picture from held to before once its delay is known, and from before to the file when a further
 * delay is fixed; finish lets GifDelays settle the last two and writes them. Giflib's bytes come
 * back through State::output, which counts them and remembers a failed write's errno for the
 * messages. The calls go open, then add in time order, then finish once.
 */
#include "recording/gif_writer.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "posix/transfer.h"
#include "recording/gif_delays.h"
#include "recording/image_change.h"

namespace recording {

namespace {

// The most a GIF delay holds; a longer one is split over frames that change nothing.
constexpr std::uint64_t longest_gif_delay = 0xFFFF;

// Packs a pixel as 0xRRGGBB and drops its alpha, so pixels that differ only in alpha share one
// colour.
std::uint32_t pixel_at(const raster::Image& image, int x, int y) {
    const std::uint8_t* pixel =
        image.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4;
    return std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2];
}

// The colours of a part of a picture, as a GIF colour table's indices.
struct IndexedPart {
    std::vector<std::uint32_t> colours;
    std::vector<GifByteType> indices;  // row by row
};

// Gives each new colour the next free index, in the order the pixels are met. The result is empty
// when a 257th colour turns up, since a GIF index is one byte. Runs of one colour reuse last_index
// and skip the search.
std::optional<IndexedPart> indexed(const raster::Image& image, const Rectangle& part) {
    IndexedPart indexed;
    indexed.indices.reserve(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height));
    std::uint32_t last_colour = 0;
    GifByteType last_index = 0;
    for (int y = part.y; y < part.y + part.height; ++y) {
        for (int x = part.x; x < part.x + part.width; ++x) {
            const std::uint32_t colour = pixel_at(image, x, y);
            // The check for an empty table matters when the first pixel is black: it equals the
            // initial last_colour but has no entry yet.
            if (indexed.colours.empty() || colour != last_colour) {
                const auto found = std::find(indexed.colours.begin(), indexed.colours.end(), colour);
                if (found == indexed.colours.end()) {
                    if (indexed.colours.size() == 256) return std::nullopt;
                    indexed.colours.push_back(colour);
                }
                last_colour = colour;
                // Searched afresh because push_back may have invalidated found.
                last_index = static_cast<GifByteType>(
                    std::find(indexed.colours.begin(), indexed.colours.end(), colour) - indexed.colours.begin());
            }
            indexed.indices.push_back(last_index);
        }
    }
    return indexed;
}

std::string gif_problem(const char* doing, int error) {
    const char* text = GifErrorString(error);
    return std::string("cannot ") + doing + " the GIF: " + (text != nullptr ? text : "giflib failed");
}

}  // namespace

// Giflib keeps a pointer to this object as its UserData, so it lives on the heap at one address
// while the GifWriter that owns it may move.
struct GifWriter::State {
    std::filesystem::path path;
    AnimationSettings settings;
    int descriptor = -1;
    GifFileType* gif = nullptr;
    std::uint64_t bytes = 0;
    int write_error = 0;  // errno of a failed write
    GifDelays delays;
    bool started = false;
    std::uint64_t first_us = 0;
    raster::Image written;              // what the frames written so far show
    std::optional<raster::Image> held;  // the frame whose delay is not known yet
    // The frame before it, its delay known, held back in case the ending takes from it.
    std::optional<raster::Image> before;
    std::uint64_t before_delay = 0;

    // The GIF is closed before the descriptor because EGifCloseFile still writes its trailer
    // through output. After a finish that ran to its end both are already cleared and nothing
    // happens here.
    ~State() {
        if (gif != nullptr) {
            int ignored = 0;
            EGifCloseFile(gif, &ignored);
        }
        if (descriptor >= 0) ::close(descriptor);
    }

    // Giflib calls this for its output and takes a count other than the one it asked for as a
    // failure. Bytes of a partial write are counted too, since they did reach the file.
    static int output(GifFileType* file, const GifByteType* bytes, int count) {
        auto* state = static_cast<State*>(file->UserData);
        const posix::Transfer transfer =
            posix::write_all(state->descriptor, std::span(bytes, static_cast<std::size_t>(count)));
        state->bytes += transfer.bytes;
        if (transfer.bytes != static_cast<std::size_t>(count)) {
            // A short write without an errno is reported as a full disk, so write_error is nonzero
            // after every failed write and failed can rely on it.
            state->write_error = transfer.error != 0 ? transfer.error : ENOSPC;
            return 0;
        }
        return count;
    }

    // The errno goes first because it names the cause, where giflib knows only that its write
    // failed. Without one, gif must still be open for its error to be read.
    posix::Result<void> failed(const char* doing) const {
        if (write_error != 0)
            return posix::Problem{"cannot write " + path.string() + ": " + std::strerror(write_error)};
        return posix::Problem{gif_problem(doing, gif->Error)};
    }

    posix::Result<void> start() {
        // No global colour table is given, so each frame has to bring its own.
        if (EGifPutScreenDesc(gif, settings.width, settings.height, 8, 0, nullptr) == GIF_ERROR) return failed("start");
        if (settings.loop) {
            // The application extension that browsers read as "play again and again".
            static const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
            // The 1 marks the loop block, and the two zero bytes are its count, where 0 means
            // without end.
            static const GifByteType forever[] = {1, 0, 0};
            if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
                EGifPutExtensionBlock(gif, sizeof netscape, netscape) == GIF_ERROR ||
                EGifPutExtensionBlock(gif, sizeof forever, forever) == GIF_ERROR ||
                EGifPutExtensionTrailer(gif) == GIF_ERROR) {
                return failed("start");
            }
        }
        if (!settings.title.empty() && EGifPutComment(gif, settings.title.c_str()) == GIF_ERROR) return failed("start");
        return {};
    }

    // Relies on written being the picture the file shows so far; an empty one means that this is
    // the first frame, which is stored whole. Callers update written only after this succeeds.
    posix::Result<void> put_frame(const raster::Image& image, std::uint64_t delay) {
        Rectangle part =
            written.rgba.empty() ? Rectangle{0, 0, image.width, image.height} : changed_rectangle(written, image);
        // A frame that changes nothing still holds its time.
        if (part.width == 0) part = {0, 0, 1, 1};
        const std::optional<IndexedPart> colours = indexed(image, part);
        if (!colours) return posix::Problem{"cannot write " + path.string() + ": a frame has more than 256 colours"};
        // GIF colour tables have a power of two of entries, at least 2: five colours take a table
        // of 8, whose three spare entries stay black and unused.
        int table_size = 2;
        while (table_size < static_cast<int>(colours->colours.size())) table_size *= 2;
        std::vector<GifColorType> table(static_cast<std::size_t>(table_size));
        for (std::size_t n = 0; n < colours->colours.size(); ++n) {
            const std::uint32_t colour = colours->colours[n];
            table[n] = {static_cast<GifByteType>(colour >> 16), static_cast<GifByteType>(colour >> 8),
                        static_cast<GifByteType>(colour)};
        }
        ColorMapObject* map = GifMakeMapObject(table_size, table.data());
        if (map == nullptr) return posix::Problem{"cannot write " + path.string() + ": out of memory"};
        GraphicsControlBlock control{};
        // The old picture must stay in place, since only the changed rectangle is drawn over it.
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = static_cast<int>(std::min(delay, longest_gif_delay));
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        // The control extension applies to the image that follows it, so it has to be written
        // first.
        bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_ERROR &&
                  EGifPutImageDesc(gif, part.x, part.y, part.width, part.height, false, map) != GIF_ERROR;
        // Giflib copies the map into its own structures, so ours is freed here whether or not the
        // calls succeeded.
        GifFreeMapObject(map);
        for (int row = 0; ok && row < part.height; ++row) {
            ok = EGifPutLine(gif,
                             const_cast<GifByteType*>(colours->indices.data()) +
                                 static_cast<std::size_t>(row) * static_cast<std::size_t>(part.width),
                             part.width) != GIF_ERROR;
        }
        if (!ok) return failed("write");
        // A delay of 70,000 becomes frames of 65,535 and 4,465. As written has not changed yet,
        // the second one draws the same rectangle with the same pixels.
        if (delay > longest_gif_delay) return put_frame(image, delay - longest_gif_delay);
        return {};
    }
};

GifWriter::GifWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}
// The moves and the destructor are defaulted here rather than in the header because unique_ptr
// needs the complete State to delete it.
GifWriter::GifWriter(GifWriter&&) noexcept = default;
GifWriter& GifWriter::operator=(GifWriter&&) noexcept = default;
GifWriter::~GifWriter() = default;

posix::Result<GifWriter> GifWriter::open(const std::filesystem::path& path, const AnimationSettings& settings) {
    auto state = std::make_unique<State>();
    state->path = path;
    state->settings = settings;
    state->descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (state->descriptor < 0) return posix::Problem{"cannot write " + path.string() + ": " + std::strerror(errno)};
    int error = 0;
    state->gif = EGifOpen(state.get(), &State::output, &error);
    if (state->gif == nullptr) return posix::Problem{gif_problem("start", error)};
    // Selects GIF89a, the version that has extensions. It must precede start, whose screen
    // descriptor call writes the version into the file.
    EGifSetGifVersion(state->gif, true);
    if (const posix::Result<void> started = state->start(); !started) return posix::Problem{started.problem()};
    return GifWriter(std::move(state));
}

posix::Result<void> GifWriter::add(const raster::Image& image, std::uint64_t at_us) {
    State& s = *state_;
    if (!s.started) {
        s.started = true;
        s.first_us = at_us;
    } else if (image.rgba == s.held->rgba) {
        return {};
    }
    // No delay means either the very first frame or one that takes the held frame's place; in both
    // cases held is simply overwritten below and before stays as it is.
    const std::optional<std::uint64_t> delay = s.delays.next(at_us - s.first_us);
    if (delay) {
        // Only now is the older frame final, because the ending can shorten or drop no frame but
        // the one just before the last.
        if (s.before) {
            if (const posix::Result<void> put = s.put_frame(*s.before, s.before_delay); !put) return put;
            s.written = std::move(*s.before);
        }
        s.before = std::move(s.held);
        s.before_delay = *delay;
    }
    s.held = image;
    return {};
}

posix::Result<void> GifWriter::finish(std::uint64_t end_us) {
    State& s = *state_;
    if (s.held) {
        const GifDelays::Ending ending = s.delays.ending(
            s.before ? std::optional<std::uint64_t>(s.before_delay) : std::nullopt, end_us - s.first_us);
        // When the last frame takes the place of before, that picture is skipped, and the last one
        // is compared with written, the frame ahead of both.
        if (ending.before) {
            if (const posix::Result<void> put = s.put_frame(*s.before, *ending.before); !put) return put;
            s.written = std::move(*s.before);
        }
        s.before.reset();
        if (const posix::Result<void> put = s.put_frame(*s.held, ending.last); !put) return put;
        s.held.reset();
    }
    int error = 0;
    const int closed = EGifCloseFile(s.gif, &error);
    // Cleared at once so that the destructor does not close the GIF a second time.
    s.gif = nullptr;
    if (closed == GIF_ERROR) {
        if (s.write_error != 0)
            return posix::Problem{"cannot write " + s.path.string() + ": " + std::strerror(s.write_error)};
        return posix::Problem{gif_problem("finish", error)};
    }
    const int descriptor = s.descriptor;
    // Given up before the close for the same reason. The close's result counts, since some file
    // systems report a failed write only then.
    s.descriptor = -1;
    if (::close(descriptor) != 0)
        return posix::Problem{"cannot write " + s.path.string() + ": " + std::strerror(errno)};
    return {};
}

// Runs behind what was added: the frames in before and held are not in it until they are written.
std::uint64_t GifWriter::bytes_so_far() const { return state_->bytes; }

}  // namespace recording
