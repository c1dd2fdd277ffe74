#include "tools/textdeck_make.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "authoring/manifest.h"
#include "posix/result.h"
#include "raster/font_file.h"
#include "raster/png_image.h"
#include "textdeck_version.h"
#include "tools/art_inspect.h"
#include "tools/built_file_warnings.h"
#include "tools/command_line.h"
#include "tools/exit_status.h"
#include "tools/export_text.h"
#include "tools/file_check.h"
#include "tools/file_kind.h"
#include "tools/held_signals.h"
#include "tools/inspect.h"
#include "tools/inspect_findings.h"
#include "tools/joined_text.h"
#include "tools/name_tail.h"
#include "tools/new_deck.h"
#include "tools/play.h"
#include "tools/program_file.h"
#include "tools/record.h"
#include "tools/record_progress.h"
#include "tools/show.h"
#include "tools/site.h"
#include "tools/site_pages.h"
#include "tools/snapshot.h"
#include "tools/snapshot_files.h"
#include "tools/text_wrap.h"
#include "tools/unpack.h"
#include "tools/web_page.h"
#include "tools/web_player.h"
#include "tools/whole_file.h"

namespace tools {

namespace {

std::filesystem::path player_of(const CommandLine& line) {
    return line.has("--player") ? std::filesystem::path(line.value("--player")) : default_player_path();
}

posix::Result<void> write_copy(const std::filesystem::path& player, const std::string& output,
                               const std::string& name) {
    const posix::Result<std::vector<std::uint8_t>> program = read_player(player);
    if (!program) return posix::Problem{program.problem()};
    return write_program(output, with_name_tail(program.value(), name), std::span(&player, 1));
}

int bind(const Invocation& call) {
    // The player looks the name up in the directory it is started from: a directory in NAME
    // has no place in the tail.
    const std::string name = std::filesystem::path(call.line.operands[0]).filename().string();
    if (const posix::Result<void> named = check_tail_name(name); !named) return call.misuse(named.problem());
    return call.finish(write_copy(player_of(call.line), call.line.value("--output"), name));
}

int unbind(const Invocation& call) {
    return call.finish(write_copy(call.line.operands[0], call.line.value("--output"), ""));
}

// The first of many messages, and how many more there were.
void list_messages(std::ostream& err, const std::string& prefix, const std::vector<std::string>& messages,
                   std::size_t left_out, const char* what) {
    const std::size_t listed = std::min(messages.size(), authoring::most_listed_messages);
    for (std::size_t n = 0; n < listed; ++n) write_message_line(err, prefix + messages[n]);
    left_out += messages.size() - listed;
    if (left_out > 0) err << prefix << "and " << left_out << " more " << what << ", not listed\n";
}

int build(const Invocation& call) {
    const std::filesystem::path manifest = call.line.operands[0];
    const posix::Result<std::vector<std::uint8_t>> text = read_file_whole(manifest, authoring::manifest_limit);
    if (!text) return call.fail(text.problem());
    const authoring::ManifestBuild result =
        authoring::read_manifest_text(std::string(text.value().begin(), text.value().end()), manifest);
    list_messages(call.err, "warning: ", result.warnings, result.warnings_left_out, "warnings");
    list_messages(call.err, "", result.errors, result.errors_left_out, "mistakes");
    if (!result.presentation) {
        const std::size_t mistakes = result.errors.size() + result.errors_left_out;
        return call.fail(manifest.string() + " has " + std::to_string(mistakes) +
                         (mistakes == 1 ? " mistake" : " mistakes") + "; nothing was written");
    }
    const std::optional<std::vector<std::uint8_t>> file = result.presentation->build();
    if (!file) return call.fail(manifest.string() + " does not fit in a presentation file");
    list_messages(call.err, "warning: ", built_file_warnings(result, *file), 0, "warnings");
    if (const auto unbindable = unbindable_name_warning(call.line.value("--output")))
        write_message_line(call.err, "warning: " + *unbindable);
    std::vector<std::filesystem::path> inputs = result.screen_files;
    inputs.push_back(manifest);
    return call.finish(write_file_whole(call.line.value("--output"), *file, 0644, inputs));
}

// A file given as a presentation that plainly is something else (a manifest, art, an image) is
// named as what it is, with the command that takes it; a file the player can play never is.
posix::Result<void> check_presentation(const char* doing, const std::filesystem::path& file,
                                       std::span<const std::uint8_t> bytes) {
    if (unplayable_problems(bytes).empty()) return {};
    const std::optional<KnownFile> known = known_file(file.filename().string(), bytes);
    if (!known) return {};
    return posix::Problem{"cannot " + std::string(doing) + " " + file.string() + ": " + wrong_file_advice(*known)};
}

// The same for a command that reads the file itself: one that cannot be read is left to it.
posix::Result<void> check_presentation_file(const char* doing, const std::filesystem::path& file) {
    const posix::Result<std::vector<std::uint8_t>> bytes = read_file_whole(file, presentation_limit);
    return bytes ? check_presentation(doing, file, bytes.value()) : posix::Result<void>{};
}

int unpack(const Invocation& call) {
    if (const posix::Result<void> checked = check_presentation_file("unpack", call.line.operands[0]); !checked) {
        return call.fail(checked.problem());
    }
    const std::filesystem::path directory = call.line.value("--output");
    const posix::Result<std::size_t> screens = unpack_file(call.line.operands[0], directory);
    if (!screens) return call.fail(screens.problem());
    write_message_line(call.out, "wrote " + (directory / "presentation.toml").string() + " and " +
                                     std::to_string(screens.value()) + " screen files");
    return exit_status::success;
}

int inspect(const Invocation& call) {
    const posix::Result<std::vector<std::uint8_t>> file = read_file_whole(call.line.operands[0], presentation_limit);
    if (!file) return call.fail(file.problem());
    if (const auto art = art_to_inspect(call.line.operands[0], file.value())) {
        return inspect_art(*art, file.value(), call.out) == 0 ? exit_status::success : exit_status::warnings;
    }
    if (const posix::Result<void> checked = check_presentation("inspect", call.line.operands[0], file.value());
        !checked) {
        return call.fail(checked.problem());
    }
    return inspect_presentation(file.value(), call.out) == 0 ? exit_status::success : exit_status::warnings;
}

// A file the player cannot get past is refused before the player takes the screen.
// other_kind: the file is plainly no presentation at all, and the problem says what it is.
posix::Result<void> check_playable(const std::filesystem::path& file, bool& other_kind) {
    const posix::Result<std::vector<std::uint8_t>> bytes = read_file_whole(file, presentation_limit);
    if (!bytes) return posix::Problem{bytes.problem()};
    if (posix::Result<void> checked = check_presentation("play", file, bytes.value()); !checked) {
        other_kind = true;
        return checked;
    }
    const std::vector<std::string> problems = unplayable_problems(bytes.value());
    if (problems.empty()) return {};
    const std::string more = problems.size() == 1 ? "" : " (and " + std::to_string(problems.size() - 1) + " more)";
    return posix::Problem{"cannot play " + file.string() + ": " + problems.front() + more};
}

int play(const Invocation& call) {
    const std::filesystem::path file = call.line.operands[0];
    if (const posix::Result<struct stat> checked = regular_file_status(file, "play"); !checked) {
        return call.fail(checked.problem());
    }
    if (const posix::Result<void> named = check_tail_name(file.filename().string()); !named) {
        return call.misuse(named.problem());
    }
    if (!call.line.has("--force")) {
        bool other_kind = false;
        if (const posix::Result<void> playable = check_playable(file, other_kind); !playable) {
            const int status = call.fail(playable.problem());
            if (other_kind) return status;
            report(call.err, "\"" + std::string(program_name) + " inspect " + file.string() +
                                 "\" shows what the file holds; --force plays it anyway");
            return status;
        }
    }
    const posix::Result<PlayerEnd> ended = play_presentation(file, player_of(call.line), call.line.has("--window"));
    if (!ended) return call.fail(ended.problem());
    if (ended.value().on_file_error()) {
        report(call.err, "the player stopped on file error " + std::to_string(ended.value().status) + ", playing " +
                             file.filename().string() + " in " + directory_played_in(file).string());
    }
    return ended.value().status;
}

int show(const Invocation& call) {
    std::vector<std::string> warnings;
    const std::filesystem::path art = call.line.operands[0];
    const posix::Result<std::vector<std::uint8_t>> presentation = show_presentation(art, warnings);
    list_messages(call.err, "warning: ", warnings, 0, "warnings");
    if (!presentation) return call.fail(presentation.problem());
    const std::filesystem::path player = player_of(call.line);
    if (const posix::Result<std::vector<std::uint8_t>> program = read_player(player); !program) {
        return call.fail(program.problem() + " (give the player with --player PATH)");
    }
    const posix::Result<PlayerEnd> ended =
        show_art(presentation.value(), shown_name_of(art), call.line.has("--window"), call.err, player_viewer(player));
    return ended ? ended.value().status : call.fail(ended.problem());
}

int text(const Invocation& call) {
    const std::filesystem::path file = call.line.operands[0];
    const posix::Result<std::vector<std::uint8_t>> bytes = read_file_whole(file, export_limit);
    if (!bytes) return call.fail(bytes.problem());
    call.out << export_as_utf8(bytes.value(), export_form_of(file));
    return exit_status::success;
}

// snapshot and web play the file under a name of their own choosing, which says so when it is
// not the file's.
void warn_of_shortened_name(const Invocation& call, const std::filesystem::path& file) {
    const std::string file_name = file.filename().string();
    const PresentationName name = presentation_name(file_name);
    if (name.shortened) call.err << "warning: " << shortened_name_warning(file_name, name.name) << "\n";
}

// The whole number from 1 to `most` that `option` gives, or `otherwise` where it is not given. It
// has at most `most_digits` digits, so that reading it cannot overflow.
posix::Result<int> whole_number_option(const CommandLine& line, std::string_view option, int most,
                                       std::size_t most_digits, int otherwise) {
    if (!line.has(option)) return otherwise;
    const std::string text = line.value(option);
    const bool digits = !text.empty() && text.size() <= most_digits &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int number = digits ? std::stoi(text) : 0;
    if (number < 1 || number > most) {
        return posix::Problem{std::string(option) + " takes a whole number from 1 to " + std::to_string(most) +
                              ", not \"" + text + "\""};
    }
    return number;
}

posix::Result<int> snapshot_scale(const CommandLine& line) {
    return whole_number_option(line, "--scale", max_snapshot_scale, 2, 1);
}

posix::Result<int> snapshot_cell_pixels(const CommandLine& line, int otherwise) {
    if (!line.has("--cells")) return otherwise;
    const std::string& text = line.value("--cells");
    if (text == "8" || text == "9") return text[0] - '0';
    return posix::Problem{"--cells takes 8 or 9 (pixels a cell is wide), not \"" + text + "\""};
}

// The request of a snapshot command line, or a mistake in it.
posix::Result<SnapshotRequest> snapshot_request(const CommandLine& line) {
    SnapshotRequest request;
    request.presentation = line.operands[0];
    if (const posix::Result<void> named =
            check_tail_name(presentation_name(request.presentation.filename().string()).name);
        !named) {
        return posix::Problem{named.problem()};
    }
    request.whole = line.has("--whole");
    request.aspect = line.has("--aspect");
    if (line.has("--font")) request.font = line.value("--font");
    const posix::Result<int> scale = snapshot_scale(line);
    if (!scale) return posix::Problem{scale.problem()};
    request.scale = scale.value();
    const posix::Result<int> cells = snapshot_cell_pixels(line, 9);
    if (!cells) return posix::Problem{cells.problem()};
    request.cell_pixels = cells.value();
    if (line.has("--keys")) {
        posix::Result<std::vector<console::KeyStroke>> parsed = parse_key_names(line.value("--keys"));
        if (!parsed) return posix::Problem{parsed.problem()};
        request.keys = std::move(parsed).value();
    }
    return request;
}

int new_command(const Invocation& call) { return new_deck(call.line.operands[0], call.out, call.err); }

int snapshot(const Invocation& call) {
    if (snapshots_art(call.line)) {
        const posix::Result<int> scale = snapshot_scale(call.line);
        if (!scale) return call.misuse(scale.problem());
        const posix::Result<int> cells = snapshot_cell_pixels(call.line, 8);
        if (!cells) return call.misuse(cells.problem());
        return snapshot_art_files(call, cells.value(), scale.value());
    }
    const posix::Result<SnapshotRequest> request = snapshot_request(call.line);
    if (!request) return call.misuse(request.problem());
    if (const posix::Result<void> checked = check_presentation_file("take a snapshot of", request.value().presentation);
        !checked) {
        return call.fail(checked.problem());
    }
    warn_of_shortened_name(call, request.value().presentation);
    const posix::Result<raster::Image> image = snapshot_image(request.value());
    if (!image) return call.fail(image.problem());
    const posix::Result<std::vector<std::uint8_t>> png = raster::encode_png(image.value());
    if (!png) return call.fail(png.problem());
    const std::filesystem::path inputs[] = {request.value().presentation, request.value().font};
    return call.finish(write_file_whole(call.line.value("--output"), png.value(), 0644, inputs));
}

posix::Result<raster::Font> web_font(const CommandLine& line) {
    return raster::read_font_file(line.has("--font") ? std::filesystem::path(line.value("--font"))
                                                     : raster::default_font_path);
}

// web --player DIR: the player for web sites.
int web_player(const Invocation& call) {
    for (const char* option : {"--output", "--title"}) {
        if (call.line.has(option)) return call.misuse("web --player takes no " + std::string(option));
    }
    const posix::Result<raster::Font> font = web_font(call.line);
    if (!font) return call.fail(font.problem());
    return call.finish(write_web_player(call.line.value("--player"), font.value()));
}

// The duration an option gives, or `otherwise` where it is not given.
posix::Result<std::uint64_t> duration_option(const CommandLine& line, std::string_view option,
                                             std::uint64_t otherwise) {
    if (!line.has(option)) return otherwise;
    const posix::Result<std::uint64_t> duration = parse_duration(line.value(option));
    if (!duration) return posix::Problem{std::string(option) + ": " + duration.problem()};
    return duration;
}

// The request of a record command line, or a mistake in it.
posix::Result<RecordRequest> record_request(const CommandLine& line) {
    RecordRequest request;
    request.presentation = line.operands[0];
    request.output = line.value("--output");
    const std::optional<RecordFormat> format = record_format_of(request.output);
    if (!format) {
        return posix::Problem{"record writes .gif, .cast, .webp, .mp4 or .webm files (by the extension), not " +
                              request.output.string()};
    }
    request.format = *format;
    if (const posix::Result<void> named =
            check_tail_name(presentation_name(request.presentation.filename().string()).name);
        !named) {
        return posix::Problem{named.problem()};
    }
    const posix::Result<std::uint64_t> pace = duration_option(line, "--pace", 1'000'000);
    if (!pace) return posix::Problem{pace.problem()};
    const posix::Result<std::uint64_t> tail = duration_option(line, "--tail", 2'000'000);
    if (!tail) return posix::Problem{tail.problem()};
    if (line.has("--length")) {
        const posix::Result<std::uint64_t> length = duration_option(line, "--length", 0);
        if (!length) return posix::Problem{length.problem()};
        request.length_us = length.value();
    }
    const posix::Result<KeyScript> script = parse_key_script(line.value("--keys"), pace.value());
    if (!script) return posix::Problem{script.problem()};
    request.keys = script.value().keys;
    request.tail_us = script.value().trailing_pause_us + tail.value();
    const posix::Result<int> scale = snapshot_scale(line);
    if (!scale) return posix::Problem{scale.problem()};
    request.scale = scale.value();
    const posix::Result<int> cells = snapshot_cell_pixels(line, 9);
    if (!cells) return posix::Problem{cells.problem()};
    request.cell_pixels = cells.value();
    request.aspect = line.has("--aspect");
    if (line.has("--font")) request.font = line.value("--font");
    request.title = line.has("--title") ? line.value("--title") : request.presentation.filename().string();
    request.loop = !line.has("--once");
    const posix::Result<int> fps =
        whole_number_option(line, "--fps", max_frames_per_second, 3, request.frames_per_second);
    if (!fps) return posix::Problem{fps.problem()};
    request.frames_per_second = fps.value();
    return request;
}

// Options that the output's format has no use for are said to be unused, not silently dropped.
void warn_of_unused_record_options(const Invocation& call, RecordFormat format) {
    const bool video = format == RecordFormat::mp4 || format == RecordFormat::webm;
    const bool pictures = format != RecordFormat::cast;
    const struct {
        std::string_view option;
        bool used;
        std::string_view for_whom;
    } options[] = {
        {"--fps", video, ".mp4 and .webm recordings"},
        {"--once", format == RecordFormat::gif || format == RecordFormat::webp, ".gif and .webp recordings"},
        {"--title", format != RecordFormat::webp, ".gif, .cast, .mp4 and .webm recordings"},
        {"--cells", pictures, "recordings of the VGA's picture, not .cast"},
        {"--scale", pictures, "recordings of the VGA's picture, not .cast"},
        {"--aspect", pictures, "recordings of the VGA's picture, not .cast"},
        {"--font", pictures, "recordings of the VGA's picture, not .cast"},
    };
    for (const auto& entry : options) {
        if (!entry.used && call.line.has(entry.option)) {
            call.err << "warning: " << entry.option << " is for " << entry.for_whom
                     << ": this recording does not use it\n";
        }
    }
}

int record(const Invocation& call) {
    const posix::Result<RecordRequest> request = record_request(call.line);
    if (!request) return call.misuse(request.problem());
    if (const std::optional<std::string> missing = missing_writer(request.value().format)) return call.fail(*missing);
    warn_of_unused_record_options(call, request.value().format);
    if (const posix::Result<void> checked = check_presentation_file("record", request.value().presentation); !checked) {
        return call.fail(checked.problem());
    }
    warn_of_shortened_name(call, request.value().presentation);
    RecordProgressLine line(call.err, &call.err == &std::cerr && ::isatty(STDERR_FILENO) == 1);
    std::optional<HeldEndingSignals> held(std::in_place);
    const posix::Result<RecordSummary> recorded = record_presentation(
        request.value(), [&](const RecordProgress& progress) { line.show(progress); }, [&] { return held->pending(); });
    if (!recorded) {
        // Interrupted: nothing is left, and the signal ends the program as it came, the terminal's
        // line clear for the shell.
        if (held->pending()) {
            line.erase();
            held.reset();
        }
        line.end();
        return call.fail(recorded.problem());
    }
    line.show(recorded.value().recorded, true);
    line.end();
    return exit_status::success;
}

int web(const Invocation& call) {
    if (call.line.has("--player")) return web_player(call);
    const std::filesystem::path file = call.line.operands[0];
    if (const posix::Result<void> named = check_page_name(file.filename().string()); !named) {
        return call.misuse(named.problem());
    }
    const std::string name = presentation_name(file.filename().string()).name;
    if (const posix::Result<void> named = check_tail_name(name); !named) return call.misuse(named.problem());
    warn_of_shortened_name(call, file);
    const std::filesystem::path template_path = page_template_path();
    std::error_code missing;
    if (!std::filesystem::exists(template_path, missing)) return call.fail(missing_template_problem(template_path));
    const posix::Result<std::vector<std::uint8_t>> page_template = read_file_whole(template_path, page_template_limit);
    if (!page_template) return call.fail(page_template.problem());
    const posix::Result<std::vector<std::uint8_t>> presentation = read_file_whole(file, presentation_limit);
    if (!presentation) return call.fail(presentation.problem());
    if (const posix::Result<void> checked = check_presentation("make a page of", file, presentation.value());
        !checked) {
        return call.fail(checked.problem());
    }
    const std::filesystem::path font_path =
        call.line.has("--font") ? std::filesystem::path(call.line.value("--font")) : raster::default_font_path;
    const posix::Result<raster::Font> font = web_font(call.line);
    if (!font) return call.fail(font.problem());
    const std::filesystem::path program_path = web_build_file("textdeck.wasm");
    const posix::Result<std::vector<std::uint8_t>> program = read_file_whole(program_path, page_template_limit);
    if (!program) return call.fail(program.problem());
    const std::string title = call.line.has("--title") ? call.line.value("--title") : name;
    const posix::Result<std::string> page = fill_page(
        std::string_view(reinterpret_cast<const char*>(page_template.value().data()), page_template.value().size()),
        {.title = title,
         .name = name,
         .presentation = presentation.value(),
         .font = font.value(),
         .program = program.value()});
    if (!page) return call.fail(template_path.string() + ": " + page.problem());
    const std::vector<std::uint8_t> bytes(page.value().begin(), page.value().end());
    const std::filesystem::path inputs[] = {file, template_path, font_path, program_path};
    return call.finish(write_file_whole(call.line.value("--output"), bytes, 0644, inputs));
}

int site(const Invocation& call) {
    SiteRequest request;
    for (const std::string& operand : call.line.operands) request.presentations.emplace_back(operand);
    if (const posix::Result<void> distinct = check_distinct_names(request.presentations); !distinct) {
        return call.misuse(distinct.problem());
    }
    request.directory = call.line.value("--output");
    if (call.line.has("--title")) request.title = call.line.value("--title");
    if (call.line.has("--font")) request.font = call.line.value("--font");
    request.threads = std::max(1U, std::thread::hardware_concurrency());
    const posix::Result<raster::Font> font = raster::read_font_file(request.font);
    if (!font) return call.fail(font.problem());
    for (const std::filesystem::path& file : request.presentations) warn_of_shortened_name(call, file);
    const SitePlayer player{
        .write_player =
            [&](const std::filesystem::path& directory) { return write_web_player(directory, font.value()); },
        .script = presentation_script};
    // Only the real standard error can be a terminal; a progress line anywhere else is noise.
    const bool shows_progress = &call.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    const std::string total = std::to_string(request.presentations.size());
    const posix::Result<std::vector<SnapshotFailure>> failures = write_site(request, player, [&](std::size_t done) {
        if (shows_progress) call.err << "\r" << done << "/" << total << " presentations" << std::flush;
    });
    if (shows_progress) call.err << "\n";
    if (!failures) return call.fail(failures.problem());
    const std::size_t written = request.presentations.size() - failures.value().size();
    write_message_line(call.out, "wrote " + (request.directory / index_page_name).string() + " and " +
                                     std::to_string(written) + (written == 1 ? " presentation" : " presentations"));
    if (failures.value().empty()) return exit_status::success;
    // Every problem names its file already.
    for (const SnapshotFailure& failure : failures.value()) report(call.err, failure.problem);
    report(call.err, std::to_string(failures.value().size()) + " of " + total + " presentations were left out");
    return exit_status::failed;
}

constexpr OptionSpec player_option{
    .name = "--player",
    .value = "PATH",
    .help =
        "The player to copy, a textdeck player (one that ends in a name tail). By default the program "
        "\"textdeck\" beside textdeck-make."};

constexpr OptionSpec window_option{
    .name = "--window",
    .help = "Show it in a window instead of the terminal (the player runs with TEXTDECK_DISPLAY=window)."};

constexpr OptionSpec output_option(std::string_view value, std::string_view help) {
    return {.name = "--output", .alias = "-o", .value = value, .required = true, .help = help};
}

constexpr OptionSpec keys_option(std::string_view help) { return {.name = "--keys", .value = "KEYS", .help = help}; }

constexpr OptionSpec title_option(std::string_view help) { return {.name = "--title", .value = "TITLE", .help = help}; }

// The help goes on with the width each command takes by default.
template <LiteralText by_default>
constexpr OptionSpec cells_option() {
    return {
        .name = "--cells",
        .value = "8|9",
        .help =
            joined_text<"Cells 8 or 9 pixels wide (the ninth repeats the eighth for line drawing); ", by_default>()};
}

constexpr OptionSpec scale_option{.name = "--scale", .value = "N", .help = "N times as large, 1 to 8."};

constexpr OptionSpec aspect_option{
    .name = "--aspect",
    .help = "The height stretched by 27/20 (400 to 540 lines, rows repeated), to the 4:3 shape a monitor gave it."};

// The help goes on with what the command uses the font for, if it says more, and ends the sentence.
template <LiteralText use>
constexpr OptionSpec font_option() {
    return {.name = "--font",
            .value = "PSF",
            .help = joined_text<"An 8 x 16 PSF font instead of the VGA's, /usr/share/consolefonts/default8x16.psf.gz "
                                "(Debian's console-data)",
                                use>()};
}

// The commands in the order the help lists them.
const std::vector<CommandSpec>& commands() {
    static const std::vector<CommandSpec> table = {
        {.name = "play",
         .operands = {"FILE"},
         .options = {player_option,
                     {.name = "--force", .help = "Play FILE even when it holds what the player cannot get past."},
                     window_option},
         .summary = "Play the presentation FILE in this terminal, or in a window.",
         .description = "Play the presentation FILE in this terminal. A copy of the player, held in memory, is bound "
                        "to the file's own name and run in the file's directory, where it writes its exports.\n\n"
                        "FILE is checked first: a file that the player cannot get past (one that ends inside its "
                        "records, has no menu, or has a screen outside the file) is refused, naming the problem; "
                        "\"textdeck-make inspect FILE\" shows all of it.\n\n"
                        "The exit status is the player's once it has run. When the player stops on a file error "
                        "(its numbered line stays on the screen), a line names the file and the directory the "
                        "player looked in.",
         .run = play},
        {.name = "show",
         .operands = {"FILE"},
         .options = {player_option, window_option},
         .summary = "Show one art file in the player's viewer, in this terminal or a window.",
         .description = "Show the art file FILE in the player's viewer, as a presentation would: Up, Down, PgUp, "
                        "PgDn, Home and End scroll, and one Esc, q or Enter leaves. FILE is read by its extension as "
                        "a manifest reads a screen file (bin, ans, asc, pcb, avt, tnd, xb, adf, idf), with bright "
                        "backgrounds where it has iCE colours.\n\n"
                        "The presentation is made in memory and shown by the player's own viewer (the player runs as "
                        "\"textdeck --view-art NAME\"), from a temporary directory that is removed when the viewer "
                        "ends; B and T write their exports into the current directory, never over a file there. The "
                        "exit status is the player's.",
         .run = show},
        {.name = "bind",
         .operands = {"NAME"},
         .options = {output_option("OUTPUT", "The program to write."), player_option},
         .summary = "Write a player that plays the presentation file NAME.",
         .description = "Write OUTPUT, a copy of the player that plays the presentation file NAME (1 to 20 "
                        "characters), looked up in the directory it is started from. Only NAME's file name is "
                        "bound, never a directory before it.",
         .run = bind},
        {.name = "build",
         .operands = {"MANIFEST"},
         .options = {output_option("FILE", "The presentation file to write.")},
         .summary = "Build a presentation file from a manifest and its screen files.",
         .description = "Build the presentation FILE from a manifest and the screen files beside it. Nothing "
                        "is written when the manifest has mistakes; each is reported with its file, line and "
                        "field.",
         .run = build},
        {.name = "unpack",
         .operands = {"FILE"},
         .options = {output_option("DIRECTORY", "The directory to write into, made if it is not there.")},
         .summary = "Write a manifest and screen files that build FILE again.",
         .description = "Write DIRECTORY/presentation.toml and one .bin file per screen of the presentation "
                        "FILE, so that building that manifest gives back the same records. DIRECTORY is "
                        "made, or may hold other files but none of these: unpack replaces no file, and "
                        "writes all of them or none.",
         .run = unpack},
        {.name = "inspect",
         .operands = {"FILE"},
         .summary = "Show what a presentation or art file holds, with a warning for every oddity.",
         .description = "Show what the presentation FILE holds and warn about every value outside the "
                        "limits the player relies on. An art file (one whose extension names an art "
                        "format, or that plainly is art) is described instead: its format, size, SAUCE "
                        "record and iCE colours, and what textdeck drops or approximates of it. The exit "
                        "status is 1 when there are warnings.",
         .run = inspect},
        {.name = "new",
         .operands = {"DIRECTORY"},
         .summary = "Write a small presentation to start from.",
         .description = "Write a small presentation to start from into DIRECTORY, which is made or must be empty: "
                        "a manifest with comments, ANSI art and two text screens. It builds and plays as it is.",
         .run = new_command},
        {.name = "unbind",
         .operands = {"PLAYER"},
         .options = {output_option("OUTPUT", "The program to write.")},
         .summary = "Write a copy of a player with no presentation bound.",
         .description = "Write OUTPUT, a copy of PLAYER with no presentation bound.",
         .run = unbind},
        {.name = "text",
         .operands = {"FILE"},
         .summary = "Print an export of the player as UTF-8 text.",
         .description = "Print FILE, an export of the player, as UTF-8 text. Exports are code page 437: a .txt "
                        "export holds a screen's characters, 80 to a line with CR LF line ends; a .bin export "
                        "(so named, in any letter case) holds its screen image, a character byte and an attribute "
                        "byte a cell, and is printed as its characters, 80 to a line.\n\n"
                        "Every byte is printed as the character the PC shows for it (00h and FFh as spaces, the "
                        "control codes as their glyphs), a line end as LF. A .txt file that no longer has the "
                        "shape of an export is read as lines ended by LF or CR LF.",
         .run = text},
        {.name = "snapshot",
         .operands = {"FILE"},
         .last_operand_repeats = true,
         .options = {output_option("IMAGE.png", "The PNG image to write, or the directory for many files' images."),
                     keys_option("The keys to press, names between blanks: Up Down Left Right Home End PgUp PgDn "
                                 "Enter Esc F1 Space (in any letter case), or one character, which types itself."),
                     {.name = "--whole",
                      .help = "The screen on view in the viewer instead of the page, at its full length (80 "
                              "columns by all its lines)."},
                     cells_option<"8 for art files, 9 for presentations unless this says otherwise.">(),
                     scale_option,
                     aspect_option,
                     font_option<"; for art files, those without a font of their own.">()},
         .summary = "Write what the VGA shows of a presentation, or pictures of art files, as PNG images.",
         .description = "Play the presentation FILE without a screen, in its directory, press KEYS, and write what "
                        "the VGA shows then as a 720 x 400 PNG image, blinking text and the cursor in their shown "
                        "half. A key that asks for an export writes it beside FILE, as play would. A file name longer "
                        "than the 20 characters a presentation's name holds is shortened, keeping its extension, "
                        "and a warning says what the presentation sees.\n\n"
                        "An art file (by its extension: bin, ans, asc, pcb, avt, tnd, xb, adf, idf) is pictured "
                        "as art galleries show it: all its lines, as wide as the file says (its SAUCE width, up to "
                        "1024 columns), in its own font and palette where the file has them (XBin, ArtWorx, iCE "
                        "Draw), otherwise the VGA's; attribute bit 7 is a bright background where the file says so "
                        "(iCE colours), else blinking, shown with its text on. Many art files at once are pictured "
                        "into the directory -o names, each under its own name with the extension .png, on every "
                        "core; a file that cannot be pictured is named and the others go on, and the status is "
                        "then 3. --keys and --whole are for presentations only.",
         .run = snapshot},
        {.name = "record",
         .operands = {"FILE"},
         .options = {output_option("OUTPUT",
                                   "The recording to write: .gif or .cast, or .webp, .mp4 or .webm where "
                                   "this textdeck-make was built with their libraries."),
                     keys_option("The keys to press, names between blanks as for snapshot, with pauses between "
                                 "them: \"Enter 2s Down Down 500ms Enter\" (ms or s, decimals allowed)."),
                     {.name = "--pace",
                      .value = "TIME",
                      .help = "The pause before each key that has none of its own; 1s unless this says otherwise."},
                     {.name = "--tail",
                      .value = "TIME",
                      .help = "How long the recording goes on once the keys are used up and the presentation waits "
                              "for another; 2s unless this says otherwise."},
                     {.name = "--length", .value = "TIME", .help = "The longest the recording may be."},
                     title_option("The recording's title, where its format carries one (a GIF's comment, a cast's "
                                  "header); by default FILE's name."),
                     {.name = "--once", .help = "A GIF or WebP that plays once instead of again and again."},
                     {.name = "--fps",
                      .value = "N",
                      .help = "Frames a second of a video, 1 to 240; 70, as the VGA draws, unless this says "
                              "otherwise."},
                     cells_option<"9 unless this says otherwise.">(),
                     scale_option,
                     aspect_option,
                     font_option<".">()},
         .summary = "Record a presentation as it plays, as a GIF, an asciicast, a WebP or a video.",
         .description =
             "Play the presentation FILE as snapshot does, without a screen, in its directory, on a clock of its own, "
             "press KEYS at their moments, and write what it shows as it shows it. The format is OUTPUT's "
             "extension: .gif, the VGA's picture (each frame with its own exact colours, only what changed stored, "
             "the delays in hundredths of a second adding up to the recording's length); .cast, an asciicast "
             "(version 2) of what the terminal shows, for asciinema's player; .webp, a lossless animated WebP "
             "(libwebp); .mp4 or .webm, a video (FFmpeg's libraries).\n\n"
             "A key is pressed once the pause before it, or the pace, has passed since the key before. The "
             "recording ends when the presentation ends, once the keys are used up and the presentation has waited "
             "for another for the tail (a pause after the last key adds to it), or at its length. A screen held "
             "still is one frame; blinking text and the cursor change it as the VGA blinks them. Exports that keys "
             "ask for are written beside FILE. The recording is written as a temporary file beside OUTPUT and "
             "renamed into place once whole; a failure, or an interruption (Ctrl-C), leaves nothing. Where "
             "standard error is a terminal, a line shows the seconds recorded, the frames and the size so far, "
             "and goes once the recording is interrupted.",
         .run = record},
        {.name = "web",
         .operands = {"FILE"},
         .options = {output_option("PAGE.html", "The web page to write."),
                     title_option("The page's title; by default FILE's name."),
                     font_option<".">(),
                     {.name = "--player",
                      .value = "DIR",
                      .alone = true,
                      .help = "Instead of a page, write the web player for web sites into DIR (made if missing): "
                              "textdeck.js, textdeck.wasm and textdeck.wasm.js, with no presentation in them. "
                              "FILE and -o are not given then."}},
         .summary = "Write a web page that plays the presentation FILE in a browser, or the web player for sites.",
         .description = "Write PAGE.html, one file that plays the presentation FILE in a web browser as the window "
                        "does: the player compiled to WebAssembly, its font and FILE are all inside it, so that it "
                        "plays opened from a disk or from any web server, with nothing run on the server. The "
                        "presentation keeps FILE's name, which must be UTF-8, shortened as for snapshot when it is "
                        "longer than 20 characters; its exports are offered as downloads by their names.\n\n"
                        "With --player DIR, write instead the player that any web page embeds presentations "
                        "with: <script src=\"textdeck.js\"></script> and <textdeck-player src=\"DECK.DAT\">"
                        "</textdeck-player> (attributes name, deck-title, scaling whole or 4:3, keys on or off), "
                        "or textdeck.play(container, bytes, options) from a script. A page opened from the disk "
                        "takes the program from textdeck.wasm.js and a presentation DECK.DAT from DECK.DAT.js.\n\n"
                        "The page template and the player come with textdeck when it is built with Emscripten "
                        "(Debian: emscripten).",
         .run = web},
        {.name = "site",
         .operands = {"FILE"},
         .last_operand_repeats = true,
         .options = {output_option("DIRECTORY", "The directory to write the site into, made if it is not there."),
                     title_option("The heading of the index page; by default \"Presentations\"."),
                     font_option<", for the player and the thumbnails.">()},
         .summary = "Write a web site of many presentations: an index of thumbnails, and a page that plays each.",
         .description =
             "Write a static web site of the presentation files into DIRECTORY: index.html, a grid of their "
             "thumbnails (the first menu of each, past its intro screen where it has one, 240 pixels wide), titles "
             "and file names, each leading to a page that plays the presentation, with a link back to the index and "
             "one to download the file. The web player is written once, beside the index; decks/ holds for each "
             "presentation its file, its script form NAME.js (which a page opened from the disk loads instead), its "
             "thumbnail NAME.png and its page NAME.html. Every link is relative, so the site works from a disk and "
             "from any static web server. A presentation's title is its file name, as the file holds none.\n\n"
             "Two presentations of one file name, letter case aside, are refused. The presentations are taken on "
             "every core, with a line of progress when standard error is a terminal; one that cannot be read or "
             "pictured is named and the others go on, and the status is then 3. Other files in DIRECTORY are left "
             "as they are; every file is written whole, under a temporary name renamed into place.\n\n"
             "The player comes with textdeck when it is built with Emscripten (Debian: emscripten).",
         .run = site},
    };
    return table;
}

const CommandSpec* find_command(std::string_view name) {
    const auto found =
        std::find_if(commands().begin(), commands().end(), [&](const CommandSpec& c) { return c.name == name; });
    return found == commands().end() ? nullptr : &*found;
}

constexpr std::string_view general_notes =
    "The player is the program \"textdeck\" beside textdeck-make unless --player says otherwise; it must be a "
    "textdeck player (one that ends in a name tail).\n\n"
    "Inputs are regular files: a presentation file of at most 2,147,483,647 bytes, a manifest of at most "
    "64 MiB. Outputs are written whole or not at all (a new file renamed into place); a symbolic link is "
    "written through to its target; a directory, a device or a FIFO is never replaced, nor a file the "
    "command reads.";

std::string general_help() {
    std::string help =
        "usage: textdeck-make COMMAND ARGUMENT...\n"
        "       textdeck-make help COMMAND    (or: textdeck-make COMMAND --help)\n"
        "       textdeck-make --version\n"
        "\nCommands:\n";
    for (const CommandSpec& command : commands()) {
        help += wrap_words(usage_words(command), 2, 8);
        help += wrap_paragraphs(command.summary, 6);
    }
    help += "\n" + wrap_paragraphs(general_notes, 0);
    using namespace exit_status;
    const auto status = [](int number, const char* meaning) {
        return "  " + std::to_string(number) + "  " + meaning + "\n";
    };
    return help + "\nExit status, the same for every command:\n" +
           status(success, "done (for inspect: without warnings)") + status(warnings, "inspect found warnings") +
           status(usage, "a mistake on the command line") +
           status(failed, "a file could not be read, used or written") +
           "play ends with the player's own status once the player has run.\n";
}

int unknown_command(std::ostream& err, const std::string& command) {
    const bool option = command.size() > 1 && command[0] == '-';
    report(err, std::string(option ? "unknown option " : "unknown command \"") + command + (option ? "" : "\"") +
                    "; try textdeck-make --help");
    return exit_status::usage;
}

int help(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() > 2) {
        report(err, "help takes at most 1 operand, not " + std::to_string(arguments.size() - 1));
        err << "usage: textdeck-make help [COMMAND]\n";
        return exit_status::usage;
    }
    if (arguments.size() == 1 || arguments[1] == "help") {
        out << general_help();
        return exit_status::success;
    }
    const CommandSpec* command = find_command(arguments[1]);
    if (command == nullptr) return unknown_command(err, arguments[1]);
    out << command_help(*command);
    return exit_status::success;
}

}  // namespace

std::vector<std::string> command_names() {
    std::vector<std::string> names;
    for (const CommandSpec& command : commands()) names.emplace_back(command.name);
    return names;
}

int textdeck_make(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) {
        report(err, "no command given");
        err << general_help();
        return exit_status::usage;
    }
    const std::string& name = arguments.front();
    if (name == "--help" || name == "-h" || name == "help") return help(arguments, out, err);
    if (name == "--version") {
        if (arguments.size() > 1) {
            report(err, "--version takes no operands; try textdeck-make --help");
            return exit_status::usage;
        }
        out << program_name << " " << textdeck_version << "\n";
        return exit_status::success;
    }
    const CommandSpec* command = find_command(name);
    if (command == nullptr) return unknown_command(err, name);
    const std::span<const std::string> rest = std::span(arguments).subspan(1);
    if (asks_for_help(rest)) {
        out << command_help(*command);
        return exit_status::success;
    }
    const posix::Result<CommandLine> line = parse_arguments(*command, rest);
    const CommandLine none;
    const Invocation call{*command, line ? line.value() : none, out, err};
    return line ? command->run(call) : call.misuse(line.problem());
}

}  // namespace tools
