#include "tools/file_kind.h"

#include <gtest/gtest.h>

#include <vector>

namespace tools {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> with_sauce(std::string_view art) {
    std::vector<std::uint8_t> file = bytes_of(art);
    file.push_back(0x1A);
    std::string record = "SAUCE00";
    record.resize(128, ' ');
    file.insert(file.end(), record.begin(), record.end());
    return file;
}

TEST(FileKind, EachKindIsToldByItsBytesOrName) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::optional<FileKind> kind;
        std::string called = "";
    };
    const std::vector<std::uint8_t> header(484, 0);
    const Case cases[] = {
        {"presentation.toml", bytes_of("# my deck\n[intro]\nscreen = \"intro.ans\"\n"), FileKind::manifest,
         "a manifest"},
        {"deck.cfg", bytes_of("\xEF\xBB\xBF\n  [[menus]]\nlabel = \"x\"\n"), FileKind::manifest, "a manifest"},
        {"deck.toml", bytes_of(""), FileKind::manifest, "a manifest"},
        {"deck.cfg", bytes_of("title = \"x\"\n[[menus]]\n"), FileKind::manifest, "a manifest"},
        {"README", bytes_of("# textdeck\nPlays this:\n\n[intro]\nscreen = 1\n"), FileKind::text, "text"},
        {"about.txt", bytes_of("About this deck\r\n\tby me\r\n\x1a"), FileKind::text, "text"},
        {"INTRO.ANS", bytes_of("\x1b[0;1;34m\xDB\xDB\x1b[0m\r\n"), FileKind::art, "ANSI art"},
        {"intro", bytes_of("\x1b[2J\xB0\xB1\xB2"), FileKind::art, "ANSI art"},
        {"logo.pcb", with_sauce("@X1F hello"), FileKind::art, "PCBoard art"},
        {"logo", with_sauce("plain letters"), FileKind::art, "text art"},
        {"logo.avt", bytes_of("\x16\x01\x1f hi"), FileKind::art, "Avatar art"},
        {"logo.dat", bytes_of("XBIN\x1a\x50\x00\x19\x00\x10\x00"), FileKind::art, "XBin art"},
        {"logo.dat", bytes_of("\x18TUNDRA24\x01\x02"), FileKind::art, "TundraDraw art"},
        {"logo.dat",
         bytes_of("\x04"
                  "1.4\x00\x00\x00\x00\x4f\x00\x18\x00"),
         FileKind::art, "iCE Draw art"},
        {"logo.adf", bytes_of("\x01\x00\x00\x00"), FileKind::art, "ArtWorx art"},
        {"shot.png", bytes_of("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR"), FileKind::image, "a PNG image"},
        {"a.DAT", bytes_of("GIF89a\x01\x00"), FileKind::image, "a GIF image"},
        {"a.jpg", bytes_of("\xFF\xD8\xFF\xE0\x00\x10JFIF"), FileKind::image, "a JPEG image"},
        {"deck.html", bytes_of("\n<!DOCTYPE html>\n<html><head>"), FileKind::page, "a web page"},
        {"deck.htm", bytes_of("<HTML>"), FileKind::page, "a web page"},
        // What a damaged presentation looks like is nothing in particular, and a .bin screen image
        // could be either.
        {"SHOW.DAT", header, std::nullopt},
        {"SHOW.DAT", {1, 2, 3}, std::nullopt},
        {"SHOW.DAT", {}, std::nullopt},
        {"SCREEN.BIN", {0x41, 0x07, 0x00, 0x1b, 0x5b}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<KnownFile> known = known_file(c.name, c.bytes);
        ASSERT_EQ(known.has_value(), c.kind.has_value()) << c.name;
        if (!known) continue;
        EXPECT_EQ(known->kind, *c.kind) << c.name;
        EXPECT_EQ(known->name, c.called) << c.name;
    }
}

TEST(FileKind, TheAdviceNamesTheCommandThatTakesTheFile) {
    EXPECT_EQ(wrong_file_advice({FileKind::manifest, "a manifest"}),
              "this is a manifest, not a presentation: build it with textdeck-make build");
    EXPECT_EQ(wrong_file_advice({FileKind::art, "ANSI art"}),
              "this is ANSI art, not a presentation: make a presentation of it with textdeck-make new, or name it "
              "as a screen in a manifest");
}

}  // namespace
}  // namespace tools
