// The two description files of an Eleventy theme bundle: the configuration
// `eleventy.config.js`, meant for the root of the Eleventy project that holds
// the bundle under `themes/<folder>`, and the read-me that explains that.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/engines/eleventy/eleventy_settings.h"

namespace moxal {

// The filter the configuration adds for bound dates: `value | moxalDate:
// "%B %-d, %Y"` prints the date in UTC with the strftime directives %Y, %B,
// %b, %m, %-m, %d and %-d.
inline constexpr std::string_view kEleventyDateFilter = "moxalDate";

// `eleventy.config.js`: the date filter, one collection per section name ("blog" when there
// are none), the theme's assets passed through to "/assets", and the
// includes, layouts and data folders inside `themes/<theme_folder>`.
std::string eleventy_config_js(const std::string& theme_folder, const EleventyFolders& folders,
                               const std::vector<std::string>& section_names);

// `README.md` for a theme name (trimmed; "Moxal Theme" when blank).
std::string eleventy_readme(const std::string& theme_name, const std::string& theme_folder,
                            const EleventyFolders& folders);

// A JavaScript string literal in double quotes; quotes, backslashes and
// control characters are escaped so that any folder name keeps the file valid.
std::string js_string(const std::string& value);

}  // namespace moxal
