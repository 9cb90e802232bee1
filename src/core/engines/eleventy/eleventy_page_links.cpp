/*
 * Turns the template's pagination partial into Liquid by reading its shape and rendering that
 * shape with Eleventy's tags and expressions filled in. The result relies on the page having
 * `pagination` data.
 */
#include "core/engines/eleventy/eleventy_page_links.h"

#include "core/engines/page_links/page_links.h"

namespace moxal {

std::string eleventy_page_links(const std::string& partial_html) {
    page_links::Syntax syntax;
    syntax.many_pages_open = "{% if pagination.hrefs.size > 1 %}";
    syntax.end_if = "{% endif %}";
    syntax.else_ = "{% else %}";
    syntax.has_previous_open = "{% if pagination.href.previous %}";
    syntax.has_next_open = "{% if pagination.href.next %}";
    syntax.each_page = "{% for pageHref in pagination.hrefs %}";
    syntax.end_each = "{% endfor %}";
    // Shown numbers start at 1: the third link prints 3 while its index0 is 2.
    syntax.page_number = "{{ forloop.index }}";
    syntax.previous_href = [] {
        return std::string(" href=\"{{ pagination.href.previous | url }}\"");
    };
    syntax.next_href = [] { return std::string(" href=\"{{ pagination.href.next | url }}\""); };
    syntax.page_href = [] { return std::string(" href=\"{{ pageHref | url }}\""); };
    // pageNumber counts from 0, as forloop.index0 does.
    syntax.page_class = [](const std::string& base, const std::string& current) {
        // The space before the current class sits inside the condition. With "page" and "active",
        // pageNumber 2 gives the third link "page active" and the others plain "page".
        return " class=\"" + page_links::quoted(base) +
               "{% if forloop.index0 == pagination.pageNumber %} " + page_links::quoted(current) +
               "{% endif %}\"";
    };
    return page_links::render(page_links::read_shape(partial_html), syntax);
}

}  // namespace moxal
