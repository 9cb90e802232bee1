// Where the tree builder closes elements whose end tag was left out: the
// standard's optional end tags (a new li closes the open li of its list, a
// block closes an open p, a cell closes the open cell of its row, ...), each
// search stopping at the list, table or select boundary the standard uses.
#include "core/html/tree_builder.h"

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
        case Tag::li:
            close_list_item(Tag::li, Tag::li);
            break;
        case Tag::dd:
        case Tag::dt:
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
            if (has_in_scope(Tag::ruby, Scope::Default)) {
                generate_implied_end_tags();
            }
            break;
        case Tag::rp:
        case Tag::rt:
            if (has_in_scope(Tag::ruby, Scope::Default)) {
                generate_implied_end_tags(Tag::rtc);
            }
            break;
        case Tag::button:
            if (has_in_scope(Tag::button, Scope::Default)) {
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
    if (!any_open({a, b})) {
        return;
    }
    for (std::size_t i = stack_.size(); i-- > 0;) {
        const Open& open = stack_[i];
        if (open.ns == Namespace::Html && (open.tag == a || open.tag == b)) {
            pop_to(i);
            return;
        }
        if (is_special(open) &&
            !(open.ns == Namespace::Html && in(open.tag, {Tag::address, Tag::div, Tag::p}))) {
            return;
        }
    }
}

// option closes the open option, optgroup the open option and optgroup,
// never beyond their select or datalist or a special element.
void TreeBuilder::close_option(Tag target) {
    if (!any_open({target})) {
        return;
    }
    for (std::size_t i = stack_.size(); i-- > 0;) {
        const Open& open = stack_[i];
        if (open.ns == Namespace::Html && open.tag == target) {
            pop_to(i);
            return;
        }
        if (is_special(open) ||
            (open.ns == Namespace::Html && in(open.tag, {Tag::optgroup, Tag::datalist}))) {
            return;
        }
    }
}

void TreeBuilder::close_p_if_in_button_scope() {
    if (has_in_scope(Tag::p, Scope::Button)) {
        pop_through(Tag::p);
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
    if (!any_open(tags)) {
        return;
    }
    for (std::size_t i = stack_.size(); i-- > 0;) {
        const Open& open = stack_[i];
        if (open.ns == Namespace::Html && in(open.tag, tags)) {
            pop_to(i);
            return;
        }
        if (is_scope_boundary(open, Scope::Table)) {
            return;
        }
    }
}

void TreeBuilder::pop_through(Tag id) {
    for (std::size_t i = stack_.size(); i-- > 0;) {
        if (stack_[i].ns == Namespace::Html && stack_[i].tag == id) {
            pop_to(i);
            return;
        }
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

bool TreeBuilder::has_in_scope(Tag id, Scope scope) const {
    if (!any_open({id})) {
        return false;
    }
    for (std::size_t i = stack_.size(); i-- > 0;) {
        const Open& open = stack_[i];
        if (open.ns == Namespace::Html && open.tag == id) {
            return true;
        }
        if (is_scope_boundary(open, scope)) {
            return false;
        }
    }
    return false;
}

bool TreeBuilder::is_scope_boundary(const Open& open, Scope scope) const {
    if (scope == Scope::Table) {
        return open.ns == Namespace::Html && in(open.tag, {Tag::html, Tag::table, Tag::template_});
    }
    if (open.ns == Namespace::Html) {
        return tag_has(open.tag, kScopeBoundary) ||
               (scope == Scope::Button && open.tag == Tag::button) ||
               (scope == Scope::ListItem && (open.tag == Tag::ol || open.tag == Tag::ul));
    }
    return is_special(open);
}

// The standard's "special" category; its SVG and MathML members are the
// integration points.
bool TreeBuilder::is_special(const Open& open) const {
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
