// The template's own text kept literal: every text, attribute value, comment
// and script or style body of a template page that the engine's template
// language would read as code is swapped, once, when the page is read, for a
// token that stands for the adapter's escaped form. The tokens come back last
// in post-processing, after every step that reads or rewrites template code,
// so the code the conversion inserts stays live and the template's text never
// becomes code (nor is taken for it by a later text replacement).
#include "core/engines/converter/page_rewriter.h"
#include "core/engines/converter/tree_helpers.h"
#include "core/engines/sample_only.h"
#include "core/html/ascii.h"
#include "core/util/numbered_tokens.h"

namespace moxal {

using html::Node;

namespace {

constexpr std::string_view kLiteralPrefix = "__MOXAL_LITERAL_";
// Text that looks like one of the conversion's own tokens is hidden too, so
// that no later step can mistake it for one.
constexpr std::string_view kAnyTokenPrefix = "__MOXAL_";

// `text` as the tree writes it: "&", "<", ">" (and '"' in a value) escaped.
// Most text has none of them: then `text` itself is the written form, and
// `out` stays untouched.
std::string_view written_form(std::string_view text, bool value, std::string& out) {
    static constexpr html::ByteSet kTextEscapes{'&', '<', '>'};
    static constexpr html::ByteSet kValueEscapes{'&', '<', '>', '"'};
    const char* end = text.data() + text.size();
    if (html::find_first_in(text.data(), end, value ? kValueEscapes : kTextEscapes) == end) {
        return text;
    }
    out.clear();
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += value ? "&quot;" : "\"";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool is_raw_text_element(const Node* element) {
    return element != nullptr && (element->is("script") || element->is("style"));
}

}  // namespace

std::optional<std::string> PageRewriter::_literal_replacement(const LiteralPiece& piece) {
    std::optional<std::string> escaped = adapter_.escape_literal(piece);
    if (escaped && *escaped != piece.html) {
        return escaped;
    }
    if (text::contains(piece.html, kAnyTokenPrefix)) {
        return std::string(piece.html);
    }
    return std::nullopt;
}

std::string PageRewriter::_literal_token(std::string escaped) {
    literal_texts_.push_back(std::move(escaped));
    return numbered_token(kLiteralPrefix, literal_texts_.size());
}

void PageRewriter::_remove_ignored_and_escape_literals(Node& root) {
    std::string written;  // the escaped form of the piece being looked at
    Node* node = root.first_child();
    while (node != nullptr) {
        if (node->is_element() && is_sample_only_element(*node)) {
            // Removed with its content; the walk goes on after it.
            Node* gone = node;
            while (node != &root && node->next_sibling() == nullptr) {
                node = node->parent();
            }
            node = node == &root ? nullptr : node->next_sibling();
            gone->remove();
            continue;
        }
        Node* parent = node->parent();
        std::string_view tag = parent != nullptr ? std::string_view(parent->tag()) : "";
        if (node->is_text()) {
            bool raw = is_raw_text_element(parent);
            std::string_view html = raw ? node->data() : written_form(node->data(), false, written);
            LiteralPiece piece{html, raw ? LiteralPlace::RawText : LiteralPlace::Text, tag, {}};
            if (std::optional<std::string> escaped = _literal_replacement(piece)) {
                node->set_data(_literal_token(std::move(*escaped)));
            }
        } else if (node->is_comment()) {
            LiteralPiece piece{node->data(), LiteralPlace::Comment, tag, {}};
            if (std::optional<std::string> escaped = _literal_replacement(piece)) {
                node->set_data(_literal_token(std::move(*escaped)));
            }
        } else if (node->is_element()) {
            // By index: setting a present attribute keeps the list as it is,
            // but may move the strings the loop reads.
            for (size_t i = 0; i < node->attributes().size(); ++i) {
                const html::Attribute& attribute = node->attributes()[i];
                if (attribute.name.starts_with(converter_detail::marker_prefix)) {
                    continue;  // the conversion's own markers
                }
                std::string_view html = written_form(attribute.value, true, written);
                LiteralPiece piece{html, LiteralPlace::Attribute, node->tag(), attribute.name};
                if (std::optional<std::string> escaped = _literal_replacement(piece)) {
                    const std::string name = attribute.name;
                    node->set_attr(name, _literal_token(std::move(*escaped)));
                }
            }
        }
        if (node->is_element() && node->has_children()) {
            node = node->first_child();
            continue;
        }
        while (node != &root && node->next_sibling() == nullptr) {
            node = node->parent();
        }
        node = node == &root ? nullptr : node->next_sibling();
    }
}

std::string PageRewriter::_expand_literal_tokens(std::string_view text) const {
    return expand_numbered_tokens(text, kLiteralPrefix, literal_texts_);
}

bool PageRewriter::_is_literal_token(std::string_view value) {
    return text::contains(value, kLiteralPrefix);
}

}  // namespace moxal
