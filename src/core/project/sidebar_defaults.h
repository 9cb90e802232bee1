// The defaults of the manifest's `sidebar` record (the project's one widget
// area), shared by the assignment editor and the theme writer that registers
// the area.
#pragma once

#include <string_view>

namespace moxal {

inline constexpr std::string_view kDefaultSidebarId = "primary-sidebar";
inline constexpr std::string_view kDefaultSidebarName = "Primary Sidebar";
inline constexpr std::string_view kDefaultSidebarDescription = "Main theme sidebar widget area";

}  // namespace moxal
