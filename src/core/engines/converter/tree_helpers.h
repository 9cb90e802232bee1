// Small helpers over the document tree shared by the pipeline's files.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/engines/converter/markers.h"
#include "core/html/node.h"
#include "core/util/text.h"

namespace moxal::converter_detail {

inline std::unique_ptr<html::Document> parse(std::string_view html) {
    return html::Document::parse(html);
}

// The attribute's value trimmed; empty when absent.
inline std::string trimmed_attr(const html::Node& node, std::string_view name) {
    const std::string* value = node.attr(name);
    return value == nullptr ? std::string() : text::trim(*value);
}

// True when the element's attribute holds exactly `value`.
inline bool attr_is(const html::Node& node, std::string_view name, std::string_view value) {
    const std::string* actual = node.attr(name);
    return actual != nullptr && *actual == value;
}

// A direct child of a page's body that belongs to the frame of every page
// rather than to the page's content, when the page has no main element:
// scripts and the page's own nav and footer.
inline bool is_body_frame_element(const html::Node& element) {
    return element.is("script") || element.is("noscript") || element.is("nav") ||
           element.is("footer");
}

}  // namespace moxal::converter_detail
