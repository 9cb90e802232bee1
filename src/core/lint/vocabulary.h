// The annotation vocabulary as the checks know it: every data-moxal-*
// attribute the conversion or an engine reads, the values of the attributes
// with a closed set of values, and the bind keys that some engine maps to a
// field of its own (any other key reads a custom field of that name).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace moxal::lint {

std::span<const std::string_view> known_attributes();
// The allowed values of an attribute with a closed set, else an empty span.
std::span<const std::string_view> known_values(std::string_view attribute);
// Whether `value` is allowed: block keep and ignore markers compare trimmed
// and in any case, the others exactly (as the conversion reads them).
bool is_known_value(std::string_view attribute, std::string_view value);
std::span<const std::string_view> known_bind_keys();
bool is_known_bind_key(std::string_view key);  // trimmed, any case
// Bind keys that name a field of an entry (a post, a page of a section): they
// mean something inside a loop or on a page that shows one entry.
bool is_entry_field(std::string_view key);

// The closest of `names` to `word` when it is near enough to be a typo.
std::optional<std::string> closest_name(std::string_view word,
                                        std::span<const std::string_view> names);

}  // namespace moxal::lint
