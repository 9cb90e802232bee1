// The scaffold (base) layout, the collapse of a single page's content body to
// the engine's content placeholder, keep markers and block marker removal.
#include <algorithm>

#include "core/engines/converter/page_rewriter.h"
#include "core/engines/converter/tree_helpers.h"

namespace moxal {

using namespace converter_detail;
using html::Node;

namespace {

// Without a main element the body is the page: its frame elements and the
// partial includes standing directly in it stay, and the placeholder takes
// the place of the first content element; the other content elements go.
void replace_body_content(Node& body, const std::string& placeholder) {
    Node* placed = nullptr;
    Node* first_script = nullptr;
    for (Node* child : body.element_children()) {
        if (is_body_frame_element(*child)) {
            if (first_script == nullptr && child->is("script") && placed == nullptr) {
                first_script = child;
            }
            continue;
        }
        if (placed == nullptr) {
            placed = child->replace_with_text(placeholder);
        } else {
            child->remove();
        }
    }
    if (placed == nullptr) {
        if (first_script != nullptr) {
            first_script->insert_text_before(placeholder);
        } else {
            body.append_text(placeholder);
        }
    }
}

}  // namespace

ScaffoldLayout PageRewriter::build_scaffold_layout(const std::string& html) {
    auto doc = parse(html);
    Node& root = *doc->root();
    Node* main = root.find_first_attr_equals(block_attr, "main");
    if (main == nullptr) {
        main = root.find_first_attr_equals(block_attr, "content");
    }
    if (main == nullptr) {
        main = root.find_first_tag("main");
    }
    const bool whole_body = main == nullptr;
    if (whole_body) {
        main = root.find_first_tag("body");
    }
    ScaffoldLayout result;
    for (Node* element : root.find_all_with_attr(partial_attr)) {
        std::string name = trimmed_attr(*element, partial_attr);
        if (name.empty()) {
            continue;
        }
        // An include inside the main element ends up in the page's content;
        // without a main element, one nested in a content element does.
        bool in_content = main != nullptr && element != main && main->contains(element);
        if (in_content && whole_body) {
            const Node* top = element;
            while (top->parent() != main) {
                top = top->parent();
            }
            in_content = top != element && !is_body_frame_element(*top);
        }
        std::vector<std::string>& in_page = result.partials_in_content;
        if (in_content && std::find(in_page.begin(), in_page.end(), name) == in_page.end()) {
            in_page.push_back(name);
        }
        element->replace_with_text(adapter_.include_partial(name));
    }
    const std::string placeholder = "\n" + _layout_placeholder() + "\n";
    if (main != nullptr && whole_body) {
        replace_body_content(*main, placeholder);
    } else if (main != nullptr) {
        main->clear_children();
        main->append_text(placeholder);
    }
    std::string layout = rewrite_links_and_asset_urls(doc->html());
    result.text = strip_all_block_markers(layout);
    return result;
}

bool has_keep_marker(const Node& node) {
    auto keeps = [](const Node& element) {
        const std::string* value = element.attr(block_attr);
        if (value == nullptr) {
            return false;
        }
        std::string marker = text::to_lower(text::trim(*value));
        return marker == kKeepBlockValues[0] || marker == kKeepBlockValues[1];
    };
    return keeps(node) || node.find_first(keeps) != nullptr;
}

bool has_bind(const Node& node) {
    return node.has_attr(bind_attr) || node.find_first_with_attr(bind_attr) != nullptr;
}

bool should_keep(const Node& node) {
    return has_keep_marker(node) || has_bind(node);
}

std::string PageRewriter::collapse_content_body_to_dot_content(const std::string& html) {
    auto doc = parse(html);
    Node& root = *doc->root();
    const std::string placeholder = "\n" + _content_placeholder() + "\n";

    Node* body = root.find_first_attr_equals(block_attr, "content-body");
    if (body == nullptr) {
        Node* content = root.find_first_attr_equals(block_attr, "content");
        Node* slot = content ? content->find_first_attr_equals(block_attr, "protected") : nullptr;
        if (slot != nullptr) {
            slot->clear_children();
            slot->append_text(placeholder);
        }
        return doc->html();
    }
    if (Node* slot = body->find_first_attr_equals(block_attr, "content-slot")) {
        for (Node* sibling : slot->following_element_siblings()) {
            if (has_keep_marker(*sibling)) {
                break;
            }
            sibling->remove();
        }
        slot->clear_children();
        slot->append_text(placeholder);
        return doc->html();
    }

    // Kept children stay in order; the first run of dropped children turns
    // into the placeholder, later runs leave nothing.
    std::vector<Node*> refill;
    bool placed = false;
    for (Node* child : body->element_children()) {
        if (should_keep(*child)) {
            refill.push_back(child);
        } else if (!placed) {
            refill.push_back(doc->create_text(placeholder));
            placed = true;
        }
    }
    if (refill.empty()) {
        refill.push_back(doc->create_text(placeholder));
    }
    body->clear_children();
    for (Node* node : refill) {
        body->append_child(node);
    }
    return doc->html();
}

std::string PageRewriter::strip_all_block_markers(const std::string& html) {
    auto doc = parse(html);
    for (Node* element : doc->root()->find_all_with_attr(block_attr)) {
        element->remove_attr(block_attr);
    }
    return doc->html();
}

}  // namespace moxal
