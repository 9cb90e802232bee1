/*
 * Finds a skeleton folder and puts a fresh copy of it in place of a theme folder, with each check
 * made ahead of the deletion it guards.
 */
#include "core/engines/static_assets/theme_skeleton.h"

#include <string>
#include <system_error>

#include "core/util/error.h"
#include "core/util/fs_utils.h"

namespace moxal {

namespace fs = std::filesystem;

fs::path find_theme_skeleton(const fs::path& templates_root, std::string_view engine_title,
                             bool with_hint) {
    fs::path skeleton = fs::absolute(templates_root / "theme_skeleton");
    std::error_code ec;
    if (!fs::is_directory(skeleton, ec)) {
        std::string message =
            std::string(engine_title) + " theme skeleton not found at: " + skeleton.string();
        if (with_hint) {
            message += "\nExpected: <templates_root>/theme_skeleton";
        }
        throw Error(message);
    }
    return skeleton;
}

void clear_theme_folder(const fs::path& folder) {
    // Normalising catches roots in disguise: "/themes/.." becomes "/", which has no relative part.
    // The empty path is tested on its own, ahead of the call to absolute.
    if (folder.empty() || !fs::absolute(folder).lexically_normal().has_relative_path()) {
        throw Error("Refusing to replace the folder " + folder.string());
    }
    fs_utils::remove_tree(folder);
    std::error_code ec;
    fs::create_directories(folder.parent_path(), ec);
}

void reset_theme_from_skeleton(const fs::path& theme_dir, const fs::path& skeleton_dir) {
    std::error_code ec;
    if (!fs::is_directory(skeleton_dir, ec)) {
        throw Error("Theme skeleton not found: " + skeleton_dir.string());
    }
    // Leaves the parent in place but not theme_dir itself, which copy_tree then creates.
    clear_theme_folder(theme_dir);
    fs_utils::copy_tree(skeleton_dir, theme_dir);
}

}  // namespace moxal
