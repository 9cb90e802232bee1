// Where the tree builder closes elements whose end tag was left out: the
// standard's optional end tags (a new li closes the open li of its list, a
// block closes an open p, a cell closes the open cell of its row, ...), each
// search stopping at the list, table or select boundary the standard uses.
#include "core/html/tree_builder.h"

#include <algorithm>

namespace moxal::html {

namespace {

bool in(Tag tag, std::initializer_list<Tag> tags) {
    for (Tag t : tags) {
        if (t == tag) {
            return true;
        }
    }
    return false;
}

}  // namespace

void TreeBuilder::close_implied_by(Tag id) {
    // A column group ends at anything but a col (or a template).
    if (current_is(Tag::colgroup) && id != Tag::col && id != Tag::template_) {
        pop();
    }
    switch (id) {
        // The open p closes before the search for the open item, not after it
        // as the standard orders them: closing the p may pop the element (a
        // stray tr inside the p) that hid the item, and written out without
        // that element the page would read differently.
        case Tag::li:
            close_p_if_in_button_scope();
            close_list_item(Tag::li, Tag::li);
            break;
        case Tag::dd:
        case Tag::dt:
            close_p_if_in_button_scope();
            close_list_item(Tag::dd, Tag::dt);
            break;
        case Tag::option:
            close_option(Tag::option);
            break;
        case Tag::optgroup:
            close_option(Tag::option);
            close_option(Tag::optgroup);
            break;
        case Tag::rb:
        case Tag::rtc:
            if (open_before_barrier({Tag::ruby}, Default) >= 0) {
                generate_implied_end_tags();
            }
            break;
        case Tag::rp:
        case Tag::rt:
            if (open_before_barrier({Tag::ruby}, Default) >= 0) {
                generate_implied_end_tags(Tag::rtc);
            }
            break;
        case Tag::button:
            if (open_before_barrier({Tag::button}, Default) >= 0) {
                pop_through(Tag::button);  // buttons do not nest
            }
            break;
        case Tag::caption:
        case Tag::col:
        case Tag::colgroup:
        case Tag::tbody:
        case Tag::td:
        case Tag::tfoot:
        case Tag::th:
        case Tag::thead:
        case Tag::tr:
            close_table_parts(id);
            break;
        default:
            break;
    }
    if (tag_has(id, kClosesP)) {
        close_p_if_in_button_scope();
    }
    if (tag_has(id, kHeading) && !stack_.empty() && stack_.back().ns == Namespace::Html &&
        tag_has(stack_.back().tag, kHeading)) {
        pop();  // <h2> right inside an open <h1> closes it
    }
}

// li (a == b == li), dd and dt (a, b = dd, dt): the nearest open item closes,
// unless a special element other than address, div and p (a nested list, a
// table, ...) stands between.
void TreeBuilder::close_list_item(Tag a, Tag b) {
    const std::int32_t at = open_before_barrier({a, b}, ListItemBlock);
    if (at >= 0) {
        pop_to(static_cast<std::size_t>(at));
    }
}

// option closes the open option, optgroup the open option and optgroup,
// never beyond their select or datalist or a special element.
void TreeBuilder::close_option(Tag target) {
    const std::int32_t at = open_before_barrier({target}, OptionBlock);
    if (at >= 0) {
        pop_to(static_cast<std::size_t>(at));
    }
}

void TreeBuilder::close_p_if_in_button_scope() {
    const std::int32_t at = open_before_barrier({Tag::p}, Button);
    if (at >= 0) {
        pop_to(static_cast<std::size_t>(at));
    }
}

// Table parts, within their own table: a cell ends where another cell, a row,
// a section or a caption starts; a row where a row or a section starts; a
// section where another section, a caption or a column group starts; and any
// of them ends an open caption.
void TreeBuilder::close_table_parts(Tag id) {
    close_in_table_scope({Tag::td, Tag::th});
    if (id != Tag::td && id != Tag::th) {
        close_in_table_scope({Tag::tr});
    }
    if (in(id, {Tag::tbody, Tag::thead, Tag::tfoot, Tag::caption, Tag::colgroup, Tag::col})) {
        close_in_table_scope({Tag::tbody, Tag::thead, Tag::tfoot});
    }
    close_in_table_scope({Tag::caption});
}

// Pops the nearest open HTML element among `tags` and everything above it,
// unless an html, table or template element comes first.
void TreeBuilder::close_in_table_scope(std::initializer_list<Tag> tags) {
    const std::int32_t at = open_before_barrier(tags, Table);
    if (at >= 0) {
        pop_to(static_cast<std::size_t>(at));
    }
}

void TreeBuilder::pop_through(Tag id) {
    const std::int32_t at = top_of_tag_[static_cast<std::size_t>(id)];
    if (at >= 0) {
        pop_to(static_cast<std::size_t>(at));
    }
}

void TreeBuilder::generate_implied_end_tags(Tag except) {
    while (!stack_.empty()) {
        const Open& top = stack_.back();
        if (top.ns != Namespace::Html || !tag_has(top.tag, kImpliedEnd) || top.tag == except) {
            return;
        }
        pop();
    }
}

std::int32_t TreeBuilder::open_before_barrier(std::initializer_list<Tag> tags,
                                              Barrier barrier) const {
    std::int32_t at = -1;
    for (Tag t : tags) {
        at = std::max(at, top_of_tag_[static_cast<std::size_t>(t)]);
    }
    // The element found may itself be of the barrier kind (li is special):
    // only a barrier above it ends the search first.
    if (at < 0 || stack_.back().barrier[barrier] > at) {
        return -1;
    }
    return at;
}

bool TreeBuilder::is_barrier(const Open& open, Barrier barrier) {
    const bool html = open.ns == Namespace::Html;
    switch (barrier) {
        case Default:
        case Button:
            if (!html) {
                return is_special(open);
            }
            return tag_has(open.tag, kScopeBoundary) ||
                   (barrier == Button && open.tag == Tag::button);
        case Table:
            return html && in(open.tag, {Tag::html, Tag::table, Tag::template_});
        case ListItemBlock:
            return is_special(open) && !(html && in(open.tag, {Tag::address, Tag::div, Tag::p}));
        case OptionBlock:
            return is_special(open) || (html && in(open.tag, {Tag::optgroup, Tag::datalist}));
        case kBarriers:
            break;
    }
    return false;
}

// The standard's "special" category; its SVG and MathML members are the
// integration points.
bool TreeBuilder::is_special(const Open& open) {
    switch (open.ns) {
        case Namespace::Html:
            return tag_has(open.tag, kSpecial);
        case Namespace::MathMl:
            return in(open.tag,
                      {Tag::mi, Tag::mo, Tag::mn, Tag::ms, Tag::mtext, Tag::annotation_xml});
        case Namespace::Svg:
            return in(open.tag, {Tag::foreignobject, Tag::desc, Tag::title});
    }
    return false;
}

bool TreeBuilder::any_open(std::initializer_list<Tag> tags) const {
    for (Tag t : tags) {
        if (open_count_[static_cast<std::size_t>(t)] != 0) {
            return true;
        }
    }
    return false;
}

bool TreeBuilder::current_is(Tag id) const {
    return !stack_.empty() && stack_.back().ns == Namespace::Html && stack_.back().tag == id;
}

}  // namespace moxal::html
