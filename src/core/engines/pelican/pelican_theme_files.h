// The texts of the Pelican theme's own files: the fallback templates, the
// settings module `themeconf.py`, the read-me, and the base layout with its
// default includes added.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace moxal {

// The twelve templates Pelican needs, as (file name, text) with LF line ends;
// the exporter writes those that no page of the template produced.
const std::vector<std::pair<std::string, std::string>>& pelican_fallback_templates();

// A Python string literal in single quotes. Quotes, backslashes and control
// characters are escaped, so any slug gives a module that imports.
std::string python_string_literal(std::string_view value);

// `themeconf.py`: the landing page slugs, de-duplicated and sorted, as static
// paths that Pelican excludes from articles and pages; with a page size, the
// pagination of the written templates that page through their articles.
std::string pelican_themeconf(std::vector<std::string> slugs, int page_size = 0,
                              std::vector<std::string> paginated_templates = {});

// `README.md` for a theme name (trimmed; "Moxal Theme" when blank).
std::string pelican_readme(const std::string& theme_name);

// The base layout with the named partials ("nav", "footer", "scripts")
// included where it lacks them. A layout without a content block is returned
// unchanged.
std::string pelican_add_default_includes(std::string base,
                                         const std::vector<std::string>& partial_names);

}  // namespace moxal
