/*
 * Judges an element by its own classes and attributes, without looking at its parents or children.
 */
#include "core/engines/sample_only.h"

#include "core/html/node.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal {

std::optional<std::string> responsive_display_class(const html::Node& element) {
    // Anchored at both ends, so neither "d-block" nor "d-md-none" counts as a class that shows the
    // element.
    static const Regex responsive(
        R"(^d-(sm|md|lg|xl|xxl)-(block|flex|inline|inline-block|inline-flex|grid|inline-grid|)"
        R"(table|table-row|table-cell|contents)$)");
    for (const std::string& token : element.class_list()) {
        if (responsive.search(token)) {
            return token;
        }
    }
    return std::nullopt;
}

bool is_sample_only_element(const html::Node& element) {
    const std::string* block = element.attr("data-moxal-block");
    if (block != nullptr && text::to_lower(text::trim(*block)) == "ignore") {
        return true;
    }
    // An element with "d-none d-md-block" is therefore kept.
    return element.has_class("d-none") && !element.has_attr("id") &&
           !responsive_display_class(element);
}

}  // namespace moxal
