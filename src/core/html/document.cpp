// The document: node storage, element names, parsing and copying.
#include <new>

#include "core/html/node.h"
#include "core/html/serializer.h"
#include "core/html/tags.h"
#include "core/html/tokenizer.h"
#include "core/html/tree_builder.h"

namespace moxal::html {

// Stores nodes in fixed blocks, gives elements their names, and turns markup into a tree and back.
// The functions here take their nodes, the root included, from new_node, and the destructor frees
// them block by block. To parse, a Tokenizer feeds a TreeBuilder that hangs nodes under a holder:
// the root for a whole page, a spare Document node for a fragment. Names outside the known tags go
// through a pool that belongs to one document, so copy_tree looks them up again when a node comes
// from another.
Document::Document() {
    root_ = new_node(NodeKind::Document);
}

Document::~Document() {
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        // Only the last block can be partly filled; slots past its count were never constructed
        // and must not be destroyed.
        const std::size_t used = b + 1 == blocks_.size() ? used_in_last_block_ : kBlockNodes;
        Node* nodes = block_nodes(blocks_[b]);
        for (std::size_t i = 0; i < used; ++i) {
            nodes[i].~Node();
        }
        ::operator delete (blocks_[b], std::align_val_t{kNodeBlockBytes});
    }
}

Node* Document::new_node(NodeKind kind) {
    if (used_in_last_block_ == kBlockNodes) {
        // Reserving first means push_back cannot throw once the block is allocated, which would
        // leak it. The used count starts at kBlockNodes, so the very first call also lands here.
        blocks_.reserve(blocks_.size() + 1);
        void* block = ::operator new (kNodeBlockBytes, std::align_val_t{kNodeBlockBytes});
        *static_cast<Document**>(block) = this;
        blocks_.push_back(block);
        used_in_last_block_ = 0;
    }
    Node* node = new (block_nodes(blocks_.back()) + used_in_last_block_) Node(kind);
    ++used_in_last_block_;
    return node;
}

void Document::set_element_name(Node& el, std::string_view tag) {
    const Tag id = find_tag(tag);
    el.tag_id_ = static_cast<std::uint16_t>(id);
    if (id != Tag::unknown) {
        return;
    }
    auto it = names_.find(tag);
    if (it == names_.end()) {
        // The map's key is a view of this string. Each string has its own allocation, so the view
        // holds when name_list_ grows.
        name_list_.push_back(std::make_unique<std::string>(tag));
        const std::string_view key = *name_list_.back();
        it = names_.emplace(key, static_cast<std::uint32_t>(name_list_.size() - 1)).first;
    }
    el.name_index_ = it->second;
}

Node* Document::new_element(std::string_view tag) {
    Node* el = new_node(NodeKind::Element);
    set_element_name(*el, tag);
    return el;
}

std::unique_ptr<Document> Document::parse(std::string_view html) {
    auto doc = std::make_unique<Document>();
    doc->source_size_ = html.size();
    TreeBuilder builder(*doc, doc->root_);
    Tokenizer tokenizer(html, builder);
    tokenizer.run();
    return doc;
}

Node* Document::create_element(std::string_view tag, std::vector<Attribute> attrs) {
    Node* el = new_element(tag);
    el->element_.attrs = std::move(attrs);
    return el;
}

Node* Document::create_text(std::string text) {
    Node* node = new_node(NodeKind::Text);
    node->data_ = std::move(text);
    return node;
}

Node* Document::create_comment(std::string text) {
    Node* node = new_node(NodeKind::Comment);
    node->data_ = std::move(text);
    return node;
}

std::vector<Node*> Document::parse_fragment(std::string_view html) {
    Node* holder = new_node(NodeKind::Document);
    TreeBuilder builder(*this, holder);
    Tokenizer tokenizer(html, builder);
    tokenizer.run();
    // The list is taken before clear_children, which resets the sibling links it is read from.
    std::vector<Node*> nodes = holder->children();
    holder->clear_children();
    return nodes;
}

Node* Document::import(const Node& node) {
    return copy_tree(node);
}

Node* Document::copy_tree(const Node& source) {
    auto copy_one = [this](const Node& s) {
        Node* n = new_node(s.kind_);
        if (s.kind_ == NodeKind::Element) {
            // A name index means something only in its own document's pool; for a foreign node the
            // name itself is looked up or added here.
            if (&s.document() == this) {
                n->tag_id_ = s.tag_id_;
                n->name_index_ = s.name_index_;
            } else {
                set_element_name(*n, s.tag());
            }
            n->ns_ = s.ns_;
            n->element_.attrs = s.element_.attrs;
        } else {
            n->data_ = s.data_;
        }
        return n;
    };
    Node* top = copy_one(source);
    Node* parent = top;  // the copy of `s`'s parent
    const Node* s = source.first_child_;
    // Walks the source in document order without recursion, so deep nesting cannot exhaust the
    // stack.
    while (s != nullptr) {
        Node* c = copy_one(*s);
        parent->link_before(nullptr, c);
        if (s->first_child_ != nullptr) {
            s = s->first_child_;
            parent = c;
            continue;
        }
        // Climbs until a node has a next sibling, with `parent` climbing in step. Stopping at
        // `source` keeps its own siblings out of the copy.
        while (s != &source && s->next_ == nullptr) {
            s = s->parent_;
            parent = parent->parent_;
        }
        s = s == &source ? nullptr : s->next_;
    }
    return top;
}

std::string Document::html() const {
    std::string out;
    // Leaves room for escapes and added end tags: 1600 bytes read reserve 1600 + 100 + 64 = 1764.
    out.reserve(source_size_ + source_size_ / 16 + 64);
    write_inner(*root_, out);
    return out;
}

std::string reserialize(std::string_view html) {
    return Document::parse(html)->html();
}

}  // namespace moxal::html
