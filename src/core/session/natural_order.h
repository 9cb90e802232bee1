// The order in which people expect file names: runs of digits compare by
// their value ("p2" before "p10"), letters without regard to case, and
// names equal in that sense by their bytes, so that the order is total.
#pragma once

#include <string_view>

namespace moxal::session {

// Negative, zero or positive as `a` sorts before, with or after `b`.
int natural_compare(std::string_view a, std::string_view b);

inline bool natural_less(std::string_view a, std::string_view b) {
    return natural_compare(a, b) < 0;
}

}  // namespace moxal::session
