/*
 * Turns the template's fields, loops, includes, assets and page names into WordPress PHP and theme
 * file names. A field key first becomes a bare expression in expr_for_bind or expr_for_date_bind,
 * and format_bind_expr then adds the PHP tags and the escaping that suits the place. Later steps
 * recognise an expression by its exact text, so the spellings in the field table and in those
 * tests must change together. Section and page names are flattened before they enter a file name,
 * while loops use the section name for a variable and a category. postprocess_output is the step
 * that calls restore on the finished text.
 */
#include "core/engines/wordpress/wordpress_adapter.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "core/engine_keys.h"
#include "core/engines/static_assets/asset_paths.h"
#include "core/engines/wordpress/php_literals.h"
#include "core/project/manifest.h"
#include "core/util/text.h"

namespace moxal {

using wordpress::php_comment_text;
using wordpress::php_sq;

namespace {

// Field keys with a template tag of their own; any other key is a custom
// field of the current post.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kBindFields{{
    {"title", "get_the_title()"},
    {"author", "get_the_author_meta('display_name')"},
    {"date", "get_the_date()"},
    {"publish_date", "get_the_date()"},
    {"publishdate", "get_the_date()"},
    {"summary", "get_the_excerpt()"},
    {"description", "get_the_excerpt()"},
    {"category", "get_the_category_list(', ')"},
    {"featured_image", "get_the_post_thumbnail_url(null, 'full')"},
    {"featuredimage", "get_the_post_thumbnail_url(null, 'full')"},
    {"image", "get_the_post_thumbnail_url(null, 'full')"},
    {"url", "get_permalink()"},
    {"permalink", "get_permalink()"},
    {"link", "get_permalink()"},
}};

// get_the_content() returns the text without the filters that the_content() runs, such as those
// for paragraphs and shortcodes, so they are applied here.
constexpr std::string_view kContentPlaceholder =
    "<?php echo apply_filters('the_content', get_the_content()); ?>";
constexpr std::string_view kHeader = "<?php get_header(); ?>";
constexpr std::string_view kFooter = "<?php get_footer(); ?>";

// " /parts/inc/ " gives "parts/inc", and a value of slashes alone gives an empty string.
// Backslashes are kept, unlike in wordpress_flat_name.
std::string trim_slashes(std::string_view value) {
    std::string_view v = text::trim_view(value);
    while (!v.empty() && v.front() == '/') {
        v.remove_prefix(1);
    }
    while (!v.empty() && v.back() == '/') {
        v.remove_suffix(1);
    }
    return std::string(v);
}

// The lower-cased, trimmed name, or `fallback` when blank.
std::string lower_name(const std::string& value, std::string_view fallback) {
    // Flattening comes before the blank test, so a name of slashes alone also takes the fallback.
    std::string name = wordpress_flat_name(text::to_lower(value));
    return name.empty() ? std::string(fallback) : name;
}

}  // namespace

WordPressAdapter::WordPressAdapter(const std::string& partials_dir)
    : partials_dir_(trim_slashes(partials_dir)) {
    // Without this, include_partial would build a path that starts with "/".
    if (partials_dir_.empty()) {
        partials_dir_ = "template-parts";
    }
}

// WordPress's loop sets the current post, so the loop variable plays no part.
std::string WordPressAdapter::expr_for_bind(const std::string& key,
                                            const std::optional<std::string>& /*loop_var*/) {
    std::string lower = text::to_lower(text::trim(key));
    for (const auto& [field, expr] : kBindFields) {
        if (lower == field) {
            return std::string(expr);
        }
    }
    // The key is used in lower case, so "Price" reads the field 'price'. The final true asks for a
    // single value instead of an array.
    return "get_post_meta(get_the_ID(), " + php_sq(lower) + ", true)";
}

