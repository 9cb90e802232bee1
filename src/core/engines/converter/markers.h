// The attributes that annotate a template, and the values the conversion
// reads from them.
#pragma once

#include <array>
#include <string_view>

namespace moxal::converter_detail {

// What every marker's name begins with.
inline constexpr std::string_view marker_prefix = "data-moxal-";
inline constexpr std::string_view partial_attr = "data-moxal-partial";
inline constexpr std::string_view block_attr = "data-moxal-block";
inline constexpr std::string_view loop_attr = "data-moxal-loop";
inline constexpr std::string_view item_attr = "data-moxal-item";
inline constexpr std::string_view bind_attr = "data-moxal-bind";
inline constexpr std::string_view link_attr = "data-moxal-link";
inline constexpr std::string_view if_attr = "data-moxal-if";
inline constexpr std::string_view translate_attr = "data-moxal-translate";
inline constexpr std::string_view override_attr = "data-moxal-partial-override";

// Block marker values that keep an element in a collapsed content body.
inline constexpr std::array<std::string_view, 2> kKeepBlockValues{"preserve", "protected"};
// Without static folders, asset URLs are recognised by these leading folders.
inline constexpr std::array<std::string_view, 5> kAssetRootPrefixes{"assets/", "images/", "img/",
                                                                    "fonts/", "font/"};

}  // namespace moxal::converter_detail
