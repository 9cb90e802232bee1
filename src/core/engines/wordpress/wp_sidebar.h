// The widget area: its registration block in functions.php, the sidebar.php
// shim that shows the widgets or the converted sidebar markup, and the
// sidebar's insertion into the root templates.
#pragma once

#include <string>
#include <vector>

#include "core/engines/wordpress/wp_theme_folder.h"
#include "core/project/manifest.h"
#include "core/project/sidebar_defaults.h"

namespace moxal::wordpress {

struct SidebarSettings {
    bool enabled = false;
    bool auto_inject = true;
    std::string id{kDefaultSidebarId};
    std::string name{kDefaultSidebarName};
    std::string description{kDefaultSidebarDescription};
};

// The manifest's `sidebar` object with its defaults (blank texts take them).
SidebarSettings sidebar_settings(const Manifest& manifest);

std::vector<std::string> sidebar_block_lines(const SidebarSettings& settings);
std::string sidebar_shim_text(const std::string& id);
// Writes sidebar.php when it is missing. A shim that names another widget
// area id than `id` but was written by this writer for the default id (the
// default includes run before the manifest's settings are known) is
// rewritten, so that the shim and the registration always agree.
void ensure_sidebar_shim(const ThemeFolder& theme, const std::string& id);
// `<?php get_sidebar(); ?>` added to a template (before get_footer, else
// before </main>, else at the end); nullopt when it already has a sidebar.
std::optional<std::string> with_sidebar(const std::string& text);
void inject_sidebar(const ThemeFolder& theme);
// The finishing step: block, shim and insertion when the widget area is
// enabled and template-parts/sidebar.php exists.
void write_widget_area(const ThemeFolder& theme, const Manifest& manifest);

}  // namespace moxal::wordpress
