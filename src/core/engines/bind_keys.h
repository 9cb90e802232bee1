// What kind of value a bind key names, for the decisions that do not depend
// on the engine: where a bound link's value goes, which binds are dates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moxal {

namespace html {
class Node;
}

// A key whose value is an address: "url", "link", "permalink", "href",
// "author.url", and any key ending in "_url", ".url" or "-url". A bind on a
// link writes such a value into its href and any other value into its text.
bool is_url_bind_key(std::string_view key);

// A key bound to the entry's date: "date", "publish_date", "publishdate".
bool is_date_bind_key(std::string_view key);

// The attribute a bind of `key` on `element` writes its value into, or
// nullopt when the value replaces the element's content. An image takes it
// in `src`. A link takes an address in its `href` and never
// puts anything else there. Otherwise the first of `data-src`, `data-bg`,
// `data-background`, `src` and `href` the element carries takes it; a link
// that has none of them takes an address in a new `href`.
std::optional<std::string> bind_target_attribute(const html::Node& element, std::string_view key);

}  // namespace moxal
