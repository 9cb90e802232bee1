// Page links of a paginated list in the template's own markup: the shape is
// read from the template's pagination partial (wrapper, list, item and link
// classes, the class of the current page, the previous and next labels) and
// written with an engine's words for its paginator.
#pragma once

#include <functional>
#include <string>

namespace moxal::page_links {

// The markup of the template's page links. `list_tag` empty: the links stand
// directly in the wrapper, and the current-page class goes on the link.
struct Shape {
    std::string wrapper_tag = "nav";
    std::string wrapper_attributes = " aria-label=\"Page navigation\"";  // serialised
    std::string list_tag = "ul";
    std::string list_attributes = " class=\"pagination\"";  // serialised
    std::string item_class = "page-item";
    std::string link_class = "page-link";
    std::string active_class = "active";
    std::string disabled_class = "disabled";
    std::string previous_label = "Previous";  // HTML
    std::string next_label = "Next";          // HTML
};

// The shape of the partial's markup; the defaults (Bootstrap's) for what the
// partial does not show.
Shape read_shape(const std::string& partial_html);

// An engine's paginator in its template language. Each *_open is closed by
// end_if (with else_ between the branches of previous and next); each_page
// is closed by end_each.
struct Syntax {
    std::string many_pages_open;  // shows the links only with more than one page
    std::string end_if;
    std::string else_;
    std::string has_previous_open;
    std::string has_next_open;
    std::string each_page;
    std::string end_each;
    std::string page_number;  // the page's number, inside each_page
    // Attributes (with a leading space) for the links.
    std::function<std::string()> previous_href;
    std::function<std::string()> next_href;
    std::function<std::string()> page_href;
    // The class attribute (with a leading space) of an element of the page
    // loop: `base`, and `current` added on the current page.
    std::function<std::string(const std::string& base, const std::string& current)> page_class;
};

// Page links with a previous link, one link per page and a next link; the
// previous and next items are shown disabled at the ends.
std::string render(const Shape& shape, const Syntax& syntax);

// A serialised attribute value between double quotes.
std::string quoted(const std::string& value);

}  // namespace moxal::page_links
