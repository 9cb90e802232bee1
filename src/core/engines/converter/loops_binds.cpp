// Conditionals, loops and binds: sample markup turned into template logic.
#include "core/engines/bind_keys.h"
#include "core/engines/converter/page_rewriter.h"
#include "core/engines/converter/tree_helpers.h"
#include "core/html/walk.h"

#include <algorithm>

namespace moxal {

using namespace converter_detail;
using html::Node;

// Turns the if, loop and bind markers of sample markup into template code. apply_conditionals,
// apply_loops and apply_binds_in_html each parse a string, edit the tree and return it written out
// again. A loop keeps a clone of one sample item, bound with the variable "item", between opening
// and closing code; page-level binds go through the same binder without a variable. The loops
// share list_page_, whose loop_taken flag lets one loop at most become the list page's own.
std::string PageRewriter::apply_conditionals(const std::string& html) {
    auto doc = parse(html);
    for (Node* element : doc->root()->find_all_with_attr(if_attr)) {
        std::string condition = trimmed_attr(*element, if_attr);
        // The marker goes before the condition is judged, so an element whose condition is empty
        // or yields no pair stays in the page unconditionally.
        element->remove_attr(if_attr);
        if (condition.empty()) {
            continue;
        }
        std::optional<TextPair> pair = _condition_open_close(condition);
        if (!pair) {
            continue;
        }
        const auto& [opening, closing] = *pair;
        if (!opening.empty()) {
            element->insert_text_before("\n" + opening + "\n");
        }
        if (!closing.empty()) {
            element->insert_text_after("\n" + closing + "\n");
        }
    }
    return doc->html();
}

// Expands the outermost loops in document order, each from a single sample item. With three sample
// cards, the first is cloned and bound, all three are cleared away, and the adapter is told a
// count of 3.
std::string PageRewriter::apply_loops(const std::string& html) {
    auto doc = parse(html);
    html::walk_elements(*doc->root(), [&](Node& loop) {
        std::string collection = trimmed_attr(loop, loop_attr);
        if (collection.empty()) {
            return html::Walk::Into;
        }
        std::string translated = trimmed_attr(loop, translate_attr);
        // Only the name written into the loop code changes here. The scope below is still looked
        // up by the loop marker's own value, as that is what list_page_ is compared with.
        if (!translated.empty() && adapter_.loops_take_translated_names()) {
            collection = translated;
            loop.remove_attr(translate_attr);
        }
        Node* item = loop.find_first_with_attr(item_attr);
        std::vector<Node*> children = loop.element_children();
        // Without an item marker the first child element serves as the sample. A loop with no
        // elements at all has nothing to repeat and just loses its marker.
        if (item == nullptr && !children.empty()) {
            item = children.front();
        }
        if (item == nullptr) {
            loop.remove_attr(loop_attr);
            return html::Walk::Into;
        }
        int count = static_cast<int>(children.size());
        // Asked only once an item is known, because the answer may use up the page's one full-list
        // slot. An empty loop must not take it.
        LoopScope scope = _loop_scope(trimmed_attr(loop, loop_attr));
        Node* copy = item->clone();
        copy->remove_attr(item_attr);
        // The copy sits in a holder while it is bound, so that a bind which
        // replaces the copy itself has a place to put its text.
        Node* holder = doc->create_element("moxal-loop-item");
        holder->append_child(copy);
        _apply_binds_in_node(*copy, "item");
        auto [opening, closing] = adapter_.loop_open_close(collection, count, "item", scope);
        if (scope == LoopScope::paginated) {
            _record_paginated_list(collection, count);  // the list page's own loop
        }

        loop.remove_attr(loop_attr);
        loop.clear_children();
        loop.append_text("\n" + opening + "\n");
        for (Node* bound : holder->children()) {
            loop.append_child(bound);
        }
        loop.append_text("\n" + closing + "\n");
        // A loop inside the item stays unexpanded in the outer copy; the
        // samples it replaced are gone.
        return html::Walk::Over;
    });
    return doc->html();
}

// Gives the first loop over the list page's collection the full or paginated scope, and any other
// loop the teaser scope. The call changes state: a second loop over the same collection finds
// loop_taken set, so call this once per loop.
LoopScope PageRewriter::_loop_scope(const std::string& collection) {
    if (!list_page_ || list_page_->loop_taken || collection != list_page_->collection) {
        return LoopScope::teaser;
    }
    list_page_->loop_taken = true;
    return list_page_->paginated ? LoopScope::paginated : LoopScope::full_list;
}

// Picks the collection a list page should treat as its own. For loops "news" and "team", a
// preferred "team" is kept, while a preferred "posts" gives way to "news", the first in the page.
// Without loops the preferred name stands.
std::string PageRewriter::_list_loop_collection(const std::string& html,
                                                const std::string& preferred) {
    auto doc = parse(html);
    std::vector<std::string> names;
    html::walk_elements(*doc->root(), [&](Node& element) {
        std::string name = trimmed_attr(element, loop_attr);
        if (name.empty()) {
            return html::Walk::Into;
        }
        names.push_back(name);
        return html::Walk::Over;  // a loop inside an item is never expanded
    });
    if (names.empty() || std::find(names.begin(), names.end(), preferred) != names.end()) {
        return preferred;
    }
    return names.front();
}

// Binds what is left outside loops. Run it after apply_loops: it would otherwise consume the binds
// inside loop items, and they would be written without the loop variable.
std::string PageRewriter::apply_binds_in_html(const std::string& html) {
    auto doc = parse(html);
    _apply_binds_in_node(*doc->root(), std::nullopt);
    return doc->html();
}

// Keeps the date's two forms apart: a datetime attribute gets the ISO form, the visible text a
// format derived from the sample. The sample has to be read before the children are cleared.
void PageRewriter::_bind_date(Node& element, const std::string& key,
                              const std::optional<std::string>& loop_var) {
    std::string sample = text::trim(element.text());
    if (element.has_attr("datetime")) {
        element.set_attr(
            "datetime", _format_bind_expr(_date_bind_expr(key, loop_var, DateFormat::iso()), true));
        if (sample.empty()) {
            return;  // the attribute alone carries the date
        }
    }
    std::string expr = _date_bind_expr(key, loop_var, date_format_for_sample(sample));
    element.clear_children();
    element.append_text(_format_bind_expr(expr, false));
}

void PageRewriter::_apply_binds_in_node(Node& node, const std::optional<std::string>& loop_var) {
    // Elements inside an element bound as text (or replaced by raw text) are
    // gone from the tree: the walk does not visit them.
    auto bind = [&](Node& element) {
        std::string key = trimmed_attr(element, bind_attr);
        if (key.empty()) {
            return html::Walk::Into;
        }
        // Tried before anything else, since a raw replacement discards the element along with its
        // marker and content.
        if (std::optional<std::string> raw = _raw_bind_replacement(key, element)) {
            element.replace_with_text(raw_html_replacement_token(std::move(*raw)));
            return html::Walk::Over;
        }
        element.remove_attr(bind_attr);
        std::optional<std::string> target = bind_target_attribute(element, key);
        if (is_date_bind_key(key)) {
            if (target) {  // machine-readable, like a datetime attribute
                element.set_attr(
                    *target,
                    _format_bind_expr(_date_bind_expr(key, loop_var, DateFormat::iso()), true));
            } else {
                _bind_date(element, key, loop_var);
            }
            return html::Walk::Into;
        }
        std::string expr = _bind_expr(key, loop_var);
        // An attribute bind leaves the children alone, so the walk can go on to bind elements
        // inside, such as a title within a bound link.
        if (target) {
            element.set_attr(*target, _format_bind_expr(expr, true));
        } else {
            if (element.is("p") && _bind_holds_html(key)) {
                element.set_tag("div");  // paragraphs cannot stand inside a paragraph
            }
            element.clear_children();
            element.append_text(_format_bind_expr(expr, false));
        }
        return html::Walk::Into;
    };
    // A changed parent is how a replaced node is noticed, which works only if it had a parent to
    // begin with. The holder in apply_loops provides one for the item copy.
    Node* parent = node.parent();
    if (node.is_element() && node.has_attr(bind_attr)) {
        bind(node);
        if (node.parent() != parent) {
            return;  // replaced by raw text
        }
    }
    html::walk_elements(node, bind);
}

std::string retarget_loop_name(const std::string& html, std::string_view old_name,
                               std::string_view new_name) {
    std::string from = text::trim(old_name);
    std::string to = text::trim(new_name);
    // A blank name on either side returns the input exactly as given, without a round trip through
    // the parser.
    if (from.empty() || to.empty()) {
        return html;
    }
    auto doc = parse(html);
    for (Node* element : doc->root()->find_all_attr_equals(loop_attr, from)) {
        element->set_attr(loop_attr, to);
    }
    return doc->html();
}

}  // namespace moxal
