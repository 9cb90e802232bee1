// Edits of the tree. Nodes are only ever detached, never destroyed: the
// document owns them until it goes, so node lists taken earlier stay valid.
#include <stdexcept>

#include "core/html/node.h"
#include "core/html/tokenizer.h"
#include "core/html/tree_builder.h"

namespace moxal::html {

// The first child's prev_ is the last child (see node.h).
void Node::link_before(Node* ref, Node* child) {
    // Nothing is checked here: `child` must already be detached, and `ref` must be null or a child
    // of this node. Callers see to both.
    child->parent_ = this;
    child->next_ = ref;
    if (first_child_ == nullptr) {  // ref is null too: it would be a child
        first_child_ = child;
        // An only child is also the last child, so its prev_ points to itself.
        child->prev_ = child;
        return;
    }
    // The last child is found through the first one's prev_, so appending takes the same time
    // however many children there are.
    if (ref == nullptr) {
        Node* last = first_child_->prev_;
        last->next_ = child;
        child->prev_ = last;
        first_child_->prev_ = child;
        return;
    }
    // ref->prev_ is read here and below before it is overwritten at the end. With children A, B
    // and X put before A, X takes B as its prev_, becomes the first child, and A then points back
    // to X.
    child->prev_ = ref->prev_;  // the last child when ref is the first
    if (ref == first_child_) {
        first_child_ = child;
    } else {
        ref->prev_->next_ = child;
    }
    ref->prev_ = child;
}

void Node::detach() {
    if (parent_ == nullptr) {
        return;
    }
    Node* first = parent_->first_child_;
    // The new first child takes over the link to the last one. With A, B and A removed, B gets A's
    // prev_, which is B itself, as an only child needs.
    if (this == first) {
        parent_->first_child_ = next_;
        if (next_ != nullptr) {
            next_->prev_ = prev_;  // the last child
        }
    } else {
        prev_->next_ = next_;
        // The next sibling's, or as this was the last child, the first's.
        (next_ != nullptr ? next_ : first)->prev_ = prev_;
    }
    // Cleared links mark the node as detached and ready for link_before. first_child_ is kept, so
    // its content goes with it.
    parent_ = prev_ = next_ = nullptr;
}

// Runs before any detach, so a refused insertion leaves the tree unchanged. Null is tested first
// because the next check dereferences `child`.
void Node::check_insertable(const Node* parent, const Node* child) const {
    if (child == nullptr) {
        throw std::invalid_argument("html: cannot insert a null node");
    }
    if (&child->document() != &document()) {
        throw std::invalid_argument("html: the node belongs to another document (use import)");
    }
    // contains() is also true for the node itself, so this covers both a node put into itself and
    // one put into its own descendant.
    if (child == document().root_ || child->contains(parent)) {
        throw std::invalid_argument("html: cannot put a node inside itself");
    }
}

Node* Node::parent_or_throw(const char* operation) const {
    if (parent_ == nullptr) {
        throw std::logic_error(std::string("html: ") + operation + " on a node without parent");
    }
    return parent_;
}

void Node::append_child(Node* child) {
    check_insertable(this, child);
    child->detach();
    link_before(nullptr, child);
}

void Node::prepend_child(Node* child) {
    check_insertable(this, child);
    child->detach();
    // first_child_ must be read after the detach: if `child` was already first, an earlier reading
    // would link it before itself.
    link_before(first_child_, child);
}

Node* Node::append_text(std::string text) {
    Node* node = document().create_text(std::move(text));
    // A node just created is detached and of this document, so the checks are skipped. It is not
    // merged with a text node before it.
    link_before(nullptr, node);
    return node;
}

void Node::append_html(std::string_view html) {
    Node* holder = document().new_node(NodeKind::Document);
    const Node* context = is_element() ? this : nullptr;
    TreeBuilder builder(document(), holder, context);
    Tokenizer tokenizer(html, builder);
    if (context != nullptr) {
        // The starting mode has to be set before run(), which reads the whole fragment.
        tokenizer.start_in(content_mode(find_tag(tag()), namespace_of(*this)));
    }
    tokenizer.run();
    // detach() moves the holder's first child on, so the loop takes the nodes in order until the
    // holder is empty.
    while (Node* child = holder->first_child_) {
        child->detach();
        link_before(nullptr, child);
    }
}

void Node::insert_before(Node* sibling) {
    Node* parent = parent_or_throw("insert_before");
    // Without this return the node would be detached and then used as its own reference.
    if (sibling == this) {
        return;
    }
    check_insertable(parent, sibling);
    sibling->detach();
    parent->link_before(this, sibling);
}

void Node::insert_after(Node* sibling) {
    Node* parent = parent_or_throw("insert_after");
    if (sibling == this) {
        return;
    }
    check_insertable(parent, sibling);
    sibling->detach();
    // next_ is read after the detach. In A, B, C, putting B after A detaches B first, so next_ is
    // C and B goes back before it.
    parent->link_before(next_, sibling);
}

Node* Node::insert_text_before(std::string text) {
    // Checking here puts this operation's name in the error and avoids creating a text node that
    // would stay unused in the document.
    parent_or_throw("insert_text_before");
    Node* node = document().create_text(std::move(text));
    insert_before(node);
    return node;
}

Node* Node::insert_text_after(std::string text) {
    parent_or_throw("insert_text_after");
    Node* node = document().create_text(std::move(text));
    insert_after(node);
    return node;
}

void Node::replace_with(Node* replacement) {
    Node* parent = parent_or_throw("replace_with");
    if (replacement == this) {
        return;
    }
    check_insertable(parent, replacement);
    replacement->detach();
    // This node marks the place, so it leaves only after the replacement is linked. The
    // replacement may come from inside this node, since it has been detached from there by now.
    parent->link_before(this, replacement);
    detach();
}

Node* Node::replace_with_text(std::string text) {
    parent_or_throw("replace_with_text");
    Node* node = document().create_text(std::move(text));
    replace_with(node);
    return node;
}

void Node::replace_with_children() {
    Node* parent = parent_or_throw("replace_with_children");
    while (Node* child = first_child_) {
        child->detach();
        // Each child goes right before this node, which keeps their order: x N y with children a,
        // b becomes x a N y, x a b N y, and finally x a b y.
        parent->link_before(this, child);
    }
    detach();
}

// Does nothing on a node without parent. The node can be inserted again later with its content.
void Node::remove() {
    detach();
}

void Node::clear_children() {
    while (first_child_ != nullptr) {
        first_child_->detach();
    }
}

Node* Node::clone() const {
    return document().copy_tree(*this);
}

}  // namespace moxal::html
