/*
 * Builds functions.php as text and keeps generated sections in it up to date. A base text holds
 * the theme supports, the asset loading and the comment form settings; later steps put their own
 * sections in, each between a start and an end marker line. For head assets, post types and list
 * page sizes, one function turns its input into PHP lines, or gives nullopt when there is nothing
 * to register, and a writer passes those lines to write_marked_block. The file on disk is the
 * state the steps share, so each step reads it, changes its own section and writes the whole text
 * back.
 */
#include "core/engines/wordpress/wp_functions_file.h"

#include <algorithm>

#include "core/engine_keys.h"
#include "core/engines/wordpress/php_literals.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::wordpress {

namespace {

// Both markers end in a line break here, and with_marked_block searches for them in that same
// form. Change one without the other and an existing block is no longer found, so a second copy
// would be appended.
std::string block_text(const MarkedBlock& block, const std::vector<std::string>& lines) {
    std::string out = std::string(block.start) + "\n";
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out + std::string(block.end) + "\n";
}

// Trims the end only, so that an appended block follows exactly one blank line however many line
// breaks the text ended with.
std::string rtrim(std::string_view s) {
    size_t end = s.size();
    while (end > 0 && text::is_ascii_space(s[end - 1])) {
        --end;
    }
    return std::string(s.substr(0, end));
}

// One wp_enqueue_* call over several lines, one argument per line.
void add_call(std::string& out, std::string_view call, const std::vector<std::string>& args) {
    // The last argument gets no comma, because PHP before 7.3 rejects a trailing comma in a
    // function call.
    out += "  " + std::string(call) + "(\n";
    for (size_t i = 0; i < args.size(); ++i) {
        out += "    " + args[i] + (i + 1 < args.size() ? ",\n" : "\n");
    }
    out += "  );\n";
}

// The two setting ids occur in both PHP functions and must stay the same, since the form filter
// reads what the Customizer saved under them. The default label is repeated because get_theme_mod
// does not know the default given to add_setting. The extra classes are added after "submit",
// which stays in place.
constexpr std::string_view kCommentsCustomizer =
    "function moxal_comments_customizer($wp_customize) {\n"
    "  $wp_customize->add_section('moxal_comments_ui', array(\n"
    "    'title' => __('Comments UI', 'moxal-theme'),\n"
    "    'description' => __('Customize the comment form button styling.', 'moxal-theme'),\n"
    "    'priority' => 160,\n"
    "  ));\n"
    "  $wp_customize->add_setting('moxal_comment_submit_classes', array(\n"
    "    'default' => '',\n"
    "    'sanitize_callback' => 'sanitize_text_field',\n"
    "    'transport' => 'refresh',\n"
    "  ));\n"
    "  $wp_customize->add_control('moxal_comment_submit_classes', array(\n"
    "    'label' => __('Comment Submit Button', 'moxal-theme'),\n"
    "    'description' => __('Extra CSS classes for the comment submit button.', "
    "'moxal-theme'),\n"
    "    'section' => 'moxal_comments_ui',\n"
    "    'type' => 'text',\n"
    "  ));\n"
    "  $wp_customize->add_setting('moxal_comment_submit_label', array(\n"
    "    'default' => 'Post Comment',\n"
    "    'sanitize_callback' => 'sanitize_text_field',\n"
    "    'transport' => 'refresh',\n"
    "  ));\n"
    "  $wp_customize->add_control('moxal_comment_submit_label', array(\n"
    "    'label' => __('Comment Submit Button Text', 'moxal-theme'),\n"
    "    'description' => __('Button label for the comment form.', 'moxal-theme'),\n"
    "    'section' => 'moxal_comments_ui',\n"
    "    'type' => 'text',\n"
    "  ));\n"
    "}\n"
    "add_action('customize_register', 'moxal_comments_customizer');\n"
    "\n"
    "function moxal_comment_form_defaults($defaults) {\n"
    "  $extra = trim((string) get_theme_mod('moxal_comment_submit_classes', ''));\n"
    "  $defaults['class_submit'] = 'submit ' . $extra;\n"
    "  $defaults['label_submit'] = get_theme_mod('moxal_comment_submit_label', 'Post "
    "Comment');\n"
    "  return $defaults;\n"
    "}\n"
    "add_filter('comment_form_defaults', 'moxal_comment_form_defaults');\n";

}  // namespace

