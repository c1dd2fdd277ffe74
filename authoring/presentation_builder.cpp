#include "authoring/presentation_builder.h"

#include <algorithm>
#include <cassert>

#include "authoring/record_encoder.h"

namespace authoring {

namespace {

template <std::size_t N>
void append(std::vector<std::uint8_t>& out, const std::array<std::uint8_t, N>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

ScreenId PresentationBuilder::add_screen(ScreenImage image) {
    screens_.push_back(std::move(image));
    return screens_.size() - 1;
}

std::size_t PresentationBuilder::records_size() const {
    std::size_t size = player::PresentationHeader::file_offset + player::PresentationHeader::stored_size;
    for (const MenuSpec& menu : menus) {
        size += player::MenuRecord::stored_size + menu.items.size() * player::ItemRecord::stored_size;
    }
    return size;
}

player::ScreenRange PresentationBuilder::range_of(ScreenId screen) const {
    std::size_t start = records_size();
    for (ScreenId earlier = 0; earlier < screen; ++earlier) start += screens_.at(earlier).size();
    const std::size_t end = start + screens_.at(screen).size();
    return {static_cast<std::int32_t>(start), static_cast<std::int32_t>(end)};
}

std::vector<std::uint8_t> PresentationBuilder::build() const {
    assert(menus.size() <= 255);
    const auto resolve = [this](player::ScreenRange given, const std::optional<ScreenId>& screen) {
        return screen ? range_of(*screen) : given;
    };

    player::PresentationHeader built_header = header;
    built_header.menu_count = static_cast<std::uint8_t>(menus.size());
    built_header.intro_item.screen = resolve(header.intro_item.screen, intro_screen);
    built_header.exit_item.screen = resolve(header.exit_item.screen, exit_screen);
    built_header.frame.frame_screen = resolve(header.frame.frame_screen, frame_screen);

    std::vector<std::uint8_t> file{first_byte};
    append(file, encode_header(built_header));
    for (const MenuSpec& menu : menus) {
        assert(menu.items.size() <= 255);
        player::MenuRecord record = menu.record;
        record.item_count = static_cast<std::uint8_t>(menu.items.size());
        record.background = resolve(menu.record.background, menu.background);
        append(file, encode_menu(record));
        for (const ItemSpec& item : menu.items) {
            player::ItemRecord item_record = item.record;
            item_record.screen = resolve(item.record.screen, item.screen);
            append(file, encode_item(item_record));
        }
    }
    for (const ScreenImage& screen : screens_) file.insert(file.end(), screen.begin(), screen.end());
    return file;
}

player::ItemRecord make_item(player::ItemAction action, std::string_view normal_label,
                             std::string_view selected_label, std::uint8_t column, std::uint8_t row) {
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
    image.reserve(lines.size() * 160);
    for (const std::string& line : lines) {
        for (std::size_t column = 0; column < 80; ++column) {
            image.push_back(column < line.size() ? static_cast<std::uint8_t>(line[column]) : ' ');
            image.push_back(attribute);
        }
    }
    return image;
}

}  // namespace authoring
