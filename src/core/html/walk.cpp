#include "core/html/walk.h"

namespace moxal::html {

namespace {

// The node after the subtree of `n` in document order, within `root`.
Node* after_subtree(Node* n, const Node* root) {
    while (n != root) {
        if (n->next_sibling() != nullptr) {
            return n->next_sibling();
        }
        n = n->parent();
    }
    return nullptr;
}

}  // namespace

void walk_elements(Node& root, const std::function<Walk(Node&)>& visit) {
    Node* n = root.first_child();
    while (n != nullptr) {
        if (!n->is_element()) {
            n = after_subtree(n, &root);
            continue;
        }
        Node* parent = n->parent();
        Node* next = n->next_sibling();
        const Walk walk = visit(*n);
        if (n->parent() != parent) {
            // Removed or replaced: go on after the place where it stood.
            n = next != nullptr ? next : after_subtree(parent, &root);
        } else if (walk == Walk::Into && n->first_child() != nullptr) {
            n = n->first_child();
        } else {
            n = after_subtree(n, &root);
        }
    }
}

}  // namespace moxal::html
