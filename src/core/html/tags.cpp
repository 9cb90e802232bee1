#include "core/html/tags.h"

#include <algorithm>
#include <array>
#include <utility>

namespace moxal::html {

namespace {

constexpr std::size_t kCount = static_cast<std::size_t>(Tag::count_);

struct TagRow {
    std::string_view name;
    std::uint32_t flags;
};

constexpr std::array<TagRow, kCount> kRows = {{{"", 0},
#define MOXAL_HTML_TAG_ROW(id, name, flags) {name, flags},
                                               MOXAL_HTML_KNOWN_TAGS(MOXAL_HTML_TAG_ROW)
#undef MOXAL_HTML_TAG_ROW
}};

// Name strings that live as long as the program, so that every node of a
// known element can share one.
const std::array<std::string, kCount>& names() {
    static const std::array<std::string, kCount> strings = [] {
        std::array<std::string, kCount> out;
        for (std::size_t i = 0; i < kCount; ++i) {
            out[i] = std::string(kRows[i].name);
        }
        return out;
    }();
    return strings;
}

// The rows are listed alphabetically, which `find_tag` relies on.
constexpr bool rows_sorted() {
    for (std::size_t i = 2; i < kCount; ++i) {
        if (!(kRows[i - 1].name < kRows[i].name)) {
            return false;
        }
    }
    return true;
}
static_assert(rows_sorted(), "MOXAL_HTML_KNOWN_TAGS must be sorted by name");

}  // namespace

Tag find_tag(std::string_view name) {
    auto first = kRows.begin() + 1;
    auto it = std::lower_bound(first, kRows.end(), name,
                               [](const TagRow& row, std::string_view n) { return row.name < n; });
    if (it == kRows.end() || it->name != name) {
        return Tag::unknown;
    }
    return static_cast<Tag>(it - kRows.begin());
}

const std::string& tag_name(Tag tag) {
    return names()[static_cast<std::size_t>(tag)];
}

std::uint32_t tag_flags(Tag tag) {
    return kRows[static_cast<std::size_t>(tag)].flags;
}

}  // namespace moxal::html
