// The scripts a page loads besides the template's frame. The scaffold layout
// (the home page around its main content) brings the template's scripts to
// every page; a landing page that loads more of them outside its main content
// (a contact page's form script) keeps those with its own content, which is
// all a framed or templated landing page hands on.
#include <set>

#include "core/engines/converter/moxal_converter.h"
#include "core/engines/converter/tree_helpers.h"

namespace moxal {

using namespace converter_detail;
using html::Node;

namespace {

// The element the scaffold layout empties for the content: the main block,
// else the content block, else `main`; nullptr without one.
Node* main_content_of(Node& root, std::string_view block_attr) {
    if (Node* main = root.find_first_attr_equals(block_attr, "main")) {
        return main;
    }
    if (Node* content = root.find_first_attr_equals(block_attr, "content")) {
        return content;
    }
    return root.find_first_tag("main");
}

bool inside_partial(const Node& node, std::string_view partial_attr) {
    for (const Node* at = &node; at != nullptr; at = at->parent()) {
        if (at->is_element() && at->has_attr(partial_attr)) {
            return true;
        }
    }
    return false;
}

// What makes two scripts the same: the address without leading "./" and
// "../" (pages in sub-folders reach the same file), or the text of an inline
// script.
std::string script_key(const Node& script) {
    if (const std::string* src = script.attr("src")) {
        std::string_view path = text::trim_view(*src);
        while (path.starts_with("./") || path.starts_with("../")) {
            path.remove_prefix(path.starts_with("./") ? 2 : 3);
        }
        return "src:" + std::string(path);
    }
    return "text:" + text::trim(script.inner_html());
}

}  // namespace

void MoxalConverter::_record_frame_scripts(const std::string& html) {
    auto doc = parse(html);
    Node& root = *doc->root();
    const Node* main = main_content_of(root, block_attr);
    std::set<std::string> keys;
    for (const Node* script : root.find_all_tag("script")) {
        if (main == nullptr || !main->contains(script)) {
            keys.insert(script_key(*script));
        }
    }
    frame_script_keys_ = std::move(keys);
}

std::vector<const Node*> MoxalConverter::_page_own_scripts(Node& root) {
    if (!frame_script_keys_) {
        return {};
    }
    const Node* main = main_content_of(root, block_attr);
    if (main == nullptr) {
        return {};  // the body's remainder is the page's content, scripts with it
    }
    std::set<std::string> seen = *frame_script_keys_;
    std::vector<const Node*> own;
    for (const Node* script : root.find_all_tag("script")) {
        if (main->contains(script) || inside_partial(*script, partial_attr) ||
            !seen.insert(script_key(*script)).second) {
            continue;
        }
        own.push_back(script);
    }
    return own;
}

}  // namespace moxal
