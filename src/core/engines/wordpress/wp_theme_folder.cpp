/*
 * Gives the theme writer's steps access to files by relative name, with every name resolved
 * through path() so that it stays under the root. Text is read with LF line ends, which lets the
 * steps compare and search it alike on each platform.
 */
#include "core/engines/wordpress/wp_theme_folder.h"

#include <algorithm>
#include <system_error>

#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal::wordpress {

namespace fs = std::filesystem;

fs::path ThemeFolder::path(std::string_view relative) const {
    return fs_utils::contained_path(root_, relative);
}

bool ThemeFolder::exists(std::string_view relative) const {
    std::error_code ec;
    return fs::is_regular_file(path(relative), ec);
}

std::optional<std::string> ThemeFolder::read(std::string_view relative) const {
    // Resolved outside the try block: a name that leaves the root throws, while an unreadable file
    // gives nullopt.
    fs::path file = path(relative);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    try {
        return text::replace_all(fs_utils::read_utf8_file(file), "\r\n", "\n");
    } catch (const Error&) {
        return std::nullopt;  // unreadable files are skipped by every step
    }
}

void ThemeFolder::write(std::string_view relative, std::string_view text, bool raw) const {
    fs_utils::write_text_file(path(relative), text,
                              raw ? fs_utils::LineEnds::LF : fs_utils::LineEnds::Native);
}

void ThemeFolder::copy(std::string_view from, std::string_view to) const {
    // Copies bytes, so line ends and encoding stay as they are.
    fs_utils::write_file_bytes(path(to), fs_utils::read_file_bytes(path(from)));
}

std::vector<std::string> ThemeFolder::page_templates() const {
    std::vector<std::string> names;
    std::error_code ec;
    // If the root cannot be opened the list is empty. A failed type check skips just that entry,
    // because increment resets `ec` before the loop tests it.
    for (auto it = fs::directory_iterator(root_, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && name.ends_with(".php") && name != "header.php" &&
            name != "footer.php" && name != "functions.php" && name != "sidebar.php") {
            names.push_back(name);
        }
    }
    // Directory order is unspecified; sorting makes the steps run in the same order everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace moxal::wordpress
