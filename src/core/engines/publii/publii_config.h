// What the exporter writes into the theme's `config.json`: the theme's name,
// the menu locations its templates use, and the custom page templates that
// Publii offers in its page editor.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace moxal {
struct Manifest;
}

namespace moxal::publii {

// `name` set to the theme name (trimmed; "Moxal Publii Theme" when blank),
// `version` and `author` added when absent. A missing or unreadable file is
// written anew with these members only.
void write_theme_name(const std::filesystem::path& theme_root, const std::string& theme_name);

// Registers the default menus, the given locations and the locations of
// markers still in the partials under `menus`. Nothing without the file.
void register_menus(const std::filesystem::path& theme_root,
                    const std::vector<std::string>& locations);

// The "postsPerPage" option's default value set to `page_size` (the number of
// sample posts of the paginated list). Nothing without the file or option.
void set_posts_per_page(const std::filesystem::path& theme_root, int page_size);

// The template slug of a landing page: lower-case letters, digits and "-".
std::string page_template_slug(const std::string& slug);
// Registers under `pageTemplates` every landing page whose template exists.
void register_page_templates(const std::filesystem::path& theme_root, const Manifest& manifest);

}  // namespace moxal::publii
