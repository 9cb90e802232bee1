// The PHP text of WordPress navigation: menu location labels, the menus and
// menu helpers blocks of functions.php (a Bootstrap-style walker, the
// call-to-action functions and their Customizer settings) and the wp_nav_menu
// block that stands in a partial for one location.
#pragma once

#include <string>
#include <vector>

#include "core/project/manifest.h"

namespace moxal::wordpress {

// The manifest's `navigationCTA` with its defaults (blank values take them).
struct CtaSettings {
    std::string label;
    std::string url;
    std::string classes = "btn btn-primary btn-sm px-3";
    std::string li_class = "nav-item ms-lg-2";
};
CtaSettings cta_settings(const Manifest& manifest);

// "primary" gives "Primary Menu", "footer-links" "Footer Links Menu".
std::string menu_location_label(const std::string& key);

std::vector<std::string> menus_block_lines(const std::vector<std::string>& locations);
std::vector<std::string> menu_helpers_block_lines(const CtaSettings& cta);

// How one location's menu is rendered in a partial.
struct MenuBlock {
    std::string location;
    std::string item_classes;  // of the list items; empty for none
    std::string link_classes;  // of the links; empty for none
    bool with_cta = false;     // only the primary location shows it
    std::string cta_link_classes;
    std::string cta_item_classes;
    // Printed instead of the menu while no menu is assigned to the location:
    // the template's own sample items, for lists that only look like a menu.
    std::string unassigned_html;
};
// The PHP block (ending with a line end) that prints the location's menu.
std::string menu_block_text(const MenuBlock& block);

}  // namespace moxal::wordpress
