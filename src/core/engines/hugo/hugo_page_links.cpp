/*
 * Builds Hugo pagination by filling a syntax table with Go template fragments and handing it, with
 * the shape read from the template's partial, to the shared page link renderer. The fragments
 * depend on each other: `many_pages_open` declares the `$pager` that the later ones read.
 */
#include "core/engines/hugo/hugo_page_links.h"

#include "core/engines/page_links/page_links.h"

namespace moxal {

std::string hugo_page_links(const std::string& partial_html) {
    page_links::Syntax syntax;
    // The pager is the one the list's .Paginate made; $pager stays in reach
    // inside the range over its pagers.
    syntax.many_pages_open = "{{ $pager := .Paginator }}{{ if gt $pager.TotalPages 1 }}";
    syntax.end_if = "{{ end }}";
    syntax.else_ = "{{ else }}";
    syntax.has_previous_open = "{{ if $pager.HasPrev }}";
    syntax.has_next_open = "{{ if $pager.HasNext }}";
    syntax.each_page = "{{ range $pager.Pagers }}";
    syntax.end_each = "{{ end }}";
    syntax.page_number = "{{ .PageNumber }}";
    syntax.previous_href = [] { return std::string(" href=\"{{ $pager.Prev.URL }}\""); };
    syntax.next_href = [] { return std::string(" href=\"{{ $pager.Next.URL }}\""); };
    syntax.page_href = [] { return std::string(" href=\"{{ .URL }}\""); };
    // Inside the range the dot is one pager and `$pager` the current one. Base "num" and current
    // "on" give `class="num{{ if eq .PageNumber $pager.PageNumber }} on{{ end }}"`.
    syntax.page_class = [](const std::string& base, const std::string& current) {
        return " class=\"" + page_links::quoted(base) +
               "{{ if eq .PageNumber $pager.PageNumber }} " + page_links::quoted(current) +
               "{{ end }}\"";
    };
    return page_links::render(page_links::read_shape(partial_html), syntax);
}

}  // namespace moxal
