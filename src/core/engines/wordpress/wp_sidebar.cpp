/*
 * Adds a widget area to the theme when the manifest enables it and a converted sidebar part
 * exists. write_widget_area reads the settings, registers the area through a marked block, makes
 * sure sidebar.php shows it, and then, if wanted, inserts the sidebar call into the root
 * templates. The registration and sidebar.php must carry the same area id, so both are built from
 * one settings value.
 */
#include "core/engines/wordpress/wp_sidebar.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/engines/wordpress/php_literals.h"
#include "core/engines/wordpress/wp_functions_file.h"
#include "core/util/text.h"

namespace moxal::wordpress {

namespace fs = std::filesystem;

namespace {

// A blank or whitespace-only text leaves `value`, and so the default, untouched.
void read_text_setting(const Json& sidebar, std::string_view key, std::string& value) {
    std::string given = text::trim(json_string(sidebar, key));
    if (!given.empty()) {
        value = std::move(given);
    }
}

}  // namespace

SidebarSettings sidebar_settings(const Manifest& manifest) {
    SidebarSettings settings;
    const Json& sidebar = manifest.sidebar;
    // Without a sidebar object the defaults are returned, with the widget area disabled.
    if (!sidebar.is_object()) {
        return settings;
    }
    settings.enabled = manifest.sidebar_enabled();
    // A null autoInject counts as not given and keeps the default of true.
    if (auto it = sidebar.find("autoInject"); it != sidebar.end() && !it->is_null()) {
        settings.auto_inject = json_truthy(*it);
    }
    read_text_setting(sidebar, "id", settings.id);
    read_text_setting(sidebar, "name", settings.name);
    read_text_setting(sidebar, "description", settings.description);
    return settings;
}

// The texts from the manifest pass through php_sq to become PHP string literals. WordPress fills
// `%1$s` with the widget's id and `%2$s` with its class names.
std::vector<std::string> sidebar_block_lines(const SidebarSettings& s) {
    return {
        "add_action('widgets_init', function () {",
        "  register_sidebar(array(",
        "    'name' => __(" + php_sq(s.name) + ", 'moxal-theme'),",
        "    'id' => " + php_sq(s.id) + ",",
        "    'description' => __(" + php_sq(s.description) + ", 'moxal-theme'),",
        "    'before_widget' => '<section id=\"%1$s\" class=\"widget %2$s\">',",
        "    'after_widget' => '</section>',",
        "    'before_title' => '<h3 class=\"widget-title\">',",
        "    'after_title' => '</h3>',",
        "  ));",
        "});",
    };
}

// The choice is made on each request: once widgets are placed in the area they show, and until
// then the converted markup does.
std::string sidebar_shim_text(const std::string& id) {
    return "<?php\n"
           "if ( is_active_sidebar(" +
           php_sq(id) +
           ") ) {\n"
           "  dynamic_sidebar(" +
           php_sq(id) +
           ");\n"
           "} else {\n"
           "  get_template_part('template-parts/sidebar');\n"
           "}\n"
           "?>\n";
}

void ensure_sidebar_shim(const ThemeFolder& theme, const std::string& id) {
    std::optional<std::string> current = theme.read("sidebar.php");
    const std::string provisional = sidebar_shim_text(SidebarSettings{}.id);
    // Only an exact match with the default shim is replaced, so an edited sidebar.php is kept. The
    // comparison relies on ThemeFolder::read turning CRLF into LF, because the file is written
    // with the platform's line ends.
    if (!current || (*current == provisional && id != SidebarSettings{}.id)) {
        theme.write("sidebar.php", sidebar_shim_text(id));
    }
}

std::optional<std::string> with_sidebar(const std::string& text) {
    // Since the inserted call contains `get_sidebar(`, a second run leaves the template unchanged.
    if (text::contains(text, "get_sidebar(") ||
        text::contains(text, "get_template_part('template-parts/sidebar')")) {
        return std::nullopt;
    }
    std::string out = text;
    const std::string footer = "<?php get_footer(); ?>";
    // The own-footer step looks for this exact spelling when it steps over the sidebar call; the
    // two must stay alike.
    const std::string call = "<?php get_sidebar(); ?>";
    if (size_t at = out.find(footer); at != std::string::npos) {
        out.insert(at, call + "\n");
    } else if (size_t main = out.find("</main>"); main != std::string::npos) {
        out.insert(main, "  " + call + "\n");
    } else {
        // Trailing whitespace is dropped first, so the call follows the last text on a line of its
        // own.
        size_t end = out.size();
        while (end > 0 && text::is_ascii_space(out[end - 1])) {
            --end;
        }
        out = out.substr(0, end) + "\n" + call + "\n";
    }
    return out;
}

void inject_sidebar(const ThemeFolder& theme) {
    const std::vector<std::string> names = theme.page_templates();
    for (const std::string& name : names) {
        std::optional<std::string> current = theme.read(name);
        if (!current) {
            continue;
        }
        if (std::optional<std::string> updated = with_sidebar(*current)) {
            theme.write(name, *updated);
        }
    }
}

void write_widget_area(const ThemeFolder& theme, const Manifest& manifest) {
    SidebarSettings settings = sidebar_settings(manifest);
    // The part is required because the shim falls back to it when no widgets are active.
    if (!settings.enabled || !theme.exists("template-parts/sidebar.php")) {
        return;
    }
    write_marked_block(theme, kSidebarsBlock, sidebar_block_lines(settings));
    ensure_sidebar_shim(theme, settings.id);
    if (settings.auto_inject) {
        inject_sidebar(theme);
    }
}

}  // namespace moxal::wordpress
