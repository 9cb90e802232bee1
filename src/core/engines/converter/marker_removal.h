// The last step of a conversion: no conversion marker (data-moxal-*) stays in
// a generated template.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace moxal {

namespace html {
class Node;
}

// True when `text` holds "data-moxal-" in any case.
bool holds_marker(std::string_view text);

// `text` with every data-moxal-* attribute left out of its start tags (script
// and style bodies and template code inside tags are left as they are).
std::string remove_marker_attributes(std::string_view text);

// Every data-moxal-* attribute removed from the elements under `root`.
void remove_marker_attributes(html::Node& root);
// The same for `element`'s own attributes only.
void remove_own_marker_attributes(html::Node& element);

// Every data-moxal-* attribute removed from the template files of the theme
// folder (by extension; links are not followed).
void remove_markers_from_theme(const std::filesystem::path& theme_root);
// The same for the given files only (those a conversion wrote, as recorded by
// fs_utils::WrittenFiles), as far as they are template files inside
// `theme_root`; files since deleted are passed over.
void remove_markers_from_files(const std::filesystem::path& theme_root,
                               const std::vector<std::filesystem::path>& files);

}  // namespace moxal
