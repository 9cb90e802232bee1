// Partial extraction and main content, partial intake, and the head title.
#include <unordered_map>
#include <vector>

#include "core/engines/converter/moxal_converter.h"
#include "core/engines/converter/output_names.h"
#include "core/engines/converter/tree_helpers.h"

namespace moxal {

using namespace converter_detail;
using html::Node;

namespace {

// Keeps the page's outer tags out of the longest-text choice: html and body hold the text of
// everything inside them, so they would win over the real content element.
bool is_fallback_candidate(const Node& element) {
    static constexpr std::string_view kSkipped[] = {"html", "head", "body", "script", "style"};
    for (std::string_view tag : kSkipped) {
        if (element.tag() == tag) {
            return false;
        }
    }
    return true;
}

// Characters and pieces of an element's text: its text pieces without script
// and style content, each trimmed, empty ones dropped.
struct TextSize {
    size_t chars = 0;
    size_t pieces = 0;
};

// One pass over the tree, children before parents, with a stack of its own
// so that neither time nor the call stack grows with how deep the page nests.
void measure(const Node& root, std::unordered_map<const Node*, size_t>& lengths) {
    // An element whose children are still being visited, with the sums gathered from them so far.
    struct Open {
        const Node* node;
        TextSize size;
    };
    std::vector<Open> open{{&root, {}}};
    // The next node to visit. Null means that the innermost open node has no children left, so it
    // can be closed.
    const Node* child = root.first_child();
    while (!open.empty()) {
        if (child == nullptr) {  // every child of the innermost open node was measured
            // Copied, because pop_back destroys the stack entry while its sums are still needed
            // for the parent.
            const Open done = open.back();
            open.pop_back();
            if (done.node->is_element()) {
                // The length the text would have with its pieces joined by one space: "Hello" and
                // "big world" give 5 + 9 characters plus 1 for the gap, 15. The check on pieces
                // keeps an element without text from wrapping below zero.
                lengths[done.node] =
                    done.size.chars + (done.size.pieces > 0 ? done.size.pieces - 1 : 0);
            }
            if (!open.empty()) {
                // The parent receives the raw sums and not the joined length, so that gaps between
                // pieces are counted once, at each element's own level.
                open.back().size.chars += done.size.chars;
                open.back().size.pieces += done.size.pieces;
                child = done.node->next_sibling();
            }
            continue;
        }
        // Script and style are never opened, so their content adds nothing to an ancestor; they
        // get length 0 further down.
        if (child->is_element() && !child->is("script") && !child->is("style")) {
            open.push_back({child, {}});
            child = child->first_child();
            continue;
        }
        if (child->is_text()) {
            std::string_view piece = text::trim_view(child->data());
            if (!piece.empty()) {
                open.back().size.chars += text::utf8_length(piece);
                ++open.back().size.pieces;
            }
        } else if (child->is_element()) {
            lengths[child] = 0;
        }
        child = child->next_sibling();
    }
}

// The element with the longest text (first in document order on a tie).
const Node* longest_text_element(const Node& root) {
    std::unordered_map<const Node*, size_t> lengths;
    measure(root, lengths);
    const Node* best = nullptr;
    size_t best_length = 0;
    for (const Node* element : root.descendants()) {
        if (!is_fallback_candidate(*element)) {
            continue;
        }
        size_t length = lengths[element];
        // The strict comparison keeps the outer element when a wrapper and its only child hold the
        // same text: for a div around a p with "Hi" both measure 2 and the div stays. The null
        // check lets an element of length 0 be chosen, so a page without text still yields one.
        if (best == nullptr || length > best_length) {
            best = element;
            best_length = length;
        }
    }
    return best;
}

std::string body_remainder(const Node& root, bool leave_frame) {
    const Node* body = root.find_first_tag("body");
    if (body == nullptr) {
        return text::trim(root.document().html());
    }
    std::vector<std::string> parts;
    // Only element children are gathered, so text placed directly under body does not reach the
    // result.
    for (const Node* child : body->element_children()) {
        if (leave_frame && is_body_frame_element(*child)) {
            continue;
        }
        std::string outer = text::trim(child->outer_html());
        if (!outer.empty()) {
            parts.push_back(std::move(outer));
        }
    }
    return text::join(parts, "\n");
}

}  // namespace

Extraction PageRewriter::extract_partials_and_main(const std::string& html,
                                                   const PartialRegister* reuse_existing,
                                                   ExtractOptions options) {
    auto doc = parse(html);
    return extract_partials_and_main(*doc, reuse_existing, options);
}

Extraction PageRewriter::extract_partials_and_main(html::Document& doc,
                                                   const PartialRegister* reuse_existing,
                                                   ExtractOptions options) {
    Node& root = *doc.root();
    // Runs before the search for partials, so that a marked element inside an ignored node is not
    // extracted.
    _remove_ignored_nodes(root);

    Extraction result;
    for (Node* element : root.find_all_with_attr(partial_attr)) {
        std::string name = trimmed_attr(*element, partial_attr);
        if (name.empty()) {
            continue;
        }
        // Throws on a name with other characters, before the name reaches an include or a file
        // name.
        check_partial_name(name);
        // A known name is not stored again, but its element is still replaced by the include
        // below. With two "footer" elements on a page, the first supplies the content and both
        // places include it.
        if ((reuse_existing == nullptr || !reuse_existing->contains(name)) &&
            !result.partials.contains(name)) {
            Node* copy = element->clone();
            copy->remove_attr(partial_attr);
            result.partials.add(name, text::trim(copy->outer_html()));
        }
        element->replace_with_text(adapter_.include_partial(name));
    }

    // The choice runs from a block marked "main", through a "content" block when its wrapper is to
    // be kept, to the first main tag. It comes after the partials were replaced, so the result
    // holds includes instead of their markup.
    Node* main = root.find_first_attr_equals(block_attr, "main");
    if (main == nullptr) {
        Node* content = root.find_first_attr_equals(block_attr, "content");
        if (content != nullptr && options.preserve_content_wrapper) {
            result.main = text::trim(content->outer_html());
            return result;
        }
        main = root.find_first_tag("main");
    }
    if (main != nullptr) {
        // With preserve_content_wrapper alone, the wrapper stays only on an element that carries
        // the block attribute; a plain main tag gives its inner HTML.
        bool outer = options.preserve_main_wrapper ||
                     (options.preserve_content_wrapper && main->has_attr(block_attr));
        result.main = text::trim(outer ? main->outer_html() : main->inner_html());
    } else if (options.collect_body_remainder) {
        result.main = body_remainder(root, options.leave_body_frame);
    } else if (const Node* longest = longest_text_element(root)) {
        result.main = text::trim(longest->inner_html());
    } else {
        result.main = text::trim(doc.html());
    }
    return result;
}

void MoxalConverter::_partial_intake(const PartialRegister& found, PartialRegister& partials,
                                     bool rewrite_head_title) {
    for (const auto& [name, raw_content] : found.entries()) {
        // The register decides who wins across pages: a name it already holds is neither rewritten
        // nor written again.
        if (partials.contains(name)) {
            continue;
        }
        std::string content = rewriter_.rewrite_links_and_asset_urls(raw_content);
        if (rewrite_head_title && text::to_lower(text::trim(name)) == "head") {
            content = rewriter_.rewrite_head_title_if_present(content);
        }
        // Comes after the link and title rewriting, so that tokens still in the text are expanded
        // before the file is written.
        content = rewriter_.postprocess(content);
        _write_partial(name, content);
        // Registered only once the write has returned, so a write that throws leaves the name
        // free. The content is moved here because this is its last use.
        partials.add(name, std::move(content));
    }
}

std::string PageRewriter::rewrite_head_title_if_present(const std::string& html) {
    auto doc = parse(html);
    if (Node* title = doc->root()->find_first_tag("title")) {
        // Emptied first, or the page's own title would remain in front of the template text. Only
        // the first title is changed; without one the HTML is still parsed and serialized.
        title->clear_children();
        title->append_text(adapter_.head_title_template());
    }
    return doc->html();
}

}  // namespace moxal
