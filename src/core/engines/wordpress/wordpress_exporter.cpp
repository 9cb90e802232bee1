#include "core/engines/wordpress/wordpress_exporter.h"

#include <algorithm>
#include <system_error>

#include "core/engines/layout_main.h"
#include "core/engines/static_assets/static_folder_copy.h"
#include "core/engines/static_assets/theme_skeleton.h"
#include "core/engines/wordpress/wordpress_adapter.h"
#include "core/engines/wordpress/wp_functions_file.h"
#include "core/engines/wordpress/wp_includes.h"
#include "core/engines/wordpress/wp_menu_render.h"
#include "core/engines/wordpress/wp_own_footer.h"
#include "core/engines/wordpress/wp_pagination.h"
#include "core/engines/wordpress/wp_sidebar.h"
#include "core/engines/wordpress/wp_theme_text.h"
#include "core/project/manifest.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;
using namespace wordpress;

namespace {

// header.php keeps the template's main element open around every page; a
// template that calls get_header() writes its own main element as a div
// (fallbacks, the search page and framed landing pages carry one), so that
// the page holds a single main.
void keep_one_main(const ThemeFolder& theme) {
    std::optional<std::string> header = theme.read("header.php");
    if (!header || !leaves_main_open(*header)) {
        return;
    }
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(theme.root(), ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".php" &&
            entry.path().filename() != "header.php" && entry.path().filename() != "footer.php") {
            names.push_back(entry.path().filename().string());
        }
    }
    for (const std::string& name : names) {
        std::optional<std::string> text = theme.read(name);
        if (text && text::contains(*text, "get_header(")) {
            std::string one = main_as_div(*text);
            if (one != *text) {
                theme.write(name, one);
            }
        }
    }
}

}  // namespace

WordPressExporter::WordPressExporter(fs::path theme_root, fs::path templates_root)
    : theme_(std::move(theme_root)), templates_root_(std::move(templates_root)) {}

void WordPressExporter::init_from_skeleton() {
    reset_theme_from_skeleton(theme_.root(), find_theme_skeleton(templates_root_, "WordPress"));
}

// Stylesheets are copied as they are: the folder structure under assets/ is
// kept, so their relative references still work, and templates reach the
// files through get_template_directory_uri(). Only references into a sibling
// static folder are re-addressed, relative to where that folder was copied.
void WordPressExporter::copy_static_folder(const fs::path& source) {
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        return;
    }
    const fs::path assets = theme_.root() / "assets";
    fs::create_directories(assets, ec);
    if (ec) {
        throw FileError("Cannot create folder " + assets.string() + ": " + ec.message());
    }
    std::string name = static_assets::static_folder_name(source);
    // References into a sibling folder follow it wherever it was copied
    // ("../assets/img/x.jpg" from css/ once assets/ is merged).
    auto sibling_references = [&](const fs::path& dest) {
        static_assets::rewrite_sibling_references(source, dest, [&](const std::string& folder) {
            return text::iequals(folder, "assets") ? assets : assets / folder;
        });
    };
    if (!text::iequals(name, "assets")) {
        fs_utils::remove_tree(assets / name);
        fs_utils::copy_tree(source, assets / name);
        sibling_references(assets / name);
        return;
    }
    static_assets::merge_folder_into(source, assets);
    sibling_references(assets);
}

// The pagination part becomes the paginate_links template. A head part that
// holds the document's </head> gets the wp_head() call there: a scaffold
// whose head is a partial leaves no </head> in header.php, and a theme
// without wp_head() loses every enqueued style and script.
void WordPressExporter::write_partial(const std::string& name, const std::string& content) {
    std::string key = text::to_lower(text::trim(name));
    std::string text = content;
    if (key == "pagination") {
        text = pagination_template(pagination_classes(content));
    } else if (key == "head") {
        text = with_wp_head(without_title_element(text));
    }
    theme_.write("template-parts/" + name + ".php", text);
}

void WordPressExporter::write_template(const std::string& path, const std::string& content,
                                       bool raw) {
    theme_.write(path, content, raw);
}

void WordPressExporter::write_layout(const std::string& name, const std::string& content) {
    if (name == "base") {
        if (auto parts = split_scaffold(content)) {
            if (!parts->first.empty()) {
                theme_.write("header.php", parts->first);
            }
            if (!parts->second.empty()) {
                theme_.write("footer.php", parts->second);
            }
        }
    } else if (name == "page" || name == "single") {
        theme_.write("page.php", content);
    } else {
        theme_.write(name + ".php", content);
    }
}

void WordPressExporter::ensure_default_includes(const std::vector<std::string>& names) {
    if (std::optional<std::string> header = theme_.read("header.php")) {
        theme_.write("header.php", header_with_default_includes(*header, names));
    }
    if (std::optional<std::string> footer = theme_.read("footer.php")) {
        theme_.write("footer.php", footer_with_default_includes(*footer, names));
    }
    if (std::find(names.begin(), names.end(), "sidebar") != names.end()) {
        // The widget area's id is only known in the finishing step, which
        // rewrites this shim when the manifest names another id.
        ensure_sidebar_shim(theme_, SidebarSettings{}.id);
    }
}

