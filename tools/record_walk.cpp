#include "tools/record_walk.h"

#include <algorithm>
#include <array>

namespace tools {

using player::ItemRecord;
using player::MenuRecord;
using player::PresentationHeader;

std::string CutRecord::name() const {
    switch (kind) {
    case Kind::header:
        return "the header";
    case Kind::menu:
        return "menu " + std::to_string(menu);
    case Kind::item:
        return "item " + std::to_string(item) + " of menu " + std::to_string(menu);
    }
    return {};
}

RecordWalk walk_records(std::span<const std::uint8_t> file) {
    RecordWalk walk;
    constexpr std::size_t header_start = PresentationHeader::file_offset;
    std::array<std::uint8_t, PresentationHeader::stored_size> header_bytes{};
    if (file.size() > header_start) {
        const auto present = file.subspan(header_start, std::min(file.size() - header_start, header_bytes.size()));
        std::copy(present.begin(), present.end(), header_bytes.begin());
        walk.header_bytes = present.size();
    }
    walk.header = player::decode_header(header_bytes);
    if (!walk.whole_header()) {
        walk.cut = CutRecord{CutRecord::Kind::header, 0, 0, header_start, PresentationHeader::stored_size};
        return walk;
    }
    const auto fits = [&](std::size_t offset, std::size_t size) {
        return offset <= file.size() && size <= file.size() - offset;
    };
    std::size_t offset = header_start + PresentationHeader::stored_size;
    for (int m = 1; m <= walk.header.menu_count; ++m) {
        if (!fits(offset, MenuRecord::stored_size)) {
            walk.cut = CutRecord{CutRecord::Kind::menu, m, 0, offset, MenuRecord::stored_size};
            return walk;
        }
        WalkedMenu& menu = walk.menus.emplace_back();
        menu.offset = offset;
        menu.bytes = file.subspan(offset, MenuRecord::stored_size);
        menu.record = player::decode_menu(menu.bytes.first<MenuRecord::stored_size>());
        offset += MenuRecord::stored_size;
        for (int k = 1; k <= menu.record.item_count; ++k) {
            if (!fits(offset, ItemRecord::stored_size)) {
                walk.cut = CutRecord{CutRecord::Kind::item, m, k, offset, ItemRecord::stored_size};
                return walk;
            }
            menu.items.push_back(player::decode_item(file.subspan(offset).first<ItemRecord::stored_size>()));
            offset += ItemRecord::stored_size;
        }
    }
    walk.records_end = offset;
    return walk;
}

}  // namespace tools
