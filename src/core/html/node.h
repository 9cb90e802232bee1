// The HTML document tree: nodes kept as written (no html/head/body added,
// nothing moved), with the searches, edits and outputs the conversion uses.
//
// Ownership: a Document owns every node created for it, attached or not, for
// its whole life. Removing a node only detaches it, so a list of nodes taken
// before a series of edits stays safe to walk; `is_attached()` tells whether a
// node is still part of the document.
//
// Reading: tokenizing follows the HTML standard (quoting styles, comments and
// bogus comments, raw text of script and style, escapable raw text of title
// and textarea, plaintext, the full table of character references). The tree
// keeps the document as written: nothing is added or moved; an end tag closes
// the nearest open element of its name, a stray one is dropped; the standard's
// optional end tags (p, li, dt, dd, option, optgroup, tr, td, th, thead,
// tbody, tfoot, caption, colgroup, rb, rt, rtc, rp) are closed where it implies
// them, never across a list, table or select boundary. Inside svg and math a
// self-closing tag closes its element at once. Line ends are read as LF. What
// would not read back the same after writing is left alone: the content of
// xmp, iframe, noembed, noframes and noscript reads as markup (only script and
// style are written raw), a line feed right after <pre> or <textarea> stays,
// and script and style read raw inside svg too.
//
// Writing: only "&", "<" and ">" are escaped in text and attribute values;
// script and style content is written raw; void elements as `<br/>`; every
// other element with its end tag, so a self-closed `<path/>` of svg comes back
// as `<path></path>`; an attribute without a value as `name=""`; class lists
// joined by single blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace moxal::html {

class Document;

enum class NodeKind : std::uint8_t { Document, Element, Text, Comment, Doctype };

// Nodes live in blocks of this many bytes, aligned to their size, each
// starting with its document's address: a node finds its document from its
// own address instead of keeping a pointer of its own.
inline constexpr std::size_t kNodeBlockBytes = std::size_t{32} * 1024;

struct Attribute {
    std::string name;   // lower-cased
    std::string value;  // character references decoded; "" for a value-less attribute
};

class Node {
  public:
    using Predicate = std::function<bool(const Node&)>;

    NodeKind kind() const { return kind_; }
    bool is_element() const { return kind_ == NodeKind::Element; }
    bool is_text() const { return kind_ == NodeKind::Text; }
    bool is_comment() const { return kind_ == NodeKind::Comment; }
    bool is_document() const { return kind_ == NodeKind::Document; }
    Document& document() const;

    // --- Element name and attributes -------------------------------------
    const std::string& tag() const;      // lower-cased; empty for non-elements
    void set_tag(std::string_view tag);  // rename the element
    bool is(std::string_view name) const { return is_element() && tag() == name; }
    // Where the element's start tag stood in the parsed text: line and column
    // (in characters), both counted from 1; 0 for a node made by an edit.
    std::uint32_t source_line() const { return is_element() ? element_.line : 0; }
    std::uint32_t source_column() const { return is_element() ? element_.column : 0; }

    const std::vector<Attribute>& attributes() const {
        return kind_ == NodeKind::Element ? element_.attrs : no_attributes();
    }
    bool has_attr(std::string_view name) const;
    // The attribute's value, or nullptr when the attribute is absent.
    const std::string* attr(std::string_view name) const;
    // The attribute's value, or `fallback` when absent.
    std::string attr_or(std::string_view name, std::string_view fallback = {}) const;
    // Sets the value in place when present; otherwise appends after the others.
    void set_attr(std::string_view name, std::string value);
    void remove_attr(std::string_view name);
    // Whitespace-separated tokens of the class attribute.
    std::vector<std::string> class_list() const;
    bool has_class(std::string_view token) const;

    // --- Text, comment and doctype data ----------------------------------
    // The text of a text node, the body of a comment, the content of a doctype
    // (everything between "<!" and ">", e.g. "DOCTYPE html").
    const std::string& data() const { return kind_ != NodeKind::Element ? data_ : no_data(); }
    void set_data(std::string data) {  // ignored on elements
        if (kind_ != NodeKind::Element) {
            data_ = std::move(data);
        }
    }

    // --- Navigation --------------------------------------------------------
    Node* parent() const { return parent_; }
    Node* first_child() const { return first_child_; }
    Node* last_child() const { return first_child_ != nullptr ? first_child_->prev_ : nullptr; }
    Node* next_sibling() const { return next_; }
    Node* prev_sibling() const {
        return parent_ != nullptr && parent_->first_child_ == this ? nullptr : prev_;
    }
    bool has_children() const { return first_child_ != nullptr; }
    // True while the node is connected to its document's root.
    bool is_attached() const;
    // True when `other` is this node or lies inside it.
    bool contains(const Node* other) const;

    std::vector<Node*> children() const;          // all child nodes
    std::vector<Node*> element_children() const;  // child elements only
    // Element siblings after this node, in order.
    std::vector<Node*> following_element_siblings() const;
    // The nearest ancestor element with this tag, or nullptr.
    Node* ancestor(std::string_view tag) const;

    // --- Searches over descendants, in document order (this node excluded) --
    std::vector<Node*> descendants() const;  // descendant elements
    Node* find_first(const Predicate& pred) const;
    std::vector<Node*> find_all(const Predicate& pred) const;
    Node* find_first_tag(std::string_view tag) const;
    std::vector<Node*> find_all_tag(std::string_view tag) const;
    Node* find_first_with_attr(std::string_view name) const;
    std::vector<Node*> find_all_with_attr(std::string_view name) const;
    Node* find_first_attr_equals(std::string_view name, std::string_view value) const;
    std::vector<Node*> find_all_attr_equals(std::string_view name, std::string_view value) const;

