/*
 * Wraps text that holds Liquid openers in a raw block, copying it byte by byte so that an inner
 * endraw tag can be carried across two blocks.
 */
#include "core/engines/liquid/liquid_literal.h"

#include "core/util/text.h"

namespace moxal::liquid {

namespace {

// Whether `rest` opens an endraw tag: "{%", an optional "-", blanks, "endraw".
bool opens_endraw(std::string_view rest) {
    if (!rest.starts_with("{%")) {
        return false;
    }
    size_t i = 2;
    if (i < rest.size() && rest[i] == '-') {
        ++i;
    }
    while (i < rest.size() && text::is_ascii_space(rest[i])) {
        ++i;
    }
    return rest.substr(i).starts_with("endraw");
}

}  // namespace

std::optional<std::string> escape_literal(std::string_view html) {
    if (!text::contains(html, "{{") && !text::contains(html, "{%")) {
        return std::nullopt;
    }
    std::string out = "{% raw %}";
    for (size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '{' && opens_endraw(html.substr(i))) {
            // For `{% endraw %}` the opener is printed by the output tag, and the remaining `
            // endraw %}` is copied as plain text into the reopened raw block.
            out += "{% endraw %}{{ '{%' }}{% raw %}";
            ++i;  // past the "%"
            continue;
        }
        out += html[i];
    }
    return out + "{% endraw %}";
}

}  // namespace moxal::liquid