// Works on text alone, so the same block and lines put in twice give the same result as once. A
// start marker without an end marker after it counts as no block: the new one is appended and the
// old text is kept.
std::string with_marked_block(std::string text, const MarkedBlock& block,
                              const std::vector<std::string>& lines) {
    const std::string new_block = block_text(block, lines);
    const std::string start = std::string(block.start) + "\n";
    const std::string end = std::string(block.end) + "\n";
    size_t from = text.find(start);
    // The search for the end begins at the start marker, so an end marker earlier in the text
    // cannot give a range that runs backwards.
    size_t to = from == std::string::npos ? std::string::npos : text.find(end, from);
    if (to != std::string::npos) {
        // The replaced length takes in the end marker line. With from 10, to 50 and an end line of
        // 8 characters it is 48, so the text resumes at position 58.
        return text.replace(from, to + end.size() - from, new_block);
    }
    return rtrim(text) + "\n\n" + new_block;
}

void write_marked_block(const ThemeFolder& theme, const MarkedBlock& block,
                        const std::vector<std::string>& lines) {
    ensure_functions_file(theme);
    // After the call above the read normally succeeds, and text already in the file is kept. The
    // argument of value_or is evaluated either way, which costs two lookups in the theme folder
    // but writes nothing.
    std::string text = theme.read("functions.php").value_or(functions_base_text(theme));
    theme.write("functions.php", with_marked_block(std::move(text), block, lines));
}

// Which calls are written depends on the files in the theme at this moment, so static folders have
// to be copied before the first call that creates functions.php.
std::string functions_base_text(const ThemeFolder& theme) {
    std::string out =
        "<?php\n"
        "add_theme_support('title-tag');\n"
        "add_theme_support('post-thumbnails');\n"
        "\n"
        "function moxal_theme_assets() {\n";
    add_call(
        out, "wp_enqueue_style",
        {"'moxal-theme-style'", "get_template_directory_uri() . '/style.css'", "array()", "null"});
    if (theme.exists("assets/css/styles.css")) {
        // Naming the theme style as a dependency makes WordPress print this stylesheet after
        // style.css, so its rules win at equal specificity. The null version keeps a version query
        // off the URL.
        add_call(out, "wp_enqueue_style",
                 {"'moxal-theme-assets'", "get_template_directory_uri() . '/assets/css/styles.css'",
                  "array('moxal-theme-style')", "null"});
    }
    if (theme.exists("assets/js/main.js")) {
        add_call(out, "wp_enqueue_script",
                 {"'moxal-theme-main'", "get_template_directory_uri() . '/assets/js/main.js'",
                  "array()", "null", "true"});
    }
    out += "}\nadd_action('wp_enqueue_scripts', 'moxal_theme_assets');\n\n";
    out += kCommentsCustomizer;
    return out;
}

// An existing file is left untouched, so the base text is not renewed when assets are added later.
void ensure_functions_file(const ThemeFolder& theme) {
    if (!theme.exists("functions.php")) {
        theme.write("functions.php", functions_base_text(theme));
    }
}

namespace {

// Such a URL would end up inside a quoted PHP string, where its code would be plain text and not
// run, so the callers skip it.
bool holds_php(std::string_view url) {
    return text::contains(url, "<?php") || text::contains(url, "?>");
}

// The PHP expression of a head asset URL: external URLs as they are, any
// other under the theme folder.
std::string asset_expression(std::string_view url) {
    // The lower-cased copy serves the test alone; the URL keeps its case. The "//" test has to
    // come before the slash is removed, or "//host/a.css" would become a theme path. "/css/a.css"
    // and "css/a.css" both give the theme folder plus "/css/a.css", so add_unique keeps one of
    // them.
    std::string lower = text::to_lower(url);
    if (lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("//")) {
        return php_sq(url);
    }
    if (url.starts_with('/')) {
        url.remove_prefix(1);
    }
    return "get_template_directory_uri() . " + php_sq("/" + std::string(url));
}

// Keeps the order of first appearance, which becomes the order of the enqueue calls.
void add_unique(std::vector<std::string>& list, std::string value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) {
        list.push_back(std::move(value));
    }
}

}  // namespace