// PHP's date letters; WordPress prints a post's date as it was saved, in the
// site's zone, whatever the server's.
std::optional<std::string> WordPressAdapter::expr_for_date_bind(
    const std::string& key, const std::optional<std::string>& loop_var, const DateFormat& format) {
    // Testing the expression instead of the key covers "date", "publish_date" and "publishdate"
    // without a second list of names.
    if (expr_for_bind(key, loop_var) != "get_the_date()") {
        return std::nullopt;
    }
    // In PHP's terms: year, full and short month name, month without and with a leading zero, day
    // without and with one.
    static constexpr DateDirectives kPhpDate{"Y", "F", "M", "n", "m", "j", "d"};
    return "get_the_date(" + php_sq(date_format_string(format, kPhpDate)) + ")";
}

// The fields whose value is HTML made by WordPress: printed as they are.
static bool is_html_field(std::string_view expr) {
    // Compared as whole strings with the expressions in kBindFields. If one is respelled there
    // alone, its markup would be escaped and show as text.
    return expr == "get_the_excerpt()" || expr == "get_the_category_list(', ')";
}

// Bound attributes are URLs (src, href, data-src, data-bg, data-background):
// esc_url, but a date's `datetime` esc_attr; text esc_html, so that a custom field holding markup
// or a script shows as text.
std::optional<std::string> WordPressAdapter::format_bind_expr(const std::string& expr,
                                                              bool in_attr) {
    // The open prefix matches both the plain call and the one with a format from
    // expr_for_date_bind. It must be tested before the general attribute case, since esc_url is
    // made for addresses and would alter a date.
    if (in_attr && expr.starts_with("get_the_date(")) {
        return php("<?php echo esc_attr(" + expr + "); ?>");  // a datetime attribute
    }
    if (in_attr) {
        return php("<?php echo esc_url(" + expr + "); ?>");
    }
    if (is_html_field(expr)) {
        return php("<?php echo " + expr + "; ?>");
    }
    return php("<?php echo esc_html(" + expr + "); ?>");
}

// Builds a valid PHP variable name, without the "$". "Our Team!" becomes "our_team_" and then
// "moxal_query_our_team"; a blank name gives "moxal_query_section". Names that differ only in
// punctuation, such as "a-b" and "a b", share one variable.
std::string wordpress_query_var(const std::string& section) {
    std::string name = text::to_lower(text::trim(section));
    std::string var;
    for (char c : name) {
        bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (word) {
            // A run of other characters adds a single underscore, and each byte of a non-ASCII
            // letter counts as such a character.
            var += c;
        } else if (var.empty() || var.back() != '_') {
            var += '_';
        }
    }
    size_t first = var.find_first_not_of('_');
    // With no character other than underscores the search gives npos, and the empty result selects
    // the fallback below.
    var =
        first == std::string::npos ? "" : var.substr(first, var.find_last_not_of('_') - first + 1);
    return "moxal_query_" + (var.empty() ? std::string("section") : var);
}

// WordPress queries newest first. A teaser and a full list run their own
// query; a paginated list walks the page's main query, whose page size the
// theme sets (the list-page-sizes block of functions.php).
TextPair WordPressAdapter::loop_open_close(const std::string& section, int count,
                                           const std::optional<std::string>& /*loop_var*/,
                                           LoopScope scope) {
    const std::string name = text::to_lower(text::trim(section));
    const std::string v = "$" + wordpress_query_var(section);
    // Leaves PHP mode after the_post(), so the loop body that follows is plain markup with the
    // current post set.
    const std::string have = "if ( " + v + "->have_posts() ) : while ( " + v +
                             "->have_posts() ) : " + v + "->the_post(); ?>";
    // On a search page the main query already holds the results, so no query is built, and scope
    // and count are ignored.
    if (name == "search" || name == "_search" || name == "results") {
        return {php("<?php if ( have_posts() ) : while ( have_posts() ) : the_post(); ?>"),
                php("<?php endwhile; endif; ?><?php wp_reset_postdata(); ?>")};
    }
    // The reset stands after endif so that it runs for an empty result too. It gives the current
    // post back to the main query after the loop has moved it.
    const std::string close = php("<?php endwhile; endif; wp_reset_postdata(); ?>");
    // The variable is bound to the main query object itself, so the shared loop text walks it
    // without a new query. The global statement makes it reachable when the template runs inside a
    // function.
    if (scope == LoopScope::paginated) {
        return {php("<?php global $wp_query; " + v + " = $wp_query; " + have), close};
    }
    // A teaser shows at least one entry, so a count of 0 becomes 1; WordPress reads -1 as no
    // limit. A teaser of 3 for "News" gets 'posts_per_page' => 3, 'category_name' => 'news'.
    const std::string n =
        scope == LoopScope::teaser ? std::to_string(std::max(count, 1)) : std::string("-1");
    std::string args = "'posts_per_page' => " + n;
    // These names stand for the posts of all categories, so no category filter is added. Any other
    // name is used as a category slug.
    if (name != "_posts" && name != "posts" && name != "blog") {
        args += ", 'category_name' => " + php_sq(name);
    }
    return {php("<?php " + v + " = new WP_Query(array(" + args + ")); " + have), close};
}

