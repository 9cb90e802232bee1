/*
 * Escapes Handlebars openings in a single left-to-right copy; text that needs no change, the empty
 * text included, yields nullopt.
 */
#include "core/engines/publii/handlebars_literal.h"

namespace moxal::publii {

std::optional<std::string> escape_literal(std::string_view html) {
    if (html.find("{{") == std::string_view::npos && !html.ends_with('\\')) {
        return std::nullopt;
    }
    std::string out;
    for (size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '{' && i + 1 < html.size() && html[i + 1] == '{') {
            // For `\{{x` the result is `\\{{!}}\{{x`; the comment separates the two backslash
            // runs.
            if (!out.empty() && out.back() == '\\') {
                out += "\\{{!}}";
            }
            out += "\\{{";
            ++i;
            continue;
        }
        out += html[i];
    }
    if (out.ends_with('\\')) {
        out += "\\{{!}}";  // a mustache of the theme may follow the piece
    }
    return out;
}

}  // namespace moxal::publii
