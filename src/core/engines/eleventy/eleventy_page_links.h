// Eleventy's pagination in the template's pagination markup.
#pragma once

#include <string>

namespace moxal {

// The pagination include of an Eleventy theme made from the template's
// partial: links over the page's `pagination`, shown with more than one page.
std::string eleventy_page_links(const std::string& partial_html);

}  // namespace moxal
