// Turning the nav and footer partials into WordPress navigation: menu
// locations declared by `data-moxal-menu`, call-to-action markers replaced by
// the helper calls, static menu lists replaced by wp_nav_menu blocks, and the
// finishing step that writes the menu blocks of functions.php.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/engines/wordpress/wp_menu_php.h"
#include "core/engines/wordpress/wp_theme_folder.h"
#include "core/project/manifest.h"

namespace moxal::wordpress {

// True when a partial's text holds a link or a menu call.
bool partial_has_links(const std::string& text);

// The menu locations of the theme, in order; writes a nav part with an empty
// primary list when navigation is exposed and the theme has none.
std::vector<std::string> menu_locations(const ThemeFolder& theme, bool expose);

struct CtaReplacement {
    std::string text;
    bool had_marker = false;  // any element carried data-moxal-cta
};
// Call-to-action markers outside menu lists replaced by the helper calls.
CtaReplacement replace_cta_markers(const std::string& text);

// The text with its first `ul` that holds items marked as the menu list of
// `location`; nullopt without such a list.
std::optional<std::string> with_first_list_marked(const std::string& text,
                                                  const std::string& location);

// Every `ul` with data-moxal-menu given a wp_nav_menu block for its location
// in place of its items. `partial_had_cta` tells whether the partial held a
// call-to-action marker anywhere.
// With `keep_samples`, a location without an assigned menu shows the list's
// sample items as the template had them.
std::string replace_menu_lists(const std::string& text, bool partial_had_cta,
                               bool keep_samples = false);

// The partial's text rendered for `default_location`; nullopt when it must
// stay as it is (it already calls wp_nav_menu).
std::optional<std::string> render_menu_partial(const std::string& text,
                                               const std::string& default_location);

// The finishing step: locations, the menus and menu helpers blocks, and the
// rendering of template-parts/nav.php and template-parts/footer.php.
void write_menus(const ThemeFolder& theme, const Manifest& manifest);

}  // namespace moxal::wordpress
