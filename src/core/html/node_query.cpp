// Searches over a node's descendants (in document order, the node itself
// excluded), its text and its HTML output.
#include "core/html/node.h"
#include "core/html/node_internals.h"
#include "core/html/serializer.h"

namespace moxal::html {

namespace {

// The node after `n` in document order within `root`'s subtree, or nullptr;
// with `skip_children` the children of `n` are passed over.
const Node* next_in(const Node* n, const Node* root, bool skip_children = false) {
    if (!skip_children && n->first_child() != nullptr) {
        return n->first_child();
    }
    while (n != root) {
        if (n->next_sibling() != nullptr) {
            return n->next_sibling();
        }
        n = n->parent();
    }
    return nullptr;
}

// Calls `visit` on each descendant element in document order until it
// returns false.
template <typename Visit>
void for_each_element(const Node* root, Visit visit) {
    for (const Node* n = next_in(root, root); n != nullptr; n = next_in(n, root)) {
        if (n->is_element() && !visit(const_cast<Node*>(n))) {
            return;
        }
    }
}

// Calls `visit` on the text nodes that make up the node's text.
template <typename Visit>
void for_each_text(const Node* root, Visit visit) {
    if (root->is_text()) {
        visit(root->data());
        return;
    }
    const Node* n = next_in(root, root);
    while (n != nullptr) {
        if (n->is_text()) {
            visit(n->data());
        }
        n = next_in(n, root, NodeInternals::has(*n, kRawText));
    }
}

// The first descendant element that `match` accepts. The named searches
// below call these templates directly, without a std::function per node.
template <typename Match>
Node* first_matching(const Node* root, Match match) {
    Node* found = nullptr;
    for_each_element(root, [&](Node* n) {
        if (match(*n)) {
            found = n;
        }
        return found == nullptr;
    });
    return found;
}

template <typename Match>
std::vector<Node*> all_matching(const Node* root, Match match) {
    std::vector<Node*> out;
    for_each_element(root, [&](Node* n) {
        if (match(*n)) {
            out.push_back(n);
        }
        return true;
    });
    return out;
}

// Tests an element's name: known names by their tag number, others by text.
class TagMatch {
  public:
    explicit TagMatch(std::string_view tag) : tag_(tag), id_(find_tag(tag)) {}
    bool operator()(const Node& n) const {
        return id_ != Tag::unknown ? NodeInternals::tag_of(n) == id_ : n.tag() == tag_;
    }

  private:
    std::string_view tag_;
    Tag id_;
};

auto has_attr_named(std::string_view name) {
    return [name](const Node& n) { return n.has_attr(name); };
}

auto attr_equal_to(std::string_view name, std::string_view value) {
    return [name, value](const Node& n) {
        const std::string* v = n.attr(name);
        return v != nullptr && *v == value;
    };
}

}  // namespace

std::vector<Node*> Node::descendants() const {
    std::vector<Node*> out;
    for_each_element(this, [&](Node* n) {
        out.push_back(n);
        return true;
    });
    return out;
}

Node* Node::find_first(const Predicate& pred) const {
    return first_matching(this, [&](const Node& n) { return pred(n); });
}

std::vector<Node*> Node::find_all(const Predicate& pred) const {
    return all_matching(this, [&](const Node& n) { return pred(n); });
}

Node* Node::find_first_tag(std::string_view tag) const {
    return first_matching(this, TagMatch(tag));
}

std::vector<Node*> Node::find_all_tag(std::string_view tag) const {
    return all_matching(this, TagMatch(tag));
}

Node* Node::find_first_with_attr(std::string_view name) const {
    return first_matching(this, has_attr_named(name));
}

std::vector<Node*> Node::find_all_with_attr(std::string_view name) const {
    return all_matching(this, has_attr_named(name));
}

Node* Node::find_first_attr_equals(std::string_view name, std::string_view value) const {
    return first_matching(this, attr_equal_to(name, value));
}

std::vector<Node*> Node::find_all_attr_equals(std::string_view name, std::string_view value) const {
    return all_matching(this, attr_equal_to(name, value));
}

std::string Node::text() const {
    std::string out;
    for_each_text(this, [&](std::string_view piece) { out.append(piece); });
    return out;
}

std::vector<std::string_view> Node::text_pieces() const {
    std::vector<std::string_view> out;
    for_each_text(this, [&](std::string_view piece) { out.push_back(piece); });
    return out;
}

std::string Node::outer_html() const {
    std::string out;
    write_outer(*this, out);
    return out;
}

std::string Node::inner_html() const {
    std::string out;
    write_inner(*this, out);
    return out;
}

}  // namespace moxal::html
