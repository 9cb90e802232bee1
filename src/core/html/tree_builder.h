// Builds the document tree from the tokenizer's tokens, keeping the document
// as written: no element is added or moved. What it does decide is where an
// element ends when its end tag is missing (the standard's optional end tags,
// void elements, self-closed svg and math elements) and which elements are
// SVG or MathML.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/html/node.h"
#include "core/html/tags.h"
#include "core/html/tokenizer.h"

namespace moxal::html {

enum class Namespace : std::uint8_t { Html, Svg, MathMl };

// The namespace an element of the tree is in, found from its ancestors.
Namespace namespace_of(const Node& element);
// How the content of an element with this tag reads.
TextMode content_mode(Tag id, Namespace ns);

class TreeBuilder final : public TokenSink {
  public:
    // Appends what it reads to `base`. `context`, when given, is the element
    // a fragment is read into: it decides the namespace of the content.
    TreeBuilder(Document& doc, Node* base, const Node* context = nullptr);

    TextMode on_tag(TagToken& tag) override;
    void on_text(std::string_view text) override;
    void on_comment(std::string_view data) override;
    void on_doctype(std::string_view data) override;
    bool in_foreign_content() const override;

  private:
    // Kinds of element that end one of the builder's searches down the stack
    // of open elements: the scopes of the standard's "has an element in
    // scope" tests and the elements that stop the search for an open list
    // item or option.
    enum Barrier : std::uint8_t { Default, Button, Table, ListItemBlock, OptionBlock, kBarriers };
    struct Open {
        Node* node;
        Tag tag;
        Namespace ns;
        // Index of the nearest entry at or below this one of each barrier
        // kind (-1 for none), and of the next open HTML element below with the
        // same tag: each search is then a comparison of two indexes, which
        // keeps reading linear however deep the page nests.
        std::array<std::int32_t, kBarriers> barrier;
        std::int32_t below_same_tag;
    };

    // Start and end tags (tree_builder.cpp).
    TextMode start_tag(TagToken& tag);
    void end_tag(const TagToken& tag);
    TextMode insert_element(TagToken& tag, Tag id, Namespace ns);
    bool foreign_rules_apply(Tag id) const;
    bool breaks_out_of_foreign(Tag id, const TagToken& tag) const;
    Node* current_node() const;
    const Open& adjusted_current() const;
    void push(Node* node, Tag id, Namespace ns);
    void pop_to(std::size_t index);  // pops stack_[index] and everything above
    void pop();

    // Where the standard implies end tags (tree_builder_closing.cpp).
    void close_implied_by(Tag id);
    void close_list_item(Tag a, Tag b);
    void close_p_if_in_button_scope();
    void close_table_parts(Tag id);
    void close_in_table_scope(std::initializer_list<Tag> tags);
    void close_option(Tag target);
    void generate_implied_end_tags(Tag except = Tag::unknown);
    void pop_through(Tag id);  // pops the nearest open HTML element `id` and all above
    // The nearest open HTML element among `tags` when no element of kind
    // `barrier` stands above it, else -1.
    std::int32_t open_before_barrier(std::initializer_list<Tag> tags, Barrier barrier) const;
    static bool is_barrier(const Open& open, Barrier barrier);
    // Bit b set when an open element of this tag and namespace is a barrier
    // of kind b: is_barrier's answers, worked out once per tag.
    static std::uint8_t barrier_mask(Tag id, Namespace ns);
    static bool is_special(const Open& open);
    bool any_open(std::initializer_list<Tag> tags) const;
    bool current_is(Tag id) const;

    Document& doc_;
    Node* base_;
    Open context_;  // stands below the stack: the fragment's context, or none
    std::vector<Open> stack_;
    // Open elements per known tag (any namespace), so that most searches end at once.
    std::array<std::uint32_t, static_cast<std::size_t>(Tag::count_)> open_count_{};
    // The topmost open HTML element per known tag, -1 for none.
    std::array<std::int32_t, static_cast<std::size_t>(Tag::count_)> top_of_tag_;
    // Open elements per name outside the known tags (keyed by the document's
    // shared name string), so that a stray end tag costs no search.
    std::unordered_map<const std::string*, std::uint32_t> open_unknown_;
};

}  // namespace moxal::html