// The href is searched inside the matched tag, so it may stand before or after rel. Inline scripts
// have no src and yield nothing.
std::optional<std::vector<std::string>> head_asset_lines(std::string_view head) {
    static const Regex link_re(R"(<link[^>]+rel=["']stylesheet["'][^>]*>)", Regex::IgnoreCase);
    static const Regex href_re(R"(href=["']([^"']+)["'])", Regex::IgnoreCase);
    static const Regex script_re(R"(<script[^>]+src=["']([^"']+)["'][^>]*>)", Regex::IgnoreCase);
    std::vector<std::string> styles;
    std::vector<std::string> scripts;
    for (const RegexMatch& tag : link_re.find_all(head)) {
        RegexMatch href;
        if (href_re.search(tag.group(0), &href)) {
            std::string url = text::trim(href.group(1));
            if (!url.empty() && !holds_php(url)) {
                add_unique(styles, asset_expression(url));
            }
        }
    }
    for (const RegexMatch& tag : script_re.find_all(head)) {
        std::string url = text::trim(tag.group(1));
        // The captured src can run past the ">" of a PHP tag, so a templated URL reaches this test
        // and is dropped here.
        if (!url.empty() && !holds_php(url)) {
            add_unique(scripts, asset_expression(url));
        }
    }
    if (styles.empty() && scripts.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> lines{"add_action('wp_enqueue_scripts', function () {"};
    for (size_t i = 0; i < styles.size(); ++i) {
        // WordPress ignores a second enqueue with a new source under a known handle, so each URL
        // gets a numbered one, counted from 1.
        lines.push_back("  wp_enqueue_style('moxal-head-style-" + std::to_string(i + 1) + "', " +
                        styles[i] + ", array(), null);");
    }
    for (size_t i = 0; i < scripts.size(); ++i) {
        lines.push_back("  wp_enqueue_script('moxal-head-script-" + std::to_string(i + 1) + "', " +
                        scripts[i] + ", array(), null, true);");
    }
    lines.push_back("});");
    return lines;
}

void write_head_assets_block(const ThemeFolder& theme) {
    std::optional<std::string> head = theme.read("template-parts/head.php");
    if (!head) {
        return;
    }
    // With no lines to write, functions.php stays as it is, including a block already in it.
    if (std::optional<std::vector<std::string>> lines = head_asset_lines(*head)) {
        write_marked_block(theme, kHeadAssetsBlock, *lines);
    }
}

