/*
 * Swaps a theme folder for a copy of a skeleton folder; files added to the old theme by hand are
 * not kept.
 */
#include "core/engines/converter/theme_folder.h"

#include "core/util/error.h"
#include "core/util/fs_utils.h"

namespace moxal {

namespace fs = std::filesystem;

void reset_theme_from_skeleton(const fs::path& theme_dir, const fs::path& skeleton_dir) {
    std::error_code ec;
    if (!fs::is_directory(skeleton_dir, ec)) {
        throw Error("Theme skeleton not found: " + skeleton_dir.string());
    }
    // Normalizing first catches spellings such as "/themes/..", which becomes "/" and has no
    // relative path.
    if (theme_dir.empty() || !fs::absolute(theme_dir).lexically_normal().has_relative_path()) {
        throw Error("Refusing to replace the folder " + theme_dir.string());
    }
    fs_utils::remove_tree(theme_dir);
    fs_utils::copy_tree(skeleton_dir, theme_dir);
}

}  // namespace moxal
