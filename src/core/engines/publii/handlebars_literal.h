// Template text that Handlebars (Publii's themes) prints exactly as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moxal::publii {

// Each "{{" of the piece escaped as `\{{`. A backslash of the piece right
// before "{{" would turn the escape into a printed backslash and a live
// mustache, so such a run of backslashes gets one more (Handlebars prints
// "\\" before a mustache as "\") and an empty comment `{{!}}` before the
// escape; a piece ending in a backslash gets the same, as the theme's own
// mustache may follow it. nullopt for any other piece.
std::optional<std::string> escape_literal(std::string_view html);

}  // namespace moxal::publii