namespace {

// A text value of a post type entry, trimmed; `fallback` when absent, null,
// of another type or blank.
std::string entry_text(const Json& entry, std::string_view key, std::string_view fallback) {
    std::string value = text::trim(json_string(entry, key));
    return value.empty() ? std::string(fallback) : value;
}

// A flag of a post type entry: its JSON truth, `fallback` when absent or null.
bool entry_flag(const Json& entry, std::string_view key, bool fallback) {
    auto it = entry.find(key);
    return it == entry.end() || it->is_null() ? fallback : json_truthy(*it);
}

// The four defaults apply when "supports" is absent or not an array. An array counts as given even
// when nothing usable is in it: ["title", " ", 5] leaves just the title, and [] gives an empty PHP
// array.
std::string supports_list(const Json& entry) {
    std::vector<std::string> items;
    auto it = entry.find("supports");
    if (it == entry.end() || !it->is_array()) {
        items = {"title", "editor", "thumbnail", "excerpt"};
    } else {
        for (const Json& item : *it) {
            std::string value = item.is_string() ? text::trim(item.get<std::string>()) : "";
            if (!value.empty()) {
                items.push_back(std::move(value));
            }
        }
    }
    for (std::string& item : items) {
        item = php_sq(item);
    }
    return text::join(items, ", ");
}

// Missing texts are derived in order, each from the one before: the key "team-member" gives the
// label "Team Member", the plural "Team Members" and the slug "team-member". A given label also
// shapes the default plural.
void add_registration(std::vector<std::string>& lines, const Json& entry, const std::string& key) {
    std::string label = text::trim(json_string(entry, "label"));
    if (label.empty()) {
        label = title_case(text::replace_all(key, "-", " "));
    }
    std::string plural = entry_text(entry, "pluralLabel", label + "s");
    std::string slug = entry_text(entry, "slug", key);
    const char* archive = entry_flag(entry, "hasArchive", true) ? "true" : "false";
    // Off unless the entry asks for it; WordPress offers the block editor only for types shown in
    // REST.
    const char* rest = entry_flag(entry, "showInRest", false) ? "true" : "false";
    lines.push_back("  register_post_type(" + php_sq(key) + ", array(");
    lines.push_back("    'labels' => array(");
    lines.push_back("      'name' => " + php_sq(plural) + ",");
    lines.push_back("      'singular_name' => " + php_sq(label) + ",");
    lines.push_back("    ),");
    lines.push_back("    'public' => true,");
    lines.push_back(std::string("    'has_archive' => ") + archive + ",");
    lines.push_back(std::string("    'show_in_rest' => ") + rest + ",");
    lines.push_back("    'rewrite' => array('slug' => " + php_sq(slug) + "),");
    lines.push_back("    'supports' => array(" + supports_list(entry) + "),");
    lines.push_back("  ));");
    lines.push_back("");
}

}  // namespace

std::optional<std::vector<std::string>> post_type_lines(const std::vector<Json>& post_types) {
    std::vector<std::string> lines{"add_action('init', function () {"};
    for (const Json& entry : post_types) {
        if (!entry.is_object()) {
            continue;
        }
        std::string key = text::to_lower(text::trim(json_string(entry, "postType")));
        if (!key.empty()) {
            add_registration(lines, entry, key);
        }
    }
    // A size of 1 means that just the opening line is there, so no entry had a usable key and an
    // empty init hook is avoided.
    if (lines.size() == 1) {
        return std::nullopt;
    }
    lines.push_back("});");
    return lines;
}

void write_post_types_block(const ThemeFolder& theme, const std::vector<Json>& post_types) {
    if (std::optional<std::vector<std::string>> lines = post_type_lines(post_types)) {
        write_marked_block(theme, kPostTypesBlock, *lines);
    }
}

// The emitted function returns at the first matching section, so for two entries with the same
// name the earlier page size holds. Its guard leaves admin screens and secondary loops alone.
// Setting the size before the main query runs keeps the page count in line with the posts shown.
std::optional<std::vector<std::string>> list_page_size_lines(
    const std::vector<std::pair<std::string, int>>& lists) {
    if (lists.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> lines{
        "add_action('pre_get_posts', 'moxal_list_page_sizes');",
        "function moxal_list_page_sizes($query) {",
        "  if ( is_admin() || ! $query->is_main_query() ) { return; }",
    };
    for (const auto& [section, page_size] : lists) {
        std::string name = text::to_lower(text::trim(section));
        // A section may be listed as a category or as a post type archive, so both are tested.
        std::string test = "$query->is_category(" + php_sq(name) +
                           ") || $query->is_post_type_archive(" + php_sq(name) + ")";
        // These names also cover the posts index: "Blog" with size 6 sets 6 posts on the home
        // query as well as on a category or archive named "blog".
        if (name == "posts" || name == "_posts" || name == "blog") {
            test = "$query->is_home() || " + test;
        }
        // Sizes below 1 are raised to 1, because WordPress reads -1 as all posts on one page.
        lines.push_back("  if ( " + test + " ) { $query->set('posts_per_page', " +
                        std::to_string(std::max(page_size, 1)) + "); return; }");
    }
    lines.emplace_back("}");
    return lines;
}

void write_list_page_sizes_block(const ThemeFolder& theme,
                                 const std::vector<std::pair<std::string, int>>& lists) {
    if (std::optional<std::vector<std::string>> lines = list_page_size_lines(lists)) {
        write_marked_block(theme, kListPageSizesBlock, *lines);
    }
}

}  // namespace moxal::wordpress
