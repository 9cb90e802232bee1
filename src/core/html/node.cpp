// Node basics: name, attributes and navigation.
#include "core/html/node.h"

#include <algorithm>
#include <new>

#include "core/html/ascii.h"
#include "core/html/tags.h"

namespace moxal::html {

// A 4 MB page holds some 150,000 nodes: their size is most of a tree's memory.
static_assert(sizeof(Node) <= 72, "keep nodes small");

Node::Node(NodeKind kind) : kind_(kind) {
    // The union starts with no live member, so the one that fits the kind is built in place. The
    // destructor picks by kind_ again, so kind_ must not change during a node's life.
    if (kind == NodeKind::Element) {
        new (&element_) ElementData();
    } else {
        new (&data_) std::string();
    }
}

Node::~Node() {
    if (kind_ == NodeKind::Element) {
        element_.~ElementData();
    } else {
        data_.~basic_string();
    }
}

// Gives attributes() something to return by reference for nodes without element data; one empty
// list serves them all.
const std::vector<Attribute>& Node::no_attributes() {
    static const std::vector<Attribute> none;
    return none;
}

const std::string& Node::no_data() {
    static const std::string none;
    return none;
}

const std::string& Node::tag() const {
    // A known tag needs no document lookup. Only an element with id 0 goes on to the name pool,
    // where name_index_ is meaningful; after a rename to a known tag the old index may linger
    // unread.
    if (tag_id_ != 0 || kind_ != NodeKind::Element) {
        return tag_name(static_cast<Tag>(tag_id_));
    }
    return *document().name_list_[name_index_];
}

// Attributes, children and position stay as they are; on other kinds the call does nothing.
void Node::set_tag(std::string_view tag) {
    if (is_element()) {
        document().set_element_name(*this, tag);
    }
}

bool Node::has_attr(std::string_view name) const {
    return attr(name) != nullptr;
}

// The comparison is exact, so `name` must be in lower case like the stored names. The pointer
// leads into the attribute list and may dangle once attributes are added or removed.
const std::string* Node::attr(std::string_view name) const {
    // Called for every element by the searches: names of another length or
    // first letter are passed over without a call to compare them.
    for (const Attribute& a : attributes()) {
        if (a.name.size() == name.size() && (name.empty() || a.name[0] == name[0]) &&
            std::string_view(a.name) == name) {
            return &a.value;
        }
    }
    return nullptr;
}

// An attribute present with an empty value gives "", not the fallback.
std::string Node::attr_or(std::string_view name, std::string_view fallback) const {
    const std::string* value = attr(name);
    return value != nullptr ? *value : std::string(fallback);
}

void Node::set_attr(std::string_view name, std::string value) {
    if (!is_element()) {
        return;
    }
    // Overwriting in place keeps the attribute's position, and so the order in which attributes
    // are listed.
    for (Attribute& a : element_.attrs) {
        if (a.name == name) {
            a.value = std::move(value);
            return;
        }
    }
    element_.attrs.push_back(Attribute{std::string(name), std::move(value)});
}

void Node::remove_attr(std::string_view name) {
    if (!is_element()) {
        return;
    }
    auto it = std::find_if(element_.attrs.begin(), element_.attrs.end(),
                           [name](const Attribute& a) { return a.name == name; });
    if (it != element_.attrs.end()) {
        element_.attrs.erase(it);
    }
}

// Tokens come in written order, with repeats kept.
std::vector<std::string> Node::class_list() const {
    std::vector<std::string> tokens;
    const std::string* value = attr("class");
    if (value == nullptr) {
        return tokens;
    }
    std::size_t i = 0;
    while (i < value->size()) {
        while (i < value->size() && is_html_space((*value)[i])) {
            ++i;
        }
        std::size_t j = i;
        while (j < value->size() && !is_html_space((*value)[j])) {
            ++j;
        }
        // Trailing blanks leave i and j both at the end, and this test keeps an empty token out: "
        // a  b " gives just "a" and "b".
        if (j > i) {
            tokens.emplace_back(value->substr(i, j - i));
        }
        i = j;
    }
    return tokens;
}

bool Node::has_class(std::string_view token) const {
    const std::string* value = attr("class");
    // An empty token is refused here, since find would report it at every position.
    if (value == nullptr || token.empty()) {
        return false;
    }
    const std::string_view v = *value;
    // Looks for the text and then checks for a blank or an end on both sides, without building a
    // list. For "btn" in "btn-lg btn", the hit at 0 fails on the "-", and the hit at 7 ends at 10,
    // the size, and counts.
    for (std::size_t at = v.find(token); at != std::string_view::npos; at = v.find(token, at + 1)) {
        const std::size_t end = at + token.size();
        if ((at == 0 || is_html_space(v[at - 1])) && (end == v.size() || is_html_space(v[end]))) {
            return true;
        }
    }
    return false;
}

// Climbs to the topmost node and compares it with the root. Having a parent is not enough, since a
// removed subtree keeps its inner links. The root itself counts as attached.
bool Node::is_attached() const {
    const Node* n = this;
    while (n->parent_ != nullptr) {
        n = n->parent_;
    }
    return n == document().root_;
}

// Climbs from `other` rather than searching downwards, so the cost is the depth, not the size of
// the subtree. Null gives false.
bool Node::contains(const Node* other) const {
    for (const Node* n = other; n != nullptr; n = n->parent_) {
        if (n == this) {
            return true;
        }
    }
    return false;
}

// The list is a snapshot: callers can move or detach the nodes while walking it, which would break
// a walk along next_.
std::vector<Node*> Node::children() const {
    std::vector<Node*> out;
    for (Node* c = first_child_; c != nullptr; c = c->next_) {
        out.push_back(c);
    }
    return out;
}

std::vector<Node*> Node::element_children() const {
    std::vector<Node*> out;
    for (Node* c = first_child_; c != nullptr; c = c->next_) {
        if (c->is_element()) {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<Node*> Node::following_element_siblings() const {
    std::vector<Node*> out;
    // next_ is null on the last child, unlike prev_, which wraps round on the first, so this walk
    // ends by itself.
    for (Node* s = next_; s != nullptr; s = s->next_) {
        if (s->is_element()) {
            out.push_back(s);
        }
    }
    return out;
}

// Starts at the parent, so the node itself is not a candidate even when its tag matches.
Node* Node::ancestor(std::string_view tag) const {
    for (Node* p = parent_; p != nullptr; p = p->parent_) {
        if (p->is(tag)) {
            return p;
        }
    }
    return nullptr;
}

}  // namespace moxal::html