std::string WordPressAdapter::include_partial(const std::string& name) {
    // get_template_part adds ".php" itself, so the name goes in without it: "nav" gives
    // 'template-parts/nav' with the default folder.
    return php("<?php get_template_part(" + php_sq(partials_dir_ + "/" + name) + "); ?>");
}

std::string WordPressAdapter::asset_url_expr(const std::string& path) {
    // The slash is added here because get_template_directory_uri() ends without one; "css/a.css"
    // is joined as '/css/a.css'.
    return php("<?php echo esc_url(get_template_directory_uri() . " + php_sq("/" + path) + "); ?>");
}

std::optional<std::string> WordPressAdapter::static_asset_path(const std::string& folder,
                                                               const std::string& inner) {
    return static_assets::path_under_assets_root(folder, inner);
}

std::string WordPressAdapter::head_title_template() {
    return php("<?php echo wp_get_document_title(); ?>");
}

std::string WordPressAdapter::out_section_list_template(const std::string& section) {
    // WordPress picks category-<slug>.php by itself for that category. "News/Local" gives
    // "category-news-local.php".
    return "category-" + lower_name(section, "section") + ".php";
}

std::string WordPressAdapter::out_section_single_template(const std::string& section) {
    return "single-" + lower_name(section, "section") + ".php";
}

std::string WordPressAdapter::out_landing_template(const std::string& slug) {
    return "template-" + lower_name(slug, "page") + ".php";
}

// Makes a path usable as part of one file name: "/docs/api/" gives "docs-api". Case is kept, so
// callers that need lower case convert it themselves, and a doubled inner slash gives two hyphens.
std::string wordpress_flat_name(std::string_view value) {
    std::string name = text::trim(value);
    while (!name.empty() && (name.front() == '/' || name.front() == '\\')) {
        name.erase(0, 1);
    }
    while (!name.empty() && (name.back() == '/' || name.back() == '\\')) {
        name.pop_back();
    }
    std::replace(name.begin(), name.end(), '/', '-');
    std::replace(name.begin(), name.end(), '\\', '-');
    return name;
}

std::string wordpress_template_title(const std::string& slug) {
    std::string title = text::trim(slug);
    if (title.empty()) {
        title = "Landing Page";
    }
    // Separators become spaces before title_case so that it sees separate words: "about-us" is
    // passed on as "about us".
    for (char& c : title) {
        if (c == '-' || c == '_') {
            c = ' ';
        }
    }
    return title_case(title);
}

// Makes the landing template selectable as a page template in the editor.
std::optional<std::string> WordPressAdapter::landing_template_header(const std::string& slug) {
    // WordPress reads "Template Name:" from a comment in the file and takes the rest of that line
    // as the name, so the title must stay on one line.
    return "<?php\n/*\nTemplate Name: " + php_comment_text(wordpress_template_title(slug)) +
           "\n*/\n?>\n";
}

std::optional<std::string> WordPressAdapter::layout_placeholder() {
    return std::string("<!-- MOXAL_CONTENT -->");
}

std::optional<std::string> WordPressAdapter::content_placeholder() {
    return php(std::string(kContentPlaceholder));
}

