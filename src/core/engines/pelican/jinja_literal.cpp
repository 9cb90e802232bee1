/*
 * Scans the text once and swaps each two-character Jinja opener for an expression that prints it,
 * copying everything else.
 */
#include "core/engines/pelican/jinja_literal.h"

namespace moxal::pelican {

std::optional<std::string> escape_literal(std::string_view html) {
    std::string out;
    bool changed = false;
    for (size_t i = 0; i < html.size(); ++i) {
        char next = i + 1 < html.size() ? html[i + 1] : '\0';
        if (html[i] == '{' && (next == '{' || next == '%' || next == '#')) {
            out += "{{ \"{";
            out += next;
            out += "\" }}";
            // Skips the second character too, so "{{{" becomes one expression and a plain "{".
            ++i;
            changed = true;
            continue;
        }
        out += html[i];
    }
    if (!changed) {
        return std::nullopt;
    }
    return out;
}

}  // namespace moxal::pelican
