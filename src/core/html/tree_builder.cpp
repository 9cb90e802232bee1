// The tree builder's handling of tokens: where elements, text, comments and
// doctypes go, and which elements are SVG or MathML.
#include "core/html/tree_builder.h"

#include <iterator>

#include "core/html/ascii.h"

namespace moxal::html {

namespace {

struct Place {
    const Node* node;  // may be null for "no context"
    Tag tag;
    Namespace ns;
};

bool is_mathml_text_integration_point(Tag tag, Namespace ns) {
    return ns == Namespace::MathMl && (tag == Tag::mi || tag == Tag::mo || tag == Tag::mn ||
                                       tag == Tag::ms || tag == Tag::mtext);
}

bool is_html_integration_point(const Place& p) {
    if (p.ns == Namespace::Svg) {
        return p.tag == Tag::foreignobject || p.tag == Tag::desc || p.tag == Tag::title;
    }
    if (p.ns != Namespace::MathMl || p.tag != Tag::annotation_xml || p.node == nullptr) {
        return false;
    }
    const std::string* encoding = p.node->attr("encoding");
    return encoding != nullptr && (ascii_iequals(*encoding, "text/html") ||
                                   ascii_iequals(*encoding, "application/xhtml+xml"));
}

// The standard's tree construction dispatcher: whether a start tag under
// `parent` is read by the rules for foreign content.
bool foreign_rules_apply(const Place& parent, Tag id) {
    if (parent.ns == Namespace::Html) {
        return false;
    }
    if (is_mathml_text_integration_point(parent.tag, parent.ns) && id != Tag::mglyph &&
        id != Tag::malignmark) {
        return false;
    }
    if (parent.ns == Namespace::MathMl && parent.tag == Tag::annotation_xml && id == Tag::svg) {
        return false;
    }
    return !is_html_integration_point(parent);
}

// The namespace of an element named `id` opened under `parent`, leaving
// aside the tags that break out of foreign content.
Namespace child_namespace(const Place& parent, Tag id) {
    if (foreign_rules_apply(parent, id)) {
        return parent.ns;
    }
    return id == Tag::svg ? Namespace::Svg : id == Tag::math ? Namespace::MathMl : Namespace::Html;
}

}  // namespace

Namespace namespace_of(const Node& element) {
    std::vector<const Node*> chain;
    for (const Node* n = &element; n != nullptr && n->is_element(); n = n->parent()) {
        chain.push_back(n);
    }
    Place parent{nullptr, Tag::unknown, Namespace::Html};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Tag id = find_tag((*it)->tag());
        parent = Place{*it, id, child_namespace(parent, id)};
    }
    return parent.ns;
}

TextMode content_mode(Tag id, Namespace ns) {
    // script and style read as raw text in SVG too (the standard reads them
    // as ordinary markup there): they are written back raw, and this way a
    // page reads back the same after it was written.
    if (id == Tag::script) {
        return TextMode::ScriptData;
    }
    if (id == Tag::style) {
        return TextMode::RawText;
    }
    if (ns != Namespace::Html) {
        return TextMode::Data;
    }
    if (tag_has(id, kEscapableRawText)) {
        return TextMode::RcData;
    }
    return id == Tag::plaintext ? TextMode::PlainText : TextMode::Data;
}

TreeBuilder::TreeBuilder(Document& doc, Node* base, const Node* context)
    : doc_(doc), base_(base), context_{nullptr, Tag::unknown, Namespace::Html, {}, -1} {
    top_of_tag_.fill(-1);
    if (context != nullptr && context->is_element()) {
        // The context is only read (its tag and attributes), never changed.
        context_.node = const_cast<Node*>(context);
        context_.tag = find_tag(context->tag());
        context_.ns = namespace_of(*context);
    }
}

TextMode TreeBuilder::on_tag(TagToken& tag) {
    if (tag.is_end) {
        end_tag(tag);
        return TextMode::Data;
    }
    return start_tag(tag);
}

TextMode TreeBuilder::start_tag(TagToken& tag) {
    const Tag id = find_tag(tag.name);
    if (foreign_rules_apply(id)) {
        if (!breaks_out_of_foreign(id, tag)) {
            return insert_element(tag, id, adjusted_current().ns);
        }
        // An HTML tag inside svg or math closes the foreign elements.
        while (!stack_.empty()) {
            const Open& top = stack_.back();
            const Place place{top.node, top.tag, top.ns};
            if (top.ns == Namespace::Html || is_mathml_text_integration_point(top.tag, top.ns) ||
                is_html_integration_point(place)) {
                break;
            }
            pop();
        }
    }
    if (id == Tag::svg || id == Tag::math) {
        return insert_element(tag, id, id == Tag::svg ? Namespace::Svg : Namespace::MathMl);
    }
    close_implied_by(id);
    return insert_element(tag, id, Namespace::Html);
}

// Any end tag: closes the nearest open element of its name and everything
// opened inside it; without one it is dropped.
void TreeBuilder::end_tag(const TagToken& tag) {
    const Tag id = find_tag(tag.name);
    if (id != Tag::unknown && open_count_[static_cast<std::size_t>(id)] == 0) {
        return;
    }
    if (id == Tag::unknown) {
        const auto name = doc_.names_.find(tag.name);
        if (name == doc_.names_.end()) {
            return;
        }
        const auto open = open_unknown_.find(doc_.name_list_[name->second].get());
        if (open == open_unknown_.end() || open->second == 0) {
            return;
        }
    }
    // The element is open: the search ends at it, and everything it passes
    // is popped, so its cost is that of the pops.
    for (std::size_t i = stack_.size(); i-- > 0;) {
        const Open& open = stack_[i];
        if (id != Tag::unknown ? open.tag == id : open.node->tag() == tag.name) {
            pop_to(i);
            return;
        }
    }
}

