#include "authoring/presentation_builder.h"

#include <algorithm>

#include "authoring/record_encoder.h"
#include "console/screen_geometry.h"

namespace authoring {

namespace {

template <std::size_t N>
void append(std::vector<std::uint8_t>& out, const std::array<std::uint8_t, N>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

ScreenId PresentationBuilder::add_screen(ScreenImage image, std::optional<std::uint32_t> offset) {
    screens_.push_back({std::move(image), offset});
    return screens_.size() - 1;
}

std::size_t PresentationBuilder::records_size() const {
    std::size_t size = player::PresentationHeader::file_offset + player::PresentationHeader::stored_size;
    for (const MenuSpec& menu : menus) {
        size += player::MenuRecord::stored_size + menu.items.size() * player::ItemRecord::stored_size;
    }
    return size;
}

std::vector<ScreenPlace> PresentationBuilder::screen_places() const {
    // Offsets are 32-bit and images far smaller than 2^32 bytes: no sum below overflows 64 bits.
    std::uint64_t next = records_size();
    for (const PlacedScreen& placed : screens_) {
        if (placed.offset) next = std::max<std::uint64_t>(next, std::uint64_t{*placed.offset} + placed.image.size());
    }
    std::vector<ScreenPlace> places;
    places.reserve(screens_.size());
    for (const PlacedScreen& placed : screens_) {
        const std::uint64_t start = placed.offset ? *placed.offset : next;
        places.push_back({start, start + placed.image.size()});
        if (!placed.offset) next = places.back().end;
    }
    return places;
}

namespace {

std::optional<player::ScreenRange> range_at(const ScreenPlace& place) {
    if (!place.fits()) return std::nullopt;
    return player::ScreenRange{static_cast<std::int32_t>(place.start), static_cast<std::int32_t>(place.end)};
}

}  // namespace

std::optional<player::ScreenRange> PresentationBuilder::range_of(ScreenId screen) const {
    return range_at(screen_places().at(screen));
}

std::optional<std::vector<std::uint8_t>> PresentationBuilder::build() const {
    if (menus.size() > max_menus) return std::nullopt;
    for (const MenuSpec& menu : menus) {
        if (menu.items.size() > max_items) return std::nullopt;
    }
    const std::vector<ScreenPlace> places = screen_places();
    std::vector<player::ScreenRange> ranges;
    std::size_t file_size = records_size();
    for (const ScreenPlace& place : places) {
        const auto range = range_at(place);
        if (!range) return std::nullopt;
        ranges.push_back(*range);
        file_size = std::max(file_size, static_cast<std::size_t>(place.end));
    }
    const auto resolve = [&](player::ScreenRange given, const std::optional<ScreenId>& screen) {
        return screen ? ranges.at(*screen) : given;
    };

    player::PresentationHeader built_header = header;
    built_header.menu_count = static_cast<std::uint8_t>(menus.size());
    built_header.intro_item.screen = resolve(header.intro_item.screen, intro_screen);
    built_header.exit_item.screen = resolve(header.exit_item.screen, exit_screen);
    built_header.frame.frame_screen = resolve(header.frame.frame_screen, frame_screen);

    std::vector<std::uint8_t> file{first_byte};
    file.reserve(file_size);
    append(file, encode_header(built_header));
    for (const MenuSpec& menu : menus) {
        player::MenuRecord record = menu.record;
        record.item_count = static_cast<std::uint8_t>(menu.items.size());
        record.background = resolve(menu.record.background, menu.background);
        const std::size_t menu_start = file.size();
        append(file, encode_menu(record));
        if (menu.stored_slots) {
            std::copy(menu.stored_slots->begin(), menu.stored_slots->end(),
                      file.begin() + static_cast<std::ptrdiff_t>(menu_start + player::MenuRecord::Offsets::item_slots));
        }
        for (const ItemSpec& item : menu.items) {
            player::ItemRecord item_record = item.record;
            item_record.screen = resolve(item.record.screen, item.screen);
            append(file, encode_item(item_record));
        }
    }
    file.resize(file_size, 0);
    for (std::size_t id = 0; id < screens_.size(); ++id) {
        const ScreenImage& image = screens_[id].image;
        std::copy(image.begin(), image.end(), file.begin() + static_cast<std::ptrdiff_t>(places[id].start));
    }
    return file;
}

player::ItemRecord make_item(player::ItemAction action, std::string_view normal_label, std::string_view selected_label,
                             std::uint8_t column, std::uint8_t row) {
    player::ItemRecord item;
    item.action = action;
    item.normal_label = bounded<40>(normal_label);
    item.selected_label = bounded<40>(selected_label);
    item.column = column;
    item.row = row;
    return item;
}

ScreenImage text_screen(const std::vector<std::string>& lines, std::uint8_t attribute) {
    ScreenImage image;
    image.reserve(lines.size() * console::line_bytes);
    for (const std::string& line : lines) {
        for (std::size_t column = 0; column < static_cast<std::size_t>(console::screen_columns); ++column) {
            image.push_back(column < line.size() ? static_cast<std::uint8_t>(line[column]) : ' ');
            image.push_back(attribute);
        }
    }
    return image;
}

}  // namespace authoring
