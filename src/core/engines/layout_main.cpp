/*
 * Finds main tags by pattern to count, compare or rename them.
 */
#include "core/engines/layout_main.h"

#include "core/util/regex.h"

namespace moxal {

namespace {

// The lookahead checks the character after the name without consuming it, so replacing the match
// turns `<main class="a">` into `<div class="a">`.
const Regex& main_open() {
    static const Regex re(R"(<main(?=[\s/>]))", Regex::IgnoreCase);
    return re;
}

const Regex& main_close() {
    static const Regex re(R"(</main\s*>)", Regex::IgnoreCase);
    return re;
}

}  // namespace

size_t main_start_tags(std::string_view text) {
    return main_open().find_all(text).size();
}

bool leaves_main_open(std::string_view text) {
    return main_start_tags(text) > main_close().find_all(text).size();
}

std::string main_as_div(std::string_view text) {
    return main_close().replace(main_open().replace(text, "<div"), "</div>");
}

}  // namespace moxal