std::string WordPressAdapter::wrap_main(const std::string& main_html) {
    // Trimmed so that the header and footer calls sit on lines directly around the content.
    std::string html = text::trim(main_html);
    return std::string(kHeader) + "\n" + html + "\n" + std::string(kFooter) + "\n";
}

std::optional<std::string> WordPressAdapter::postprocess_output(const std::string& text) {
    if (text.empty()) {
        return text;
    }
    return blocks_.restore(text);
}

// Text and values reach the page escaped ("&lt;?"), so only a script or style
// body or a comment can hold a "<?" that PHP would open.
std::optional<std::string> WordPressAdapter::escape_literal(const LiteralPiece& piece) {
    if (piece.place == LiteralPlace::Text || piece.place == LiteralPlace::Attribute ||
        !text::contains(piece.html, "<?")) {
        return std::nullopt;
    }
    // "<?xml" becomes the echo snippet followed by "xml", and PHP prints "<?xml" again.
    return text::replace_all(piece.html, "<?", wordpress::kLiteralPhpOpen);
}

namespace {

std::optional<std::vector<OutputTarget>> one_template(std::string path) {
    return std::vector<OutputTarget>{OutputTarget::template_file(std::move(path))};
}

}  // namespace

std::optional<std::vector<OutputTarget>> WordPressAdapter::section_list_targets(
    const SectionEntry& entry) {
    const std::string role = entry.role();
    std::string post_type = wordpress_flat_name(text::to_lower(entry.text("postType")));
    // WordPress uses home.php for the page that lists the posts.
    if (role == "posts") {
        return one_template("home.php");
    }
    // A post type "Book" gives "archive-book.php". With a blank post type there is no archive name
    // to build, and the result is nullopt.
    if (role == "post_type" && !post_type.empty()) {
        return one_template("archive-" + post_type + ".php");
    }
    return std::nullopt;
}

std::optional<std::vector<OutputTarget>> WordPressAdapter::section_single_targets(
    const SectionEntry& entry) {
    const std::string role = entry.role();
    if (role == "posts") {
        return one_template("single.php");
    }
    if (role == "post_type") {
        std::string post_type = wordpress_flat_name(text::to_lower(entry.text("postType")));
        // A blank post type falls back to the general single template here, unlike in
        // section_list_targets.
        return one_template(post_type.empty() ? "single.php" : "single-" + post_type + ".php");
    }
    // Reached only by roles other than "posts" and "post_type", so the flag has no effect on those
    // two.
    if (!entry.flag("singleAsGlobal")) {
        return std::nullopt;
    }
    // The part's case is kept, while a post type is lower-cased. A named part becomes a partial
    // called "single-" plus that name, not a template file.
    std::string part = wordpress_flat_name(entry.text("singleTemplatePart"));
    if (!part.empty()) {
        return std::vector<OutputTarget>{OutputTarget::partial("single-" + part)};
    }
    return one_template("single.php");
}

std::optional<LandingForm> WordPressAdapter::landing_page_form(const PageSpec& page) {
    // An unset flag counts as false and gives the framed form.
    return page.defaultLandingPage.value_or(false) ? LandingForm::copied : LandingForm::framed;
}

// Outside the loop a list page's get_the_title() is the first post's title:
// the page shows its category, post type or posts page title, else the
// section's.
std::optional<std::string> WordPressAdapter::list_page_expr_for_bind(const std::string& key,
                                                                     const SectionEntry& entry) {
    if (text::to_lower(text::trim(key)) != "title") {
        return std::nullopt;
    }
    // The false arguments make WordPress return the title instead of printing it, as an expression
    // needs. page_for_posts is 0 when no posts page is set, which leads on to the section's title.
    // The outer parentheses keep the nested conditions whole wherever the expression is inserted.
    return "( is_category() ? single_cat_title('', false) : ( is_post_type_archive() ? "
           "post_type_archive_title('', false) : ( ( is_home() && get_option('page_for_posts') ) "
           "? get_the_title(get_option('page_for_posts')) : " +
           php_sq(entry.title()) + " ) ) )";
}

}  // namespace moxal
