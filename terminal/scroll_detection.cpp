#include "terminal/scroll_detection.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace terminal {

namespace {

constexpr int rows = console::screen_rows;
constexpr std::size_t columns = console::screen_columns;
// More candidates than this are never worth the time: each costs a trial frame.
constexpr std::size_t most_candidates = 6;

using RowHashes = std::array<std::uint64_t, rows + 1>;  // 1-based

RowHashes row_hashes(const PageLooks& page) {
    RowHashes hashes{};
    for (int row = 1; row <= rows; ++row) {
        std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
        const auto mix = [&hash](std::uint64_t value) {
            hash ^= value;
            hash *= 1099511628211ULL;
        };
        for (std::size_t cell = static_cast<std::size_t>(row - 1) * columns;
             cell < static_cast<std::size_t>(row) * columns; ++cell) {
            mix(page[cell].glyph);
            mix(page[cell].foreground);
            mix(page[cell].background);
        }
        hashes[static_cast<std::size_t>(row)] = hash;
    }
    return hashes;
}

bool same_row(const PageLooks& a, int row_a, const PageLooks& b, int row_b) {
    const auto first_a = a.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row_a - 1) * columns);
    const auto first_b = b.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row_b - 1) * columns);
    return std::equal(first_a, first_a + static_cast<std::ptrdiff_t>(columns), first_b);
}

}  // namespace

std::vector<BandShift> find_band_shifts(const PageLooks& shown, const PageLooks& wanted) {
    const RowHashes shown_hashes = row_hashes(shown);
    const RowHashes wanted_hashes = row_hashes(wanted);
    const auto matches = [&](int row, int source) {
        return wanted_hashes[static_cast<std::size_t>(row)] == shown_hashes[static_cast<std::size_t>(source)] &&
               same_row(wanted, row, shown, source);
    };
    std::vector<bool> right_now(rows + 1);
    for (int row = 1; row <= rows; ++row) right_now[static_cast<std::size_t>(row)] = matches(row, row);

    std::vector<std::pair<int, BandShift>> found;  // rows made right, shift
    for (int distance = -(rows - 1); distance <= rows - 1; ++distance) {
        if (distance == 0) continue;
        // Row r shows shown row r + distance after the shift.
        const int first = std::max(1, 1 - distance);
        const int last = std::min(rows, rows - distance);
        for (int row = first; row <= last;) {
            if (!matches(row, row + distance)) {
                ++row;
                continue;
            }
            const int run_start = row;
            int gained = 0;
            while (row <= last && matches(row, row + distance)) {
                gained += right_now[static_cast<std::size_t>(row)] ? 0 : 1;
                ++row;
            }
            if (gained == 0) continue;
            const int run_end = row - 1;
            const BandShift shift = distance > 0 ? BandShift{run_start, run_end + distance, distance}
                                                 : BandShift{run_start + distance, run_end, distance};
            found.emplace_back(gained, shift);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<BandShift> shifts;
    for (std::size_t index = 0; index < found.size() && index < most_candidates; ++index) {
        shifts.push_back(found[index].second);
    }
    return shifts;
}

}  // namespace terminal
