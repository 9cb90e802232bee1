/*
 * Keeps the annotation names, closed value sets and bind keys in fixed tables and answers lookups
 * on them. The page checks first ask whether a word is known and call closest_name() only for one
 * that was rejected. Most lookups lower the input but not the tables, so table entries must be in
 * lower case. The returned spans point into static arrays and stay valid for the whole run.
 */
#include "core/lint/vocabulary.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/util/text.h"

namespace moxal::lint {

namespace {

// The size must match the number of entries: with too few, the array is filled up with empty
// views, and PageChecker's substr() past the prefix would throw on them. For the same reason each
// name has to begin with "data-moxal-".
constexpr std::array<std::string_view, 15> kAttributes{
    "data-moxal-partial",
    "data-moxal-block",
    "data-moxal-loop",
    "data-moxal-item",
    "data-moxal-translate",
    "data-moxal-bind",
    "data-moxal-if",
    "data-moxal-link",
    "data-moxal-partial-override",
    "data-moxal-menu",
    "data-moxal-cta",
    "data-moxal-active-class",
    "data-moxal-disabled-class",
    "data-moxal-pagination",
    "data-moxal-responsive-shim",
};

// The last three are matched trimmed and in any case, the others exactly; is_known_value() makes
// the difference.
constexpr std::array<std::string_view, 7> kBlockValues{
    "main", "content", "content-body", "content-slot", "preserve", "protected", "ignore",
};

constexpr std::array<std::string_view, 7> kPaginationValues{
    "previous", "next", "current", "next-page", "previous-page", "pages", "page",
};

// Keys with a field of their own in at least one engine (Publii has the most).
constexpr std::array<std::string_view, 29> kBindKeys{
    "title",
    "author",
    "author.name",
    "author_name",
    "author.url",
    "author_url",
    "author.description",
    "author.bio",
    "author_bio",
    "author.avatar",
    "author.image",
    "author_avatar",
    "date",
    "publish_date",
    "publishdate",
    "summary",
    "description",
    "category",
    "tag",
    "tags",
    "featured_image",
    "featuredimage",
    "image",
    "url",
    "permalink",
    "link",
    "content",
    "body",
    "text",
};

// Keys that are meaningful without an entry: a page's own title and text.
constexpr std::array<std::string_view, 6> kPageFields{
    "title", "description", "summary", "content", "body", "text",
};

bool contains(std::span<const std::string_view> names, std::string_view value) {
    return std::find(names.begin(), names.end(), value) != names.end();
}

// Edits (insert, delete, replace, swap of neighbours) between two words:
// "titel" is one swap from "title".
std::size_t edit_distance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i bytes of a and the first j bytes of b. The extra
    // row and column stand for the empty prefix, which is i deletions or j insertions away.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Without this step a swap would cost two replacements. For "titel" and "title" the
            // last two letters are crossed, so the result is d[3][3] + 1, which is 1 because "tit"
            // equals "tit".
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::span<const std::string_view> known_attributes() {
    return kAttributes;
}

// An empty span means that any value goes, not that none does; is_known_value() depends on this.
std::span<const std::string_view> known_values(std::string_view attribute) {
    if (attribute == "data-moxal-block") {
        return kBlockValues;
    }
    if (attribute == "data-moxal-pagination") {
        return kPaginationValues;
    }
    return {};
}

bool is_known_value(std::string_view attribute, std::string_view value) {
    std::span<const std::string_view> values = known_values(attribute);
    if (values.empty()) {
        return true;
    }
    // "Ignore" and " preserve " pass, but "Main" and " main" do not. Pagination values, below, are
    // accepted trimmed and in any case.
    if (attribute == "data-moxal-block") {
        const std::string lower = text::to_lower(text::trim(value));
        if (lower == "preserve" || lower == "protected" || lower == "ignore") {
            return true;
        }
        return contains(values, value);
    }
    return contains(values, text::to_lower(text::trim(value)));
}

std::span<const std::string_view> known_bind_keys() {
    return kBindKeys;
}

bool is_known_bind_key(std::string_view key) {
    return contains(kBindKeys, text::to_lower(text::trim(key)));
}

// Worked out by subtraction: "date" is an entry field, "title" is not, and neither is a custom key
// such as "price". A key added to kBindKeys counts as an entry field unless it is put in
// kPageFields as well.
bool is_entry_field(std::string_view key) {
    const std::string lower = text::to_lower(text::trim(key));
    return contains(kBindKeys, lower) && !contains(kPageFields, lower);
}

// Only the word is trimmed and lowered. The limit depends on the candidate and not on the word:
// "url" allows 1 edit, "featured_image" with its 14 characters allows 4.
std::optional<std::string> closest_name(std::string_view word,
                                        std::span<const std::string_view> names) {
    const std::string lower = text::to_lower(text::trim(word));
    std::optional<std::string> best;
    std::size_t best_distance = 0;
    for (std::string_view name : names) {
        std::size_t d = edit_distance(lower, name);
        // A third of the name may differ, at least one character.
        const std::size_t limit = std::max<std::size_t>(1, name.size() / 3);
        // The strict comparison keeps the earlier name on a tie, so table order matters: "tagz" is
        // one edit from both "tag" and "tags" and yields "tag". The test of `best` lets the first
        // match in, as best_distance has no meaning before that.
        if (d <= limit && (!best || d < best_distance)) {
            best = std::string(name);
            best_distance = d;
        }
    }
    return best;
}

}  // namespace moxal::lint
