// Small helpers over the document tree shared by the pipeline's files.
#pragma once

#include <memory>
#include <string>
#include <string_view>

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

}  // namespace moxal::converter_detail
