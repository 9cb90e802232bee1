/*
 * Rebuilds a pagination partial with Jinja tags for Pelican. It fills a Syntax with the
 * conditions, loop, page number and link attributes, has read_shape take the shape of the given
 * partial, and passes both to render, which returns the text.
 */
#include "core/engines/pelican/pelican_page_links.h"

#include "core/engines/page_links/page_links.h"

namespace moxal {

std::string pelican_page_links(const std::string& partial_html) {
    page_links::Syntax syntax;
    // Page URLs are relative to the site root, as every Pelican URL.
    syntax.many_pages_open =
        "{% if articles_paginator is defined and articles_paginator.num_pages > 1 %}";
    syntax.end_if = "{% endif %}";
    syntax.else_ = "{% else %}";
    syntax.has_previous_open = "{% if articles_page.has_previous() %}";
    syntax.has_next_open = "{% if articles_page.has_next() %}";
    syntax.each_page = "{% for number in articles_paginator.page_range %}";
    syntax.end_each = "{% endfor %}";
    syntax.page_number = "{{ number }}";
    syntax.previous_href = [] {
        return std::string(" href=\"{{ SITEURL }}/{{ articles_previous_page.url }}\"");
    };
    syntax.next_href = [] {
        return std::string(" href=\"{{ SITEURL }}/{{ articles_next_page.url }}\"");
    };
    syntax.page_href = [] {
        return std::string(" href=\"{{ SITEURL }}/{{ articles_paginator.page(number).url }}\"");
    };
    // With base "page" and current "active", the current page gets `class="page active"` and the
    // others `class="page"`.
    syntax.page_class = [](const std::string& base, const std::string& current) {
        return " class=\"" + page_links::quoted(base) + "{% if number == articles_page.number %} " +
               page_links::quoted(current) + "{% endif %}\"";
    };
    return page_links::render(page_links::read_shape(partial_html), syntax);
}

}  // namespace moxal
