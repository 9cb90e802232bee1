#include "core/html/tags.h"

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

// The rows are listed alphabetically, so that a missing or doubled name shows.
constexpr bool rows_sorted() {
    for (std::size_t i = 2; i < kCount; ++i) {
        if (!(kRows[i - 1].name < kRows[i].name)) {
            return false;
        }
    }
    return true;
}
static_assert(rows_sorted(), "MOXAL_HTML_KNOWN_TAGS must be sorted by name");

constexpr std::size_t longest_name() {
    std::size_t longest = 0;
    for (const TagRow& row : kRows) {
        longest = row.name.size() > longest ? row.name.size() : longest;
    }
    return longest;
}

}  // namespace

// Names are looked up for every tag read, so through a small open-addressing
// hash table rather than a binary search.
class TagIndex {
  public:
    TagIndex() {
        for (std::size_t i = 1; i < kCount; ++i) {
            std::size_t slot = hash(kRows[i].name);
            while (slots_[slot] != 0) {
                slot = (slot + 1) & kMask;
            }
            slots_[slot] = static_cast<std::uint16_t>(i);
        }
    }

    Tag find(std::string_view name) const {
        if (name.empty() || name.size() > kLongestName) {
            return Tag::unknown;
        }
        for (std::size_t slot = hash(name);; slot = (slot + 1) & kMask) {
            const std::uint16_t i = slots_[slot];
            if (i == 0) {
                return Tag::unknown;
            }
            if (kRows[i].name == name) {
                return static_cast<Tag>(i);
            }
        }
    }

  private:
    static constexpr std::size_t kSize = 512;  // a power of two, > 3x the names
    static constexpr std::size_t kMask = kSize - 1;
    static constexpr std::size_t kLongestName = longest_name();

    static std::size_t hash(std::string_view n) {
        const auto c = [&](std::size_t i) { return std::size_t{static_cast<unsigned char>(n[i])}; };
        return (n.size() * 131 + c(0) * 31 + c(n.size() - 1) * 7 + c(n.size() / 2)) & kMask;
    }

    std::array<std::uint16_t, kSize> slots_{};
};

Tag find_tag(std::string_view name) {
    static const TagIndex index;
    return index.find(name);
}

const std::string& tag_name(Tag tag) {
    return names()[static_cast<std::size_t>(tag)];
}

}  // namespace moxal::html
