// Paginated section lists: the pipeline leaves the marker <AstroPagination />
// where the template's pagination partial stood, and the theme writer turns
// it into page links over Astro's `page` property, keeping the partial's
// wrapper element and classes.
#pragma once

#include <string>

namespace moxal::astro {

struct PaginationParts {
    std::string wrapper_tag = "div";
    std::string wrapper_attributes = " class=\"tmp-pagination-button\" aria-label=\"Pagination\"";
    std::string link_class = "pagination-btn";
    std::string active_class = "active";
    std::string previous_content = "<i class=\"fa-sharp fa-regular fa-arrow-left\"></i>";
    std::string next_content = "<i class=\"fa-sharp fa-regular fa-arrow-right\"></i>";
};

// The parts read from the stored pagination partial; the defaults without one.
PaginationParts pagination_parts(const std::string& partial_html);

// The markup that replaces the marker (17 lines, no final line end).
std::string pagination_markup(const PaginationParts& parts);

// The markup of a partial whose links stand in a list (ul > li), list kept.
std::string list_pagination_markup(const std::string& partial_html);

// Every <AstroPagination /> (or empty <AstroPagination></AstroPagination>) of
// the text replaced by the markup made from `partial_html`.
std::string replace_pagination_marker(const std::string& text, const std::string& partial_html);

}  // namespace moxal::astro