    // --- Edits -------------------------------------------------------------
    // Each `Node*` argument must belong to the same document; a node that is
    // attached elsewhere is detached first. Nodes from another document are
    // brought in with `Document::import`.
    void append_child(Node* child);
    void prepend_child(Node* child);
    Node* append_text(std::string text);
    // Parses `html` as a fragment and appends its nodes. The fragment is read
    // in this element's context: raw text inside script or style, escapable
    // raw text inside title or textarea, foreign content inside svg or math.
    void append_html(std::string_view html);
    // The insertions and replacements below need a parent: on a node without
    // one they throw std::logic_error. Putting a node inside itself throws
    // std::invalid_argument, as does a node of another document.
    void insert_before(Node* sibling);  // puts `sibling` right before this node
    void insert_after(Node* sibling);   // puts `sibling` right after this node
    Node* insert_text_before(std::string text);
    Node* insert_text_after(std::string text);
    // Puts `replacement` where this node was; this node is detached.
    void replace_with(Node* replacement);
    Node* replace_with_text(std::string text);
    // Replaces this node by its own children (unwrap).
    void replace_with_children();
    // Detaches the node with its content.
    void remove();
    // Detaches every child.
    void clear_children();
    // Deep copy, detached, owned by the same document.
    Node* clone() const;

    // --- Output ------------------------------------------------------------
    std::string outer_html() const;
    std::string inner_html() const;
    // Concatenated text of all descendant text nodes, skipping comments and the
    // content of script and style elements inside this node (the text of a
    // script or style element itself is its content; that of a text node is
    // its data).
    std::string text() const;
    // The same text nodes one by one, in document order, untrimmed.
    std::vector<std::string_view> text_pieces() const;

  private:
    friend class Document;
    friend class TreeBuilder;
    friend struct NodeInternals;
    explicit Node(NodeKind kind);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    static const std::vector<Attribute>& no_attributes();
    static const std::string& no_data();

    void detach();
    void link_before(Node* ref, Node* child);  // ref == nullptr appends
    // Checks that `child` may be put under this node's parent (`parent`).
    void check_insertable(const Node* parent, const Node* child) const;
    Node* parent_or_throw(const char* operation) const;

    // What only elements have: attributes and where the start tag stood in
    // the parsed text (0 for an element made by an edit).
    struct ElementData {
        std::vector<Attribute> attrs;
        std::uint32_t line = 0;
        std::uint32_t column = 0;
    };
    // An element has its element data, any other node text, never both:
    // sharing the space keeps nodes small (a 4 MB page holds some 150,000).
    union {
        ElementData element_;  // kind Element
        std::string data_;     // every other kind
    };
    Node* parent_ = nullptr;
    Node* first_child_ = nullptr;
    // The previous sibling; a first child's is the last child, so that the
    // parent needs no pointer to its last child.
    Node* prev_ = nullptr;
    Node* next_ = nullptr;
    // The element's name: a known tag (tags.h), or for any other name
    // Tag::unknown and the name's place in the document's name pool.
    std::uint32_t name_index_ = 0;
    std::uint16_t tag_id_ = 0;
    NodeKind kind_;
    // The namespace the element was read in (Namespace of tree_builder.h);
    // HTML for elements made by the program.
    std::uint8_t ns_ = 0;
};

// A parsed document. The root node (kind Document) holds the top-level nodes.
class Document {
  public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    static std::unique_ptr<Document> parse(std::string_view html);

    Node* root() { return root_; }
    const Node* root() const { return root_; }

    Node* create_element(std::string_view tag, std::vector<Attribute> attrs = {});
    Node* create_text(std::string text);
    Node* create_comment(std::string text);
    // Parses `html` as a fragment; the nodes come back detached, in order.
    std::vector<Node*> parse_fragment(std::string_view html);
    // Deep copy of a node of another document (or this one), detached.
    Node* import(const Node& node);

    // The whole document serialised.
    std::string html() const;

  private:
    friend class Node;
    friend class TreeBuilder;
    Node* new_node(NodeKind kind);
    Node* new_element(std::string_view tag);
    // Points `el` at the shared string of `tag` and sets its known tag.
    void set_element_name(Node& el, std::string_view tag);
    Node* copy_tree(const Node& source);  // deep copy into this document

    // Nodes live in fixed blocks that never move, so Node* stay valid. Each
    // block starts with the document's address (see kNodeBlockBytes).
    static constexpr std::size_t kBlockHeader = sizeof(Document*);
    static constexpr std::size_t kBlockNodes = (kNodeBlockBytes - kBlockHeader) / sizeof(Node);
    static Node* block_nodes(void* block) {
        return reinterpret_cast<Node*>(static_cast<char*>(block) + kBlockHeader);
    }
    std::vector<void*> blocks_;
    std::size_t used_in_last_block_ = kBlockNodes;
    // Names of elements outside the known tags, each stored once; the map
    // gives a name's place in the list.
    std::vector<std::unique_ptr<std::string>> name_list_;
    std::unordered_map<std::string_view, std::uint32_t> names_;
    std::size_t source_size_ = 0;  // of the parsed text: the output's likely size
    Node* root_ = nullptr;
};

inline Document& Node::document() const {
    const auto block = reinterpret_cast<std::uintptr_t>(this) & ~(kNodeBlockBytes - 1);
    return **reinterpret_cast<Document* const*>(block);
}

// Parses and serialises in one go: how the tree reads and writes `html`.
std::string reserialize(std::string_view html);

}  // namespace moxal::html
