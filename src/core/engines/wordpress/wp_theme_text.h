// The fixed texts of a WordPress theme and the text edits of the writer's
// core steps: fallback templates, the style.css theme header, the read-me,
// the page-builder templates, the split of the scaffold into header and
// footer, and the default includes. Pure functions on text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace moxal::wordpress {

inline constexpr std::string_view kFallbackHeader =
    "<!doctype html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "  <meta charset=\"utf-8\" />\n"
    "  <?php wp_head(); ?>\n"
    "</head>\n"
    "<body>\n";

inline constexpr std::string_view kFallbackFooter =
    "  <?php wp_footer(); ?>\n"
    "</body>\n"
    "</html>\n";

inline constexpr std::string_view kFallbackIndex =
    "<?php get_header(); ?>\n"
    "<main>\n"
    "  <?php if ( have_posts() ) : while ( have_posts() ) : the_post(); ?>\n"
    "    <?php echo apply_filters('the_content', get_the_content()); ?>\n"
    "  <?php endwhile; endif; ?>\n"
    "</main>\n"
    "<?php get_footer(); ?>\n";

inline constexpr std::string_view kFallbackPage =
    "<?php get_header(); ?>\n"
    "<main>\n"
    "  <?php echo apply_filters('the_content', get_the_content()); ?>\n"
    "</main>\n"
    "<?php get_footer(); ?>\n";

inline constexpr std::string_view kPageBuilderBlank =
    "<?php\n"
    "/*\n"
    "Template Name: Page Builder (Blank)\n"
    "*/\n"
    "?>\n"
    "<!doctype html>\n"
    "<html <?php language_attributes(); ?>>\n"
    "<head>\n"
    "  <meta charset=\"<?php bloginfo('charset'); ?>\">\n"
    "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "  <?php wp_head(); ?>\n"
    "</head>\n"
    "<body <?php body_class(); ?>>\n"
    "  <?php echo apply_filters('the_content', get_the_content()); ?>\n"
    "  <?php wp_footer(); ?>\n"
    "</body>\n"
    "</html>\n";

inline constexpr std::string_view kPageBuilderFramed =
    "<?php\n"
    "/*\n"
    "Template Name: Page Builder (Header/Footer)\n"
    "*/\n"
    "?>\n"
    "<?php get_header(); ?>\n"
    "<?php echo apply_filters('the_content', get_the_content()); ?>\n"
    "<?php get_footer(); ?>\n";

inline constexpr std::string_view kWpHead = "<?php wp_head(); ?>";
inline constexpr std::string_view kWpFooter = "<?php wp_footer(); ?>";

// The eight-line theme header of style.css for a theme name (trimmed; "Moxal
// Theme" when blank).
std::string style_css_header(std::string_view theme_name);
// style.css with its leading comment block replaced by the theme header (or
// the header put in front when it has none; the header alone for nullopt).
std::string style_css_with_header(const std::optional<std::string>& current,
                                  std::string_view theme_name);
// README.md for a theme name.
std::string readme_text(std::string_view theme_name);

// The scaffold layout cut at its content placeholder (as written or with
// escaped angle brackets): header and footer with wp_head and wp_footer added
// where missing. nullopt without a placeholder.
std::optional<std::pair<std::string, std::string>> split_scaffold(std::string_view layout);
// wp_head() before the first "</head>" unless the text already calls it.
std::string with_wp_head(std::string text);
// The text without its <title> elements: the theme declares 'title-tag', so
// wp_head() prints each page's own title.
std::string without_title_element(std::string_view text);
// wp_footer() before the first "</body>" unless the text already calls it.
std::string with_wp_footer(std::string text);

// header.php with the nav part included after a bare <body>, when "nav" is
// listed and the part is not yet included.
std::string header_with_default_includes(std::string text, const std::vector<std::string>& names);
// footer.php with the footer part, then the scripts part, included before
// "</body>" (or appended) when listed and not yet included.
std::string footer_with_default_includes(std::string text, const std::vector<std::string>& names);

// single.php of the global single dispatch: one has_category test per
// (category slug, template part) pair, the plain part otherwise.
std::string single_dispatch_text(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace moxal::wordpress
