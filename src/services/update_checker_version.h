// Version numbers of the update feed: the first three runs of decimal digits
// of a text, compared place by place. Plain C++, so the rules are easy to
// test by table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace moxal {

using VersionTuple = std::array<std::uint64_t, 3>;

// Every run of decimal digits as a whole number, in order; missing places are
// 0 and only the first three count ("1.10.3-beta2" reads as 1.10.3). A run
// too long for 64 bits counts as the largest number.
VersionTuple _version_tuple(std::string_view text);

// True when version `a` is older than version `b`.
bool version_older(std::string_view a, std::string_view b);

}  // namespace moxal
