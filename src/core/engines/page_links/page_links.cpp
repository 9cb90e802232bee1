/*
 * Reads the markup of a pagination partial into a Shape and writes page links in that markup with
 * an engine's template words. read_shape settles the outer element and the list first, then the
 * item classes, then the end labels; fields it does not reach keep the Shape's defaults. render
 * takes an empty list_tag or wrapper_tag as the sign to leave that element out, which is why
 * read_shape clears those fields when the partial has no such element.
 */
#include "core/engines/page_links/page_links.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/html/node.h"
#include "core/util/text.h"

namespace moxal::page_links {

using html::Node;

namespace {

bool has_token(const std::vector<std::string>& tokens, const std::string& token) {
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

// Each attribute brings its own leading space, so the result can follow a tag name directly and is
// empty when nothing is left to write.
std::string attributes_of(const Node& element) {
    std::string out;
    for (const html::Attribute& attr : element.attributes()) {
        if (text::starts_with(attr.name, "data-moxal-")) {
            continue;
        }
        out += " " + attr.name + "=\"" + quoted(attr.value) + "\"";
    }
    return out;
}

// The first link or span inside an item (or the item itself when it is one).
const Node* link_of(const Node& item) {
    if (item.is("a") || item.is("span")) {
        return &item;
    }
    // A link wins over a span even when the span comes first in the item.
    const Node* link = item.find_first_tag("a");
    return link != nullptr ? link : item.find_first_tag("span");
}

// True only when the whole trimmed text is digits: "12" passes, "Page 2" and an icon without text
// do not. The unsigned char keeps bytes above 127 valid for isdigit.
bool is_number_label(const Node& item) {
    std::string label = text::trim(item.text());
    return !label.empty() && std::all_of(label.begin(), label.end(),
                                         [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The classes every item has, and the one class that marks the current page:
// "active" when an item has it, else a class only some items carry.
void read_item_classes(const std::vector<Node*>& items, std::string& base, std::string& active,
                       std::string& disabled) {
    // Needs at least one item; read_shape returns before the call when there are none.
    std::vector<std::string> common = items.front()->class_list();
    std::vector<std::string> other;
    for (const Node* item : items) {
        std::vector<std::string> classes = item->class_list();
        std::vector<std::string> kept;
        for (const std::string& cls : common) {
            if (has_token(classes, cls)) {
                kept.push_back(cls);
            }
        }
        common = kept;
        for (const std::string& cls : classes) {
            if (!has_token(other, cls)) {
                other.push_back(cls);
            }
        }
    }
    // Items "page-item disabled", "page-item active" and "page-item" leave "page-item" in common,
    // and "disabled" and "active" here.
    std::vector<std::string> rest;
    for (const std::string& cls : other) {
        if (!has_token(common, cls)) {
            rest.push_back(cls);
        }
    }
    // Written only when found, so the caller's default stays otherwise; the same holds for the
    // active class below.
    if (has_token(rest, "disabled")) {
        disabled = "disabled";
    }
    if (has_token(rest, "active")) {
        active = "active";
    } else if (has_token(rest, "current")) {
        active = "current";
    } else {
        for (const std::string& cls : rest) {
            if (cls != disabled) {
                active = cls;
                break;
            }
        }
    }
    base = text::join(common, " ");
}

}  // namespace

std::string quoted(const std::string& value) {
    // The ampersand goes first: in the other order, the one in a freshly written &quot; would be
    // escaped a second time.
    return text::replace_all(text::replace_all(value, "&", "&amp;"), "\"", "&quot;");
}

Shape read_shape(const std::string& partial_html) {
    Shape shape;
    if (text::trim_view(partial_html).empty()) {
        return shape;
    }
    auto doc = html::Document::parse(partial_html);
    // The document's own frame elements are passed over, so the first element of the partial
    // itself is taken.
    const Node* wrapper = doc->root()->find_first(
        [](const Node& node) { return !node.is("html") && !node.is("head") && !node.is("body"); });
    if (wrapper == nullptr) {
        return shape;
    }
    const Node* list = wrapper->is("ul") || wrapper->is("ol") ? wrapper : nullptr;
    if (list == nullptr) {
        list = wrapper->find_first([](const Node& n) { return n.is("ul") || n.is("ol"); });
    }
    std::vector<Node*> items;
    if (list != nullptr) {
        items = list->find_all_tag("li");
        shape.list_tag = list->tag();
        shape.list_attributes = attributes_of(*list);
        // The list is the outermost element here, so there is no wrapper; the cleared tag also
        // makes the test below skip reading one.
        if (list == wrapper) {
            shape.wrapper_tag.clear();
            shape.wrapper_attributes.clear();
        }
    } else {
        items = wrapper->find_all([](const Node& n) { return n.is("a") || n.is("span"); });
        shape.list_tag.clear();
        shape.list_attributes.clear();
    }
    if (!shape.wrapper_tag.empty()) {
        shape.wrapper_tag = wrapper->tag();
        shape.wrapper_attributes = attributes_of(*wrapper);
    }
    // The tags and attributes read so far are kept, while classes and labels stay at their
    // defaults.
    if (items.empty()) {
        return shape;
    }
    std::string base;
    read_item_classes(items, base, shape.active_class, shape.disabled_class);
    if (list != nullptr) {
        shape.item_class = base;
        if (const Node* link = link_of(*items.front())) {
            std::vector<std::string> classes;
            // The first item is often the disabled previous link, so state classes are dropped:
            // "page-link disabled" gives "page-link".
            for (const std::string& cls : link->class_list()) {
                if (cls != shape.active_class && cls != shape.disabled_class) {
                    classes.push_back(cls);
                }
            }
            shape.link_class = text::join(classes, " ");
        }
    } else {
        // Without a list the items are the links themselves, so their shared classes belong to the
        // link.
        shape.item_class.clear();
        shape.link_class = base;
    }
    // A first item that is not a number counts as the previous link. Its inner HTML is kept, so an
    // icon survives as the label.
    if (!is_number_label(*items.front())) {
        const Node* link = link_of(*items.front());
        std::string label = text::trim(link != nullptr ? link->inner_html() : "");
        shape.previous_label = label.empty() ? "Previous" : label;
    }
    // A single item was already read as the previous end and must not serve as the next one too.
    if (items.size() > 1 && !is_number_label(*items.back())) {
        const Node* link = link_of(*items.back());
        std::string label = text::trim(link != nullptr ? link->inner_html() : "");
        shape.next_label = label.empty() ? "Next" : label;
    }
    return shape;
}

std::string render(const Shape& shape, const Syntax& syntax) {
    const bool listed = !shape.list_tag.empty();
    auto class_attr = [](const std::string& classes) {
        return classes.empty() ? std::string() : " class=\"" + quoted(classes) + "\"";
    };
    auto joined = [](const std::string& a, const std::string& b) {
        return a.empty() ? b : b.empty() ? a : a + " " + b;
    };
    // One previous or next item: a link, or a disabled label at the end.
    auto end_item = [&](const std::string& open, const std::function<std::string()>& href,
                        const std::string& label) {
        std::string link = "<a" + class_attr(shape.link_class) + href() + ">" + label + "</a>";
        // The disabled class goes on the list item when there is one, else on the span itself.
        std::string off =
            "<span" +
            class_attr(listed ? shape.link_class : joined(shape.link_class, shape.disabled_class)) +
            " aria-disabled=\"true\">" + label + "</span>";
        if (listed) {
            link = "<li" + class_attr(shape.item_class) + ">" + link + "</li>";
            off = "<li" + class_attr(joined(shape.item_class, shape.disabled_class)) + ">" + off +
                  "</li>";
        }
        return "    " + open + "\n      " + link + "\n    " + syntax.else_ + "\n      " + off +
               "\n    " + syntax.end_if + "\n";
    };
    std::string page;
    if (listed) {
        // page_class returns the whole class attribute with its leading space, so it stands
        // directly after the tag name.
        page = "<li" + syntax.page_class(shape.item_class, shape.active_class) + "><a" +
               class_attr(shape.link_class) + syntax.page_href() + ">" + syntax.page_number +
               "</a></li>";
    } else {
        page = "<a" + syntax.page_class(shape.link_class, shape.active_class) + syntax.page_href() +
               ">" + syntax.page_number + "</a>";
    }
    std::string body =
        end_item(syntax.has_previous_open, syntax.previous_href, shape.previous_label) + "    " +
        syntax.each_page + "\n      " + page + "\n    " + syntax.end_each + "\n" +
        end_item(syntax.has_next_open, syntax.next_href, shape.next_label);
    if (listed) {
        body = "  <" + shape.list_tag + shape.list_attributes + ">\n" + body + "  </" +
               shape.list_tag + ">\n";
    }
    if (!shape.wrapper_tag.empty()) {
        body = "<" + shape.wrapper_tag + shape.wrapper_attributes + ">\n" + body + "</" +
               shape.wrapper_tag + ">\n";
    }
    // The same end_if that closes each end item also closes this outer condition, so it has to
    // come after the whole body.
    return syntax.many_pages_open + "\n" + body + syntax.end_if + "\n";
}

}  // namespace moxal::page_links
