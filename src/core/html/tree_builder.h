// Builds the document tree from the tokenizer's tokens, keeping the document
// as written: no element is added or moved. What it does decide is where an
// element ends when its end tag is missing (the standard's optional end tags,
// void elements, self-closed svg and math elements) and which elements are
// SVG or MathML.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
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
    struct Open {
        Node* node;
        Tag tag;
        Namespace ns;
    };
    enum class Scope : std::uint8_t { Default, Button, ListItem, Table };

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
    bool has_in_scope(Tag id, Scope scope) const;
    bool is_scope_boundary(const Open& open, Scope scope) const;
    bool is_special(const Open& open) const;
    bool any_open(std::initializer_list<Tag> tags) const;
    bool current_is(Tag id) const;

    Document& doc_;
    Node* base_;
    Open context_;  // stands below the stack: the fragment's context, or none
    std::vector<Open> stack_;
    // Open HTML elements per known tag, so that most scope searches end at once.
    std::array<std::uint32_t, static_cast<std::size_t>(Tag::count_)> open_count_{};
};

}  // namespace moxal::html
