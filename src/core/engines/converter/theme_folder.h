// Re-creating a theme folder from an engine's skeleton, for the exporters'
// init_from_skeleton. The checks come before anything is deleted.
#pragma once

#include <filesystem>

namespace moxal {

// Deletes `theme_dir` when it exists and copies `skeleton_dir` into its place.
// Throws moxal::Error when the skeleton folder is missing (nothing is deleted
// then) or when `theme_dir` is empty or a filesystem root.
void reset_theme_from_skeleton(const std::filesystem::path& theme_dir,
                               const std::filesystem::path& skeleton_dir);

}  // namespace moxal
