// Re-creating a theme folder from an engine's skeleton, for the exporters'
// init_from_skeleton. The checks come before anything is deleted, so a failed
// start keeps the old theme.
#pragma once

#include <filesystem>
#include <string_view>

namespace moxal {

// The engine's skeleton folder, `<templates_root>/theme_skeleton` made
// absolute. Throws moxal::Error "<engine_title> theme skeleton not found at:
// <path>" (followed by a line naming the expected place when `with_hint`)
// when it is not a folder.
std::filesystem::path find_theme_skeleton(const std::filesystem::path& templates_root,
                                          std::string_view engine_title, bool with_hint = true);

// Deletes `folder` (a theme, or the bundle that holds one) when it exists and
// creates its parent. Throws moxal::Error, deleting nothing, when `folder` is
// empty or a filesystem root.
void clear_theme_folder(const std::filesystem::path& folder);

// Deletes `theme_dir` when it exists and copies `skeleton_dir` into its place.
// Throws moxal::Error when the skeleton folder is missing (nothing is deleted
// then) or when `theme_dir` is empty or a filesystem root.
void reset_theme_from_skeleton(const std::filesystem::path& theme_dir,
                               const std::filesystem::path& skeleton_dir);

}  // namespace moxal
