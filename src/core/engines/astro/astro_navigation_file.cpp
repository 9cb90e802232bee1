// Writing the menu: `navigation.ts` and the navigation component whose list
// renders from it.
#include <algorithm>

#include "core/engines/astro/astro_frontmatter.h"
#include "core/engines/astro/astro_navigation.h"
#include "core/html/node.h"
#include "core/util/text.h"

namespace moxal::astro {

using html::Node;

namespace {

// Stands in the parsed list as a plain text node while the document is serialized, and is swapped
// for the menu expressions afterwards. Those expressions hold braces, quotes and tags, which would
// be parsed or escaped if they passed through the HTML tree. The token has no character that HTML
// escapes, so it comes out of the serializer as it went in.
constexpr std::string_view kItemsToken = "__MOXAL_ASTRO_NAVIGATION_ITEMS__";

// Recurses into the children. Title and URL are written for each item, the other keys just when
// they are set, which fits the optional fields of the type in `navigation_ts`. A button is written
// without `children` and `hidden`, even if the item has them.
Json item_json(const NavItem& item) {
    Json out = Json::object();
    out["title"] = item.title;
    out["url"] = item.url;
    if (item.button) {
        out["variant"] = "button";
    }
    if (item.external) {
        out["external"] = true;
    }
    if (!item.button && !item.children.empty()) {
        Json children = Json::array();
        for (const NavItem& child : item.children) {
            children.push_back(item_json(child));
        }
        out["children"] = std::move(children);
    }
    if (!item.button && item.hidden) {
        out["hidden"] = true;
    }
    return out;
}

std::string items_json(const std::vector<NavItem>& items) {
    Json list = Json::array();
    for (const NavItem& item : items) {
        list.push_back(item_json(item));
    }
    return list.dump(2, ' ', true);
}

}  // namespace

std::string navigation_ts(const std::vector<NavItem>& navigation,
                          const std::vector<NavItem>& actions) {
    // The JSON lists are valid TypeScript literals, so they are pasted in as they are. The field
    // names here must match the keys that `item_json` writes; a new key there needs a field here.
    return "export type NavigationItem = {\n"
           "  title: string;\n"
           "  url: string;\n"
           "  children?: NavigationItem[];\n"
           "  external?: boolean;\n"
           "  variant?: \"link\" | \"button\";\n"
           "  hidden?: boolean;\n"
           "};\n"
           "\n"
           "export const navigation: NavigationItem[] = " +
           items_json(navigation) +
           ";\n"
           "\n"
           "export const navigationActions: NavigationItem[] = " +
           items_json(actions) + ";\n";
}

namespace {

// The classes the rendered menu gives its entries, read from the template's
// own list; each stays at its Bootstrap-style default when the list has none.
struct MenuClasses {
    std::string li = "nav-item";
    std::string link = "nav-link";
    std::string action_li = "nav-item";
    std::string action_link = "btn";
    std::string dropdown_li = "nav-item dropdown";
    std::string dropdown_link = "nav-link dropdown-toggle";
    std::string dropdown_menu = "dropdown-menu";
    // Empty means that the template's submenu entries have no class; `menu_markup` then leaves the
    // class attribute out.
    std::string child_li;
    std::string child_link = "dropdown-item";
};

// The element's classes replace `target` when it has any.
void take_classes(const Node* element, std::string& target) {
    // Null is accepted because callers pass the result of `direct_child` unchecked; a missing
    // element or one without classes leaves the default in place.
    if (element != nullptr && !element->class_list().empty()) {
        target = text::join(element->class_list(), " ");
    }
}

// The caller must have checked that `li` has a direct `ul`, as `submenu` is dereferenced without a
// test. The first `li` in it serves as the sample for all submenu entries.
void read_dropdown_classes(const Node& li, MenuClasses& classes) {
    const Node* submenu = direct_child(li, "ul");
    take_classes(&li, classes.dropdown_li);
    take_classes(direct_child(li, "a"), classes.dropdown_link);
    take_classes(submenu, classes.dropdown_menu);
    for (const Node* child : submenu->element_children()) {
        if (child->is("li")) {
            classes.child_li = text::join(child->class_list(), " ");
            take_classes(direct_child(*child, "a"), classes.child_link);
            break;
        }
    }
}

// Looks for three samples in one pass, each taken from the first entry that fits: a plain link, a
// button and an entry with a submenu. An entry with a submenu but without the "dropdown" class can
// serve as both the first and the third.
MenuClasses read_menu_classes(const Node& menu) {
    MenuClasses classes;
    bool item = false;
    bool action = false;
    bool dropdown = false;
    for (const Node* li : menu.element_children()) {
        if (!li->is("li")) {
            continue;
        }
        const Node* anchor = direct_child(*li, "a");
        if (!item && anchor != nullptr && !is_button_link(anchor) && !li->has_class("dropdown")) {
            take_classes(li, classes.li);
            take_classes(anchor, classes.link);
            item = true;
        }
        if (!action && is_button_link(anchor)) {
            take_classes(li, classes.action_li);
            take_classes(anchor, classes.action_link);
            action = true;
        }
        if (!dropdown && direct_child(*li, "ul") != nullptr) {
            read_dropdown_classes(*li, classes);
            dropdown = true;
        }
    }
    return classes;
}

std::string indented(int spaces, const std::string& line) {
    return std::string(static_cast<size_t>(spaces), ' ') + line;
}

// Builds Astro template text: the class names are fixed here, while what stands in braces is
// evaluated when the site is built. The optional chaining on `children` is needed because
// `item_json` leaves that key out for items without children. Submenus are rendered one level
// deep.
std::string menu_markup(const MenuClasses& c, bool has_actions) {
    std::string child_li = c.child_li.empty()
                               ? "<li hidden={child.hidden}>"
                               : "<li class=\"" + c.child_li + "\" hidden={child.hidden}>";
    std::vector<std::string> lines{
        indented(0, "{navigation.map((item) => ("),
        indented(2, "item.children?.length ? ("),
        indented(4, "<li class=\"" + c.dropdown_li + "\" hidden={item.hidden}>"),
        indented(6, "<a class=\"" + c.dropdown_link +
                        "\" href={item.url} role=\"button\" data-bs-toggle=\"dropdown\" "
                        "aria-expanded=\"false\">{item.title}</a>"),
        indented(6, "<ul class=\"" + c.dropdown_menu + "\">"),
        indented(8, "{item.children.map((child) => ("),
        indented(10, child_li),
        indented(12, "<a class=\"" + c.child_link + "\" href={child.url}>{child.title}</a>"),
        indented(10, "</li>"),
        indented(8, "))}"),
        indented(6, "</ul>"),
        indented(4, "</li>"),
        indented(2, ") : ("),
        indented(4, "<li class=\"" + c.li + "\" hidden={item.hidden}>"),
        indented(6, "<a class=\"" + c.link + "\" href={item.url}>{item.title}</a>"),
        indented(4, "</li>"),
        indented(2, ")"),
        indented(0, "))}"),
    };
    // `navigationActions` is imported under the same flag in `wire_navigation_component`; using it
    // without the import would stop the page from rendering.
    if (has_actions) {
        lines.push_back(indented(0, "{navigationActions.map((item) => ("));
        lines.push_back(indented(2, "<li class=\"" + c.action_li + "\" hidden={item.hidden}>"));
        lines.push_back(
            indented(4, "<a class=\"" + c.action_link + "\" href={item.url}>{item.title}</a>"));
        lines.push_back(indented(2, "</li>"));
        lines.push_back(indented(0, "))}"));
    }
    return text::join(lines, "\n");
}

}  // namespace

std::optional<std::string> wire_navigation_component(const std::string& component_text,
                                                     bool has_actions,
                                                     const std::string& import_path) {
    // Both marks must be present to count as wired: the import path and the loop. This keeps a
    // second run from replacing the generated list with itself.
    if (text::contains(component_text, "config/navigation") &&
        text::contains(component_text, "navigation.map")) {
        return std::nullopt;
    }
    Frontmatter fm = split_frontmatter(component_text);
    auto doc = html::Document::parse(text::trim(fm.body));
    Node* menu = find_menu_list(*doc->root());
    if (menu == nullptr) {
        return std::nullopt;
    }
    // The classes must be read before the list is emptied, since its old entries are the samples.
    MenuClasses classes = read_menu_classes(*menu);
    menu->clear_children();
    menu->append_text("\n" + std::string(kItemsToken) + "\n");
    std::string body =
        text::replace_all(doc->html(), kItemsToken, menu_markup(classes, has_actions));

    std::string import_line = std::string("import { navigation") +
                              (has_actions ? ", navigationActions" : "") + " } from \"" +
                              import_path + "\";";
    // The import goes in front of the component's own frontmatter lines, unless the very same line
    // is there already. With actions the line reads `import { navigation, navigationActions } from
    // "…";`, so a change of `has_actions` makes a different line.
    std::vector<std::string> lines = nonblank_lines(text::trim(fm.content));
    if (std::find(lines.begin(), lines.end(), import_line) == lines.end()) {
        lines.insert(lines.begin(), import_line);
    }
    return "---\n" + text::join(lines, "\n") + "\n---\n" + body;
}

}  // namespace moxal::astro