TextMode TreeBuilder::insert_element(TagToken& tag, Tag id, Namespace ns) {
    Node* el = doc_.new_node(NodeKind::Element);
    if (id != Tag::unknown) {
        el->tag_id_ = static_cast<std::uint16_t>(id);
    } else {
        doc_.set_element_name(*el, tag.name);
    }
    el->ns_ = static_cast<std::uint8_t>(ns);
    el->element_.attrs.assign(std::make_move_iterator(tag.attrs.begin()),
                              std::make_move_iterator(tag.attrs.end()));
    el->element_.line = tag.line;
    el->element_.column = tag.column;
    current_node()->link_before(nullptr, el);
    // Void elements take no content; in svg and math "/>" closes at once
    // (for HTML elements the slash means nothing).
    if (ns == Namespace::Html ? tag_has(id, kVoid) : tag.self_closing) {
        return TextMode::Data;
    }
    push(el, id, ns);
    return content_mode(id, ns);
}

bool TreeBuilder::foreign_rules_apply(Tag id) const {
    const Open& cur = adjusted_current();
    return html::foreign_rules_apply(Place{cur.node, cur.tag, cur.ns}, id);
}

bool TreeBuilder::breaks_out_of_foreign(Tag id, const TagToken& tag) const {
    if (tag_has(id, kBreaksOutOfForeign)) {
        return true;
    }
    if (id != Tag::font) {
        return false;
    }
    for (const Attribute& a : tag.attrs) {
        if (a.name == "color" || a.name == "face" || a.name == "size") {
            return true;
        }
    }
    return false;
}

void TreeBuilder::on_text(std::string_view text) {
    Node* parent = current_node();
    Node* last = parent->last_child();
    if (last != nullptr && last->kind_ == NodeKind::Text) {
        last->data_.append(text);
        return;
    }
    Node* node = doc_.new_node(NodeKind::Text);
    node->data_.assign(text);
    parent->link_before(nullptr, node);
}

void TreeBuilder::on_comment(std::string_view data) {
    Node* node = doc_.new_node(NodeKind::Comment);
    node->data_.assign(data);
    current_node()->link_before(nullptr, node);
}

void TreeBuilder::on_doctype(std::string_view data) {
    Node* node = doc_.new_node(NodeKind::Doctype);
    node->data_.assign(data);
    current_node()->link_before(nullptr, node);
}

bool TreeBuilder::in_foreign_content() const {
    return adjusted_current().ns != Namespace::Html;
}

Node* TreeBuilder::current_node() const {
    return stack_.empty() ? base_ : stack_.back().node;
}

const TreeBuilder::Open& TreeBuilder::adjusted_current() const {
    return stack_.empty() ? context_ : stack_.back();
}

void TreeBuilder::push(Node* node, Tag id, Namespace ns) {
    const auto index = static_cast<std::int32_t>(stack_.size());
    Open open{node, id, ns, {}, -1};
    const std::uint8_t mask = barrier_mask(id, ns);
    for (int b = 0; b < kBarriers; ++b) {
        open.barrier[b] = (mask >> b) & 1 ? index : stack_.empty() ? -1 : stack_.back().barrier[b];
    }
    const auto t = static_cast<std::size_t>(id);
    if (ns == Namespace::Html) {
        open.below_same_tag = top_of_tag_[t];
        top_of_tag_[t] = index;
    }
    ++open_count_[t];
    if (id == Tag::unknown) {
        ++open_unknown_[&node->tag()];
    }
    stack_.push_back(open);
}

std::uint8_t TreeBuilder::barrier_mask(Tag id, Namespace ns) {
    constexpr std::size_t kTags = static_cast<std::size_t>(Tag::count_);
    constexpr std::size_t kNamespaces = 3;
    static const auto table = [] {
        std::array<std::array<std::uint8_t, kTags>, kNamespaces> masks{};
        for (std::size_t n = 0; n < kNamespaces; ++n) {
            for (std::size_t t = 0; t < kTags; ++t) {
                const Open open{nullptr, static_cast<Tag>(t), static_cast<Namespace>(n), {}, -1};
                for (int b = 0; b < kBarriers; ++b) {
                    if (is_barrier(open, static_cast<Barrier>(b))) {
                        masks[n][t] |= static_cast<std::uint8_t>(1u << b);
                    }
                }
            }
        }
        return masks;
    }();
    return table[static_cast<std::size_t>(ns)][static_cast<std::size_t>(id)];
}

void TreeBuilder::pop() {
    const Open& open = stack_.back();
    const auto t = static_cast<std::size_t>(open.tag);
    if (open.ns == Namespace::Html) {
        top_of_tag_[t] = open.below_same_tag;
    }
    --open_count_[t];
    if (open.tag == Tag::unknown) {
        --open_unknown_[&open.node->tag()];
    }
    stack_.pop_back();
}

void TreeBuilder::pop_to(std::size_t index) {
    while (stack_.size() > index) {
        pop();
    }
}

}  // namespace moxal::html
