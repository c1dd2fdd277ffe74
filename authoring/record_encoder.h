#pragma once

// The byte images of presentation records, the exact inverse of the player's decoding.

#include <array>
#include <cstdint>
#include <string_view>

#include "player/records.h"

namespace authoring {

template <std::size_t Capacity>
player::BoundedString<Capacity> bounded(std::string_view text) {
    player::BoundedString<Capacity> string;
    const std::size_t length = text.size() < Capacity ? text.size() : Capacity;
    string.length = static_cast<std::uint8_t>(length);
    for (std::size_t i = 0; i < length; ++i) string.characters[i] = text[i];
    return string;
}

std::array<std::uint8_t, player::ItemRecord::stored_size> encode_item(const player::ItemRecord& item);
std::array<std::uint8_t, player::FrameLayout::stored_size> encode_frame(const player::FrameLayout& frame);
std::array<std::uint8_t, player::PresentationHeader::stored_size> encode_header(
    const player::PresentationHeader& header);
// The item slots are written as zeros: the player never reads them.
std::array<std::uint8_t, player::MenuRecord::stored_size> encode_menu(const player::MenuRecord& menu);

}  // namespace authoring
