// Publii's search hooks: search forms of the source become the place where a
// Publii search plugin puts its input, and the search template shows the
// plugin's input and results.
#pragma once

#include <filesystem>
#include <string>

namespace moxal::html {
class Node;
}

namespace moxal::publii {

// Replaces every search form inside `root` by a div that keeps the form's
// labels and decoration and ends with `{{{@customSearchInput}}}`. Returns how
// many forms were replaced.
int replace_search_forms(html::Node& root);

// The same in every partial except `menu.hbs`; a partial without search forms
// is left untouched.
void replace_search_forms_in_partials(const std::filesystem::path& partials_dir);

// The search template with Publii's search input and results hooks.
std::string complete_search_text(const std::string& text);
void complete_search_template(const std::filesystem::path& theme_root);

}  // namespace moxal::publii
