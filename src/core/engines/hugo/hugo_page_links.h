// Hugo's pager in the template's pagination markup.
#pragma once

#include <string>

namespace moxal {

// The pagination partial of a Hugo theme made from the template's partial:
// links over .Paginator, shown when the list has more than one page.
std::string hugo_page_links(const std::string& partial_html);

}  // namespace moxal
