// The one main element of a page whose layout already holds one: templates
// rendered inside such a layout write their own main element as a div.
#pragma once

#include <string>
#include <string_view>

namespace moxal {

// How many `<main …>` start tags the text holds (the name matched ignoring
// case; `<main-menu>` is another element).
size_t main_start_tags(std::string_view text);

// Whether the text opens more main elements than it closes: a header that
// leaves the template's main open around every page.
bool leaves_main_open(std::string_view text);

// Every `<main …>` of the text written as `<div …>` (its attributes kept) and
// every `</main>` as `</div>`.
std::string main_as_div(std::string_view text);

}  // namespace moxal