void WordPressExporter::ensure_fallbacks() {
    const std::pair<const char*, std::string_view> fallbacks[] = {
        {"header.php", kFallbackHeader},
        {"footer.php", kFallbackFooter},
        {"index.php", kFallbackIndex},
    };
    for (const auto& [file, content] : fallbacks) {
        if (!theme_.exists(file)) {
            theme_.write(file, content);
        }
    }
    if (!theme_.exists("style.css")) {
        theme_.write("style.css", style_css_header("Moxal Theme"));
    }
    // No head-assets block: the head part links its stylesheets and scripts
    // itself, in the template's order, and an enqueued copy would load them
    // twice.
    ensure_functions_file(theme_);
    if (!theme_.exists("page.php") && theme_.exists("index.php")) {
        theme_.write("page.php", kFallbackPage);
    }
    if (!theme_.exists("single.php") && theme_.exists("page.php")) {
        theme_.copy("page.php", "single.php");
    }
    if (theme_.exists("home.php")) {
        for (const char* copy : {"category.php", "tag.php", "archive.php"}) {
            if (!theme_.exists(copy)) {
                theme_.copy("home.php", copy);
            }
        }
    }
}

void WordPressExporter::write_theme_metadata(const std::string& theme_name) {
    theme_.write("style.css", style_css_with_header(theme_.read("style.css"), theme_name));
    theme_.write("README.md", readme_text(theme_name));
}

bool WordPressExporter::ensure_theme_screenshot(const Manifest& manifest,
                                                const fs::path& source_root) {
    const Json& shot = manifest.themeScreenshot;
    std::string path = shot.is_object() ? text::trim(json_string(shot, "path")) : "";
    if (path.empty()) {
        return true;
    }
    fs::path file(text::replace_all(path, "\\", "/"));
    if (file.is_relative()) {
        file = source_root / file;
    }
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return true;
    }
    // Only the last component of the configured name counts: the image lands
    // in the theme root whatever folders the name mentions.
    std::string name = fs::path(text::replace_all(text::trim(json_string(shot, "name")), "\\", "/"))
                           .filename()
                           .string();
    if (name.empty() || name == "." || name == ".." || !text::iends_with(name, ".png")) {
        name = "screenshot.png";
    }
    fs_utils::write_file_bytes(theme_.path(name), fs_utils::read_file_bytes(file));
    return true;
}

bool WordPressExporter::record_paginated_list(const std::string& section,
                                              const std::string& /*collection*/, int page_size) {
    paginated_lists_.emplace_back(section, page_size);
    return true;
}

bool WordPressExporter::finalize_project(const Manifest& manifest) {
    write_post_types_block(theme_, manifest.postTypes);
    write_list_page_sizes_block(theme_, paginated_lists_);
    write_menus(theme_, manifest);
    write_widget_area(theme_, manifest);
    write_page_builder_templates(manifest);
    write_single_dispatch(manifest);
    give_pages_their_own_footers(theme_);
    keep_one_main(theme_);
    return true;
}

void WordPressExporter::write_page_builder_templates(const Manifest& manifest) const {
    bool wanted = manifest.pageBuilderTemplates ||
                  std::any_of(manifest.pages.begin(), manifest.pages.end(),
                              [](const PageSpec& page) { return page.generatePageBuilderPage; });
    if (wanted) {
        theme_.write("template-pagebuilder-blank.php", kPageBuilderBlank, true);
        theme_.write("template-pagebuilder.php", kPageBuilderFramed, true);
    }
}

void WordPressExporter::write_single_dispatch(const Manifest& manifest) const {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Json& entry : manifest.folders) {
        if (!entry.is_object() ||
            text::to_lower(text::trim(json_string(entry, "role"))) != "section") {
            continue;
        }
        auto global = entry.find("singleAsGlobal");
        std::string part = wordpress_flat_name(json_string(entry, "singleTemplatePart"));
        std::string slug = text::to_lower(section_name(json_string(entry, "path")));
        if (global != entry.end() && json_truthy(*global) && !part.empty() && !slug.empty()) {
            pairs.emplace_back(slug, part);
        }
    }
    if (pairs.empty()) {
        return;
    }
    if (!theme_.exists("template-parts/single.php")) {
        theme_.write("template-parts/single.php",
                     "<?php echo apply_filters('the_content', get_the_content()); ?>\n");
    }
    // The fallbacks made single.php a copy of page.php; the dispatch takes the
    // place of that copy (but not of a single page the conversion wrote).
    std::optional<std::string> single = theme_.read("single.php");
    if (!single || single == theme_.read("page.php")) {
        theme_.write("single.php", single_dispatch_text(pairs));
    }
}

std::optional<std::vector<std::string>> WordPressExporter::scaffold_includes(
    const std::vector<std::string>& standard, const Manifest& manifest,
    const PartialRegister& partials) {
    return wordpress::scaffold_includes(standard, manifest, partials);
}

std::optional<std::vector<std::string>> WordPressExporter::late_includes(
    const Manifest& manifest, const PartialRegister& partials) {
    return wordpress::late_includes(manifest, partials);
}

}  // namespace moxal
