// Pure rules of section conversion.
#pragma once

#include <string>
#include <string_view>

namespace moxal {

// The slug of an extra single layout: lower case, blanks and "_" as single
// "-", no "-" at either end; "" when nothing is left.
std::string normalize_layout_slug(std::string_view name);

}  // namespace moxal
