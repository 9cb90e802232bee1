/*
 * Rewrites navbar and footer partials so that hard-coded link lists draw Publii menus and archive
 * category lists become loops over the site's tags. Both wiring paths work alike: the text passes
 * a Handlebars guard and the HTML parser, the chosen list's content gives way to a placeholder,
 * and the include or loop replaces that placeholder once the tree is text again. The guard's
 * restore comes last, just before the write. Both paths add to the caller's list of locations,
 * which gets each location once.
 */
#include "core/engines/publii/publii_menus.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "core/engines/publii/publii_frame.h"
#include "core/engines/publii/publii_search.h"
#include "core/engines/publii/publii_text.h"
#include "core/html/node.h"
#include "core/util/text.h"

namespace moxal::publii {

namespace fs = std::filesystem;
using html::Node;

namespace {

// Where present, this attribute decides which list is the menu, ahead of the tag and class
// searches; it comes off a list once that list is wired.
constexpr std::string_view kMarker = "data-moxal-menu";

// A Publii menu item as a navigation item; `top` for the first level, which
// opens drop-downs, else a drop-down entry that may open further levels.
std::string menu_item_lines(bool top) {
    // Top items open through Bootstrap's data-bs-toggle. Deeper items do not carry it; they get
    // the dropend class on their list item and the aria hint.
    const std::string cls = top ? "nav-link" : "dropdown-item";
    const std::string toggle =
        top ? "{{#if items}} role=\"button\" data-bs-toggle=\"dropdown\" aria-expanded=\"false\" "
              "aria-haspopup=\"true\"{{/if}}"
            : "{{#if items}} aria-haspopup=\"true\"{{/if}}";
    const std::string item_class = "class=\"" + cls + "{{#if items}} dropdown-toggle{{/if}}\"";
    // The two variants differ in what they loop over. The top one receives a menu object and walks
    // its items; the other is entered through a "with items" block, so its context is already the
    // list and it walks "this". It includes itself for items that have items, so the depth is set
    // by the menu and needs no further files.
    const std::vector<std::string> lines = {
        top ? "{{#each items}}" : "{{#each this}}",
        top ? "  <li class=\"nav-item{{#if items}} dropdown{{/if}}\">"
            : "  <li{{#if items}} class=\"dropend\"{{/if}}>",
        "    {{#if link}}",
        "      <a " + item_class +
            " href=\"{{menuUrl}}\"{{#if title}} title=\"{{title}}\"{{/if}}{{#if target}} "
            "target=\"{{target}}\"{{/if}}{{#if rel}} rel=\"{{rel}}\"{{/if}}" +
            toggle + ">{{label}}</a>",
        "    {{else}}",
        "      <span " + item_class + "{{#if title}} title=\"{{title}}\"{{/if}}" + toggle +
            ">{{label}}</span>",
        "    {{/if}}",
        "    {{#if items}}",
        top ? "      <ul class=\"dropdown-menu dropdown-menu-end\">"
            : "      <ul class=\"dropdown-menu\">",
        "        {{#with items}}{{> menu-children}}{{/with}}",
        "      </ul>",
        "    {{/if}}",
        "  </li>",
        "{{/each}}",
    };
    return text::join(lines, "\n") + "\n";
}

// The location's menu is passed as the partial's context, which is why the partials can say
// "items" without naming a location. The surrounding condition leaves out the include for a
// location that has no menu.
std::string menu_include(const std::string& partial, const std::string& location) {
    return "\n{{#if menus." + location + "}}\n{{> " + partial + " menus." + location +
           "}}\n{{/if}}\n";
}

// Escapes "&", "<", ">", '"' and "'" for a class value.
std::string escape_class(std::string_view value) {
    // Works through the input one character at a time, so the ampersands it writes are not escaped
    // again, as they could be with successive replacements.
    std::string out;
    for (char c : value) {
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
                out += "&quot;";
                break;
            case '\'':
                out += "&#x27;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The leading space belongs to the result, so it can follow a tag name directly. Without classes
// there is no attribute at all, rather than an empty one.
std::string class_attribute(const std::string& classes) {
    return classes.empty() ? "" : " class=\"" + escape_class(classes) + "\"";
}

// One template line stands for all items, so the classes passed in go on every item. The loop is
// flat: an item's own sub-items are not drawn. An item without a link becomes a span with the
// link's classes.
std::string footer_menu_text(const std::string& item_class, const std::string& link_class) {
    const std::string c = class_attribute(item_class);
    const std::string d = class_attribute(link_class);
    const std::vector<std::string> lines = {
        "{{#each items}}",
        "  <li" + c + ">",
        "    {{#if link}}",
        "      <a" + d +
            " href=\"{{menuUrl}}\"{{#if title}} title=\"{{title}}\"{{/if}}{{#if target}} "
            "target=\"{{target}}\"{{/if}}{{#if rel}} rel=\"{{rel}}\"{{/if}}>{{label}}</a>",
        "    {{else}}",
        "      <span" + d + "{{#if title}} title=\"{{title}}\"{{/if}}>{{label}}</span>",
        "    {{/if}}",
        "  </li>",
        "{{/each}}",
    };
    return text::join(lines, "\n") + "\n";
}

// Null stands for an element the list does not have; it ends as an empty string and so as no class
// attribute.
std::string joined_classes(const Node* node) {
    return node == nullptr ? "" : text::join(node->class_list(), " ");
}

}  // namespace

// A marker without a value counts as the main menu. Names are compared with case: "primary" gives
// mainMenu, while "Primary" or "sidebarLinks" passes through as a location of its own.
std::string menu_location(std::string_view marker) {
    std::string value = text::trim(marker);
    if (value.empty() || value == "primary" || value == "main" || value == "main-menu") {
        return "mainMenu";
    }
    if (value == "footer" || value == "footer-menu") {
        return "footerMenu";
    }
    return value;
}

// Every capital after the first character starts a word, as do hyphens and underscores:
// "footer_links" gives "Footer Links Menu", but "FAQ" gives "F A Q Menu". The suffix is left out
// when the label already ends in it, so "mainMenu" gives "Main Menu" and an empty location gives
// "Menu".
std::string menu_label(std::string_view location) {
    std::string spaced;
    for (size_t i = 0; i < location.size(); ++i) {
        char c = location[i];
        // The cast matters for bytes above 127: a negative char passed to isupper is undefined
        // behaviour.
        if (i > 0 && std::isupper(static_cast<unsigned char>(c))) {
            spaced += ' ';
        }
        spaced += (c == '-' || c == '_') ? ' ' : c;
    }
    std::vector<std::string> words = text::split_whitespace(spaced.empty() ? "menu" : spaced);
    for (std::string& word : words) {
        word = text::to_lower(word);
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    }
    std::string label = text::join(words, " ");
    return text::iends_with(label, "menu") ? label : label + " Menu";
}

// The linear search keeps the locations in the order they were first met.
void add_menu_location(std::vector<std::string>& locations, const std::string& location) {
    if (std::find(locations.begin(), locations.end(), location) == locations.end()) {
        locations.push_back(location);
    }
}

// The files belong together: menu.hbs includes menu-children for its drop-downs and cannot draw
// them without it.
void write_menu_partials(const fs::path& partials_dir) {
    write_text(partials_dir / "menu.hbs", menu_item_lines(true));
    write_text(partials_dir / "menu-children.hbs", menu_item_lines(false));
}

namespace {

// The list that draws the main menu and its location; nullptr without one.
Node* navigation_target(Node& root, Node*& nav, std::string& location) {
    // The first nav stays the place to look for the brand when a marked list stands outside any
    // nav; otherwise the nav around the marked list takes over.
    nav = root.find_first_tag("nav");
    if (Node* marked = root.find_first_with_attr(kMarker)) {
        location = menu_location(marked->attr_or(kMarker));
        if (Node* ancestor = marked->ancestor("nav")) {
            nav = ancestor;
        }
        return marked;
    }
    location = "mainMenu";
    if (nav == nullptr) {
        return nullptr;
    }
    // A navbar-nav list wins even when a plain ul comes before it in the nav. A nav with no ul at
    // all gives nullptr.
    Node* list =
        nav->find_first([](const Node& n) { return n.is("ul") && n.has_class("navbar-nav"); });
    return list != nullptr ? list : nav->find_first_tag("ul");
}

// The nav is null when a marked list stands in a file without one; the brand is then sought in the
// whole file.
void point_brand_at_the_site(Node& root, Node* nav) {
    Node& scope = nav != nullptr ? *nav : root;
    Node* brand =
        scope.find_first([](const Node& n) { return n.is("a") && n.has_class("navbar-brand"); });
    if (brand == nullptr) {
        return;
    }
    brand->set_attr("href", "{{@website.url}}");
    // A brand that does not show the site's name loses its whole content, a logo image included,
    // to that name. One that shows it keeps its markup and only gets the new address.
    if (!text::contains(brand->inner_html(), "{{@website.name}}")) {
        brand->clear_children();
        brand->append_text("{{@website.name}}");
    }
}

}  // namespace

void wire_navigation(const fs::path& partials_dir, std::vector<std::string>& locations) {
    fs::path navbar = partials_dir / "navbar.hbs";
    std::error_code ec;
    // With an error code the check does not throw, so a missing file and a failed lookup both end
    // here quietly.
    if (!fs::is_regular_file(navbar, ec)) {
        return;
    }
    const std::string text = read_text(navbar);
    TagHandlebarsGuard guard;
    auto doc = html::Document::parse(guard.protect(text));
    int forms = replace_search_forms(*doc->root());
    // Such a navbar already draws the menu, so its list and brand stay as they are. It is written
    // back only if a search form was replaced, which otherwise spares it a pass through the
    // parser's rendering.
    if (text::contains(text, "menus.mainMenu")) {
        if (forms > 0) {
            write_text(navbar, guard.restore(restore_partial_syntax(doc->html())));
        }
        write_menu_partials(partials_dir);
        return;
    }
    Node* nav = nullptr;
    std::string location;
    Node* target = navigation_target(*doc->root(), nav, location);
    if (target == nullptr) {
        return;  // the partials step replaces the search forms
    }
    add_menu_location(locations, location);
    // The include must reach the file exactly as written, so it is swapped in after the tree has
    // become text instead of being appended as a text node.
    const std::string placeholder = unique_placeholder(text, "MENU", 0);
    target->remove_attr(kMarker);
    target->clear_children();
    target->append_text(placeholder);
    point_brand_at_the_site(*doc->root(), nav);
    std::string out = text::replace_all(doc->html(), placeholder, menu_include("menu", location));
    write_text(navbar, guard.restore(restore_partial_syntax(out)));
    write_menu_partials(partials_dir);
}

namespace {

// The footer's menu list; `other_location` is set when a marker names a
// location other than the footer menu.
Node* footer_menu_list(Node& root, bool& other_location) {
    // A marker settles the choice alone: the class search below does not run when one exists, even
    // one for another location.
    other_location = false;
    if (Node* marked = root.find_first_with_attr(kMarker)) {
        other_location = menu_location(marked->attr_or(kMarker)) != "footerMenu";
        return marked;
    }
    return root.find_first([](const Node& n) {
        if (!n.is("ul") && !n.is("nav")) {
            return false;
        }
        // The words may come from different classes, since the joined list is searched:
        // "footer-col menu-list" matches just as "footer-menu" does.
        std::string classes = text::join(n.class_list(), " ");
        return text::contains(classes, "footer") && text::contains(classes, "menu");
    });
}

// Footer category lists linking to archives: replaced by placeholders that
// stand for loops over the site's tags, with the number of links shown.
std::vector<std::pair<std::string, int>> replace_tag_lists(Node& root, const std::string& text) {
    std::vector<std::pair<std::string, int>> loops;
    std::vector<Node*> candidates = root.find_all([](const Node& n) {
        for (const std::string& cls : n.class_list()) {
            if (text::contains(cls, "cs_category_list")) {
                return true;
            }
        }
        return false;
    });
    for (size_t i = 0; i < candidates.size(); ++i) {
        Node* list = candidates[i];
        std::vector<Node*> links = list->find_all_tag("a");
        bool archive = std::any_of(links.begin(), links.end(), [](const Node* a) {
            return text::contains(text::to_lower(a->attr_or("href")), "archive");
        });
        // All candidates were collected before the first change, so a list nested in one already
        // replaced is now detached and must be skipped. One archive link among several is enough
        // to qualify.
        if (!list->is_attached() ||
            text::contains(list->outer_html(), "@website.contentStructure.tags") || !archive) {
            continue;
        }
        // The candidate's index tells the placeholders of one file apart, so that each list gets
        // the loop with its own count.
        std::string placeholder = unique_placeholder(text, "TAGS", static_cast<int>(i));
        list->clear_children();
        list->append_text(placeholder);
        loops.emplace_back(placeholder, static_cast<int>(links.size()));
    }
    return loops;
}

// The index counts from 0, so a list that had 5 links lets indexes 0 to 4 through and shows at
// most five tags.
std::string tag_loop(int count) {
    return "\n{{#each @website.contentStructure.tags}}\n{{#checkIf @index 'lesser' " +
           std::to_string(count) +
           "}}\n<a href=\"{{url}}\"><span>{{name}}</span></a>\n{{/checkIf}}\n{{/each}}\n";
}

void wire_footer(const fs::path& file, std::vector<std::string>& locations) {
    const std::string text = read_text(file);
    if (text.empty()) {
        return;
    }
    TagHandlebarsGuard guard;
    auto doc = html::Document::parse(guard.protect(text));
    bool other_location = false;
    Node* list = footer_menu_list(*doc->root(), other_location);
    // This comes before the tag lists are looked at, so a file marked for another location stays
    // wholly as it was.
    if (other_location) {
        return;
    }
    std::string menu_placeholder;
    if (list != nullptr && !text::contains(text, "menus.footerMenu")) {
        add_menu_location(locations, "footerMenu");
        // The classes must be read before the list is cleared below, which takes these elements
        // out of it. A list without links lends the classes of its first span.
        Node* item = list->find_first_tag("li");
        Node* link = list->find_first_tag("a");
        write_text(file.parent_path() / "footer-menu.hbs",
                   footer_menu_text(
                       joined_classes(item),
                       joined_classes(link != nullptr ? link : list->find_first_tag("span"))));
        menu_placeholder = unique_placeholder(text, "FOOTERMENU", 0);
        list->remove_attr(kMarker);
        list->clear_children();
        list->append_text(menu_placeholder);
    }
    // Runs after the menu list was emptied, so a category list that stood inside it is no longer
    // found.
    std::vector<std::pair<std::string, int>> loops = replace_tag_lists(*doc->root(), text);
    // With nothing replaced, the file keeps its exact text rather than the parser's rendering of
    // it.
    if (menu_placeholder.empty() && loops.empty()) {
        return;
    }
    std::string out = doc->html();
    if (!menu_placeholder.empty()) {
        out = text::replace_all(out, menu_placeholder, menu_include("footer-menu", "footerMenu"));
    }
    for (const auto& [placeholder, count] : loops) {
        out = text::replace_all(out, placeholder, tag_loop(count));
    }
    write_text(file, guard.restore(restore_partial_syntax(out)));
}

}  // namespace

void wire_footer_menus(const fs::path& partials_dir, std::vector<std::string>& locations) {
    for (const fs::path& file : footer_partial_files(partials_dir)) {
        wire_footer(file, locations);
    }
}

}  // namespace moxal::publii
