// The partial named pagination, rendered as a PHP template that prints
// WordPress's page links (paginate_links) with the classes of the source's
// sample pager.
#pragma once

#include <string>

namespace moxal::wordpress {

struct PaginationClasses {
    std::string nav;  // empty when the source's nav has none
    std::string aria = "Pagination";
    std::string ul = "pagination";
    std::string active = "active";
    std::string disabled = "disabled";
    std::string li = "page-item";
    std::string link = "page-link";
};

// The classes read from a pagination partial's HTML.
PaginationClasses pagination_classes(const std::string& partial_html);
std::string pagination_template(const PaginationClasses& classes);

}  // namespace moxal::wordpress
