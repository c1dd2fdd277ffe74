#pragma once

// The walk over a presentation file's records in file order, for the tools that show or take
// apart a file: the header at offset 1, then each menu record followed by its item records.
// The counts come from the file itself, so the walk checks every record against the file's end
// before it decodes it, and reads nothing outside the file whatever the file holds. Where the
// file ends inside or before a record, the walk stops and says which record that is.
//
// The player's loader keeps its own reads: it stops on a short file as DOS did.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "player/records.h"

namespace tools {

// A menu record the file holds whole, with as many of its item records as the file holds whole.
struct WalkedMenu {
    std::size_t offset = 0;
    std::span<const std::uint8_t> bytes;  // the menu record as stored
    player::MenuRecord record;
    std::vector<player::ItemRecord> items;

    std::size_t item_offset(std::size_t index) const {
        return offset + player::MenuRecord::stored_size + index * player::ItemRecord::stored_size;
    }
};

// The record that the file ends inside or before.
struct CutRecord {
    enum class Kind { header, menu, item };
    Kind kind = Kind::header;
    int menu = 0;  // from 1, for menu and item records
    int item = 0;  // from 1, for item records
    std::size_t first = 0;
    std::size_t size = 0;

    // "the header", "menu 2", "item 3 of menu 1"
    std::string name() const;
};

struct RecordWalk {
    std::size_t header_bytes = 0;       // how many of the header's bytes the file holds
    player::PresentationHeader header;  // the bytes the file lacks read as zeros
    std::vector<WalkedMenu> menus;
    std::optional<CutRecord> cut;
    std::size_t records_end = 0;  // just past the last record, when nothing is cut

    bool has_header_field(std::size_t offset, std::size_t size) const { return offset + size <= header_bytes; }
    bool whole_header() const { return header_bytes == player::PresentationHeader::stored_size; }
};

RecordWalk walk_records(std::span<const std::uint8_t> file);

}  // namespace tools
