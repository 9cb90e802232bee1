// The PHP files of the throwaway WordPress site that verify renders a theme
// in. They take every value from JSON files beside them (the site's settings
// and its sample content), so no text of a template is ever written into PHP
// code.
#pragma once

#include <string_view>

namespace moxal::verify::wordpress_scripts {

// The site's wp-config.php: the database port and the address from
// ../wordpress-site.json, debug output shown in the pages.
extern const std::string_view kConfig;
// Command-line run: installs WordPress and activates the theme.
extern const std::string_view kInstall;
// Command-line run (the theme's functions.php loaded): writes the sample
// content of wordpress-content.json and prints the site paths to render as
// JSON.
extern const std::string_view kContent;
// PHP's built-in server: existing files as they are, the rest to WordPress.
extern const std::string_view kRouter;

}  // namespace moxal::verify::wordpress_scripts
