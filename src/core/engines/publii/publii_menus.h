// Menus drawn from Publii: the source's hard-coded navigation and footer
// links become Publii menus (under named menu locations that the site owner
// fills in Publii), footer category lists become the site's tags, and the
// locations are registered in `config.json` (publii_config.h).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace moxal::publii {

// The menu location of a `data-moxal-menu` value.
std::string menu_location(std::string_view marker);
// The display name of a location ("sidebarLinks" → "Sidebar Links Menu").
std::string menu_label(std::string_view location);

// Adds the location unless it is already listed.
void add_menu_location(std::vector<std::string>& locations, const std::string& location);

// `partials/navbar.hbs`: the main menu list draws Publii's menu, the brand
// links to the site; then `menu.hbs` and `menu-children.hbs` are written.
void wire_navigation(const std::filesystem::path& partials_dir,
                     std::vector<std::string>& locations);
void write_menu_partials(const std::filesystem::path& partials_dir);

// The footer partials: a footer menu list draws Publii's footer menu through
// `footer-menu.hbs`; category lists that link to archives show the site's tags.
void wire_footer_menus(const std::filesystem::path& partials_dir,
                       std::vector<std::string>& locations);

}  // namespace moxal::publii
