// Elements a template shows only as a sample, removed before conversion.
#pragma once

#include <optional>
#include <string>

namespace moxal {

namespace html {
class Node;
}

// True for an element marked data-moxal-block="ignore", or hidden by the
// class "d-none" with nothing that can show it: no responsive display class
// ("d-md-block", "d-xl-flex"...) that shows it on larger screens, and no
// `id` by which a script can reveal it (a form's success message, say).
bool is_sample_only_element(const html::Node& element);

// The first responsive display class that shows an element on larger
// screens ("d-md-block"), if the element has one.
std::optional<std::string> responsive_display_class(const html::Node& element);

}  // namespace moxal
