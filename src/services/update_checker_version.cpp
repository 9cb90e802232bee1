/*
 * Reads digit runs into three places and compares them in order, so 1.9.3 is older than 1.10.0.
 */
#include "services/update_checker_version.h"

#include <limits>

namespace moxal {

namespace {

constexpr std::uint64_t MAX_PLACE = std::numeric_limits<std::uint64_t>::max();

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Adds one digit, saturating instead of wrapping around.
std::uint64_t append_digit(std::uint64_t value, char digit) {
    const auto d = static_cast<std::uint64_t>(digit - '0');
    // Tested before multiplying. With value 1844674407370955161, digit 5 still fits exactly, while
    // digit 6 gives the maximum.
    if (value > (MAX_PLACE - d) / 10) {
        return MAX_PLACE;
    }
    return value * 10 + d;
}

}  // namespace

VersionTuple _version_tuple(std::string_view text) {
    VersionTuple places{0, 0, 0};
    std::size_t filled = 0;
    std::size_t i = 0;
    while (i < text.size() && filled < places.size()) {
        if (!is_digit(text[i])) {
            ++i;
            continue;
        }
        std::uint64_t value = 0;
        for (; i < text.size() && is_digit(text[i]); ++i) {
            value = append_digit(value, text[i]);
        }
        places[filled++] = value;
    }
    return places;
}

bool version_older(std::string_view a, std::string_view b) {
    // Array comparison decides at the first differing place; "1.2" and "1.2.0" are equal, so
    // neither is older.
    return _version_tuple(a) < _version_tuple(b);
}

}  // namespace moxal
