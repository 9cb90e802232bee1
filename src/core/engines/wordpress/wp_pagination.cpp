/*
 * Turns a sample pager's HTML into a PHP partial that prints WordPress's real page links in the
 * same styling. pagination_classes collects the class names and label by pattern search, keeping
 * the struct's defaults for what it does not find, and pagination_template sets them into fixed
 * PHP text. Each value is escaped for the place it lands in: an HTML attribute, a PHP string or a
 * regex replacement.
 */
#include "core/engines/wordpress/wp_pagination.h"

#include <optional>
#include <vector>

#include "core/engines/wordpress/php_literals.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::wordpress {

namespace {

// The trimmed value of ATTR on the first TAG that carries it.
std::optional<std::string> first_value(const std::string& html, std::string_view tag,
                                       std::string_view attr) {
    // The whitespace required before the attribute name keeps "class" from matching the tail of
    // "data-moxal-active-class". An empty value does not match, so the search moves on to a later
    // tag.
    Regex re(
        "<" + std::string(tag) + R"([^>]*\s)" + Regex::escape(attr) + R"(=["']([^"']+)["'][^>]*>)",
        Regex::IgnoreCase);
    RegexMatch m;
    if (!re.search(html, &m)) {
        return std::nullopt;
    }
    return text::trim(m.group(1));
}

void read_into(std::string& target, const std::string& html, std::string_view tag,
               std::string_view attr) {
    if (std::optional<std::string> value = first_value(html, tag, attr)) {
        target = *value;
    }
}

// The value goes into an HTML attribute of the template: no "<" or ">" may
// reach it raw, so that no text of the source can open PHP there.
std::string html_attr_text(const std::string& value) {
    // Quotes are left alone: the values read by first_value cannot contain either kind, as its
    // pattern stops at them.
    return text::replace_all(text::replace_all(value, "<", "&lt;"), ">", "&gt;");
}

}  // namespace

PaginationClasses pagination_classes(const std::string& html) {
    PaginationClasses c;
    read_into(c.nav, html, "nav", "class");
    read_into(c.aria, html, "nav", "aria-label");
    read_into(c.ul, html, "ul", "class");
    read_into(c.active, html, "nav", "data-moxal-active-class");
    read_into(c.disabled, html, "nav", "data-moxal-disabled-class");
    read_into(c.link, html, "a", "class");
    // Must follow the reading of `active` and `disabled`, which are filtered out here because the
    // template adds them per link. A sample item with "page-item active" leaves "page-item"; one
    // with just "active" falls back to the default.
    if (std::optional<std::string> li = first_value(html, "li", "class")) {
        std::vector<std::string> kept;
        for (const std::string& token : text::split_whitespace(*li)) {
            if (token != c.active && token != c.disabled) {
                kept.push_back(token);
            }
        }
        c.li = kept.empty() ? "page-item" : text::join(kept, " ");
    }
    return c;
}

std::string pagination_template(const PaginationClasses& c) {
    // These three land inside single-quoted PHP strings in the generated code.
    const std::string li = php_sq_escape(c.li);
    const std::string active = php_sq_escape(c.active);
    const std::string disabled = php_sq_escape(c.disabled);
    // Escaped twice, innermost use first: PHP undoes the string quoting, then preg_replace reads
    // the result as a replacement, where `$` and backslashes would otherwise act as group
    // references.
    const std::string link = php_sq_escape(preg_replacement_escape(c.link));
    // The generated code falls back from 'paged' to 'page', the variable WordPress sets on a
    // static front page, and prints nothing for a single page of results. The replacement keeps
    // WordPress's own classes through `$1`: "page-numbers" becomes "page-numbers page-link".
    return "<?php\n"
           "global $wp_query;\n"
           "$total = $wp_query ? (int) $wp_query->max_num_pages : 0;\n"
           "$paged = (int) get_query_var('paged');\n"
           "if ( ! $paged ) { $paged = (int) get_query_var('page'); }\n"
           "$current = $paged > 0 ? $paged : 1;\n"
           "$links = paginate_links(array(\n"
           "  'total' => max(1, $total),\n"
           "  'current' => $current,\n"
           "  'type' => 'array',\n"
           "  'prev_text' => 'Previous',\n"
           "  'next_text' => 'Next',\n"
           "));\n"
           "if ( ! empty($links) && $total > 1 ) :\n"
           "?>\n"
           "<nav class=\"" +
           html_attr_text(c.nav) + "\" aria-label=\"" + html_attr_text(c.aria) +
           "\">\n"
           "  <ul class=\"" +
           html_attr_text(c.ul) +
           "\">\n"
           "<?php foreach ($links as $link) :\n"
           "  $is_current = strpos($link, 'current') !== false;\n"
           "  $is_dots = strpos($link, 'dots') !== false;\n"
           "  $is_span = strpos($link, '<span') !== false;\n"
           "  $li_classes = array('" +
           li +
           "');\n"
           "  if ( $is_current ) { $li_classes[] = '" +
           active +
           "'; }\n"
           "  if ( $is_dots || $is_span ) { $li_classes[] = '" +
           disabled +
           "'; }\n"
           "  $link = preg_replace('/class=\"([^\"]*)\"/', 'class=\"$1 " +
           link +
           "\"', $link, 1);\n"
           "?>\n"
           "    <li class=\"<?php echo esc_attr(implode(' ', $li_classes)); ?>\"><?php echo "
           "$link; ?></li>\n"
           "<?php endforeach; ?>\n"
           "  </ul>\n"
           "</nav>\n"
           "<?php endif; ?>\n";
}

}  // namespace moxal::wordpress
