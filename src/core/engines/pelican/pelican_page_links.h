// Pelican's paginator in the template's pagination markup.
#pragma once

#include <string>

namespace moxal {

// The pagination partial of a Pelican theme made from the template's
// partial: links over articles_paginator, shown on paginated pages with more
// than one page.
std::string pelican_page_links(const std::string& partial_html);

}  // namespace moxal
