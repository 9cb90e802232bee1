// jekyll-paginate's paginator in the template's pagination markup, and the
// settings that page a posts list.
#pragma once

#include <string>

namespace moxal {

// The pagination include of a Jekyll theme made from the template's partial:
// links over `paginator`, shown with more than one page. Pages past the first
// are at site.paginate_path.
std::string jekyll_page_links(const std::string& partial_html);

// The theme's _config.yml that pages the posts list of `section` (its list
// page "<section>/index.html"), `page_size` posts a page, with jekyll-paginate.
std::string jekyll_pagination_config(const std::string& section, int page_size);

}  // namespace moxal
