/*
 * Sorts bind keys into addresses and dates and picks the attribute a bound value belongs in. The
 * two key tests trim and lower-case the key before comparing it with fixed lists, so the list
 * entries must be lower case. bind_target_attribute combines the address test with the element's
 * tag and attributes.
 */
#include "core/engines/bind_keys.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/html/node.h"
#include "core/util/text.h"

namespace moxal {

namespace {

constexpr std::array<std::string_view, 5> kUrlKeys{"url", "link", "permalink", "href",
                                                   "author.url"};
// The separator belongs to the suffix: "image_url" matches, "curl" does not.
constexpr std::array<std::string_view, 3> kUrlSuffixes{"_url", ".url", "-url"};
constexpr std::array<std::string_view, 3> kDateKeys{"date", "publish_date", "publishdate"};

template <size_t N>
bool one_of(const std::string& key, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), key) != names.end();
}

}  // namespace

bool is_url_bind_key(std::string_view key) {
    std::string lower = text::to_lower(text::trim(key));
    if (one_of(lower, kUrlKeys)) {
        return true;
    }
    return std::any_of(kUrlSuffixes.begin(), kUrlSuffixes.end(),
                       [&](std::string_view suffix) { return text::ends_with(lower, suffix); });
}

bool is_date_bind_key(std::string_view key) {
    return one_of(text::to_lower(text::trim(key)), kDateKeys);
}

std::optional<std::string> bind_target_attribute(const html::Node& element, std::string_view key) {
    if (element.is("img")) {
        return "src";
    }
    const bool link = element.is("a");
    const bool address = is_url_bind_key(key);
    // Tested before the list below, so a link with both href and data-bg takes "url" in href,
    // while a key such as "image" goes to data-bg.
    if (link && address && element.has_attr("href")) {
        return "href";
    }
    for (std::string_view name : {"data-src", "data-bg", "data-background", "src", "href"}) {
        // A link's href is the place for an address only.
        if (element.has_attr(name) && !(link && name == "href")) {
            return std::string(name);
        }
    }
    if (link && address) {
        return "href";  // a link without one gets it
    }
    return std::nullopt;
}

}  // namespace moxal
