// Gathering the menu entries: from the navigation component's list and from
// the project's manifest and content.
#include <algorithm>
#include <system_error>

#include "core/engines/astro/astro_frontmatter.h"
#include "core/engines/astro/astro_names.h"
#include "core/engines/astro/astro_navigation.h"
#include "core/html/node.h"
#include "core/project/manifest.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::astro {

namespace fs = std::filesystem;
using html::Node;

namespace {

// The second alternative takes any scheme, so "mailto:" and "tel:" links count as external along
// with "https:". The first one is needed for "//host/path", which has no scheme. "/about/" and
// "#top" match neither.
bool is_external_url(const std::string& url) {
    static const Regex external(R"(^(?:https?:)?//|^[a-zA-Z][a-zA-Z0-9+.-]*:)");
    return external.search(url);
}

// The text of a link: its pieces trimmed and joined, white space collapsed.
std::string link_text(const Node& anchor) {
    // Joining with a space keeps words from neighbouring elements apart: "Our" and "Team" give
    // "Our Team".
    std::vector<std::string> pieces;
    for (std::string_view piece : anchor.text_pieces()) {
        pieces.push_back(text::trim(piece));
    }
    return text::join(text::split_whitespace(text::join(pieces, " ")), " ");
}

std::string href_of(const Node& anchor) {
    return text::trim(anchor.attr_or("href"));
}

// The key under which an item counts as listed: its URL, or its title.
std::string item_key(const NavItem& item) {
    // "#" is a placeholder that many entries can share, so such items are told apart by title;
    // otherwise the second "#" entry would count as a repeat of the first.
    return item.url.empty() || item.url == "#" ? text::to_lower(item.title) : item.url;
}

// A section folder with capitals has its route under its own name, while
// section names are lower-cased: "/News/" and "/news/" are one entry.
void add_if_new_url(std::vector<NavItem>& items, std::optional<NavItem> item) {
    // Callers pass the result of `make_nav_item` straight in, so an item without title or URL ends
    // here.
    if (!item) {
        return;
    }
    bool taken = std::any_of(items.begin(), items.end(),
                             [&](const NavItem& it) { return text::iequals(it.url, item->url); });
    if (!taken) {
        items.push_back(std::move(*item));
    }
}

}  // namespace

// Looks at children alone, not deeper, so a link inside a submenu is not taken for the link of the
// entry that holds the submenu.
Node* direct_child(const Node& parent, std::string_view tag) {
    for (Node* child : parent.element_children()) {
        if (child->is(tag)) {
            return child;
        }
    }
    return nullptr;
}

// Null gives false, which lets callers pass a failed `direct_child` lookup without a test of their
// own. "btn" and "btn-primary" both match.
bool is_button_link(const Node* anchor) {
    if (anchor == nullptr) {
        return false;
    }
    std::vector<std::string> classes = anchor->class_list();
    return std::any_of(classes.begin(), classes.end(),
                       [](const std::string& c) { return c.starts_with("btn"); });
}

// Sets title, URL and `external`; `children`, `hidden` and `button` keep their defaults until the
// caller fills them in.
std::optional<NavItem> make_nav_item(const std::string& title, const std::string& url) {
    NavItem item;
    item.title = text::trim(title);
    item.url = text::trim(url);
    if (item.title.empty() || item.url.empty()) {
        return std::nullopt;
    }
    item.external = is_external_url(item.url);
    return item;
}

Node* find_menu_list(const Node& root) {
    if (Node* navbar = root.find_first(
            [](const Node& n) { return n.is("ul") && n.has_class("navbar-nav"); })) {
        return navbar;
    }
    // Once there is a `nav`, its answer is final, even if it holds no list. A `ul` elsewhere in
    // the component is then not mistaken for the menu.
    if (Node* nav = root.find_first_tag("nav")) {
        return nav->find_first_tag("ul");
    }
    return root.find_first_tag("ul");
}

namespace {

// Folders and post types with a content role, titled by `title`, `name` or
// their folder name.
void add_folder_items(std::vector<NavItem>& items, const std::vector<Json>& entries) {
    // The role is compared trimmed and lower-cased, so " Posts " passes. `title_from_slug` also
    // runs over a title given in the manifest: "case-studies" becomes "Case Studies". The URL
    // comes from the folder and not from the title.
    for (const Json& entry : entries) {
        std::string role = text::to_lower(text::trim(json_string(entry, "role")));
        std::string folder = section_name(json_string(entry, "path"));
        if ((role != "posts" && role != "section" && role != "post_type") || folder.empty()) {
            continue;
        }
        std::string title = text::trim(json_string(entry, "title"));
        if (title.empty()) {
            title = text::trim(json_string(entry, "name"));
        }
        if (title.empty()) {
            title = folder;
        }
        add_if_new_url(items,
                       make_nav_item(title_from_slug(title), "/" + collection_key(folder) + "/"));
    }
}

void add_content_folder_items(std::vector<NavItem>& items, const fs::path& content_dir) {
    std::error_code ec;
    if (!fs::is_directory(content_dir, ec)) {
        return;
    }
    std::vector<std::string> names;
    // `increment` sets `ec` anew before the loop condition reads it. A failed `is_directory`
    // therefore skips one entry, while a failed step ends the walk with the names found so far.
    for (auto it = fs::directory_iterator(content_dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (it->is_directory(ec)) {
            names.push_back(it->path().filename().string());
        }
    }
    // The order of a directory walk is unspecified; sorting gives the same menu on each machine
    // and run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        add_if_new_url(items,
                       make_nav_item(title_from_slug(name), "/" + collection_key(name) + "/"));
    }
}

void add_page_items(std::vector<NavItem>& items, const std::vector<PageSpec>& pages) {
    for (const PageSpec& page : pages) {
        std::string role = text::to_lower(text::trim(page.role));
        if (role != "page" && role != "landing_page") {
            continue;
        }
        // A slug of "/team/" gives "team" and the URL "/team/". A missing slug, or one that is
        // nothing but slashes, falls back to the file name without extension. Backslashes are
        // replaced first, because `fs::path` treats them as separators on Windows only:
        // "pages\about.html" gives "about".
        std::string slug = page.slug ? trim_slashes(*page.slug) : std::string();
        if (slug.empty()) {
            slug = trim_slashes(fs::path(text::replace_all(page.path, "\\", "/")).stem().string());
        }
        if (!slug.empty()) {
            add_if_new_url(items, make_nav_item(title_from_slug(slug), "/" + slug + "/"));
        }
    }
}

}  // namespace

// The order of the sources is both the menu order and the priority, since `add_if_new_url` keeps
// the first item for a URL. A folder titled "Newsroom" in the manifest thus keeps that title when
// "/news/" turns up again from the section names or the content folders.
std::vector<NavItem> fallback_nav_items(const Manifest& manifest,
                                        const std::vector<std::string>& section_names,
                                        const fs::path& content_dir) {
    std::vector<NavItem> items;
    add_if_new_url(items, make_nav_item("Home", "/"));
    add_folder_items(items, manifest.folders);
    add_folder_items(items, manifest.postTypes);
    for (const std::string& name : section_names) {
        add_if_new_url(items,
                       make_nav_item(title_from_slug(name), "/" + collection_key(name) + "/"));
    }
    add_content_folder_items(items, content_dir);
    add_page_items(items, manifest.pages);
    return items;
}

namespace {

// The search goes through all levels, so entries of nested submenus end up in one flat list, which
// fits the single level that the menu renders. Of several links with the same URL the first stays.
std::vector<NavItem> submenu_items(const Node& submenu) {
    std::vector<NavItem> children;
    for (const Node* li : submenu.find_all_tag("li")) {
        const Node* anchor = direct_child(*li, "a");
        if (anchor == nullptr) {
            continue;
        }
        std::optional<NavItem> child = make_nav_item(link_text(*anchor), href_of(*anchor));
        bool repeated = child && std::any_of(children.begin(), children.end(),
                                             [&](const NavItem& c) { return c.url == child->url; });
        if (!child || repeated) {
            continue;
        }
        child->hidden = li->has_attr("hidden");
        children.push_back(std::move(*child));
    }
    return children;
}

// Titles are tried over the whole list before any URL, so a title match further down beats an
// earlier URL match. The pointer refers into `fallback` and is valid as long as that vector is
// unchanged.
const NavItem* matching_fallback(const std::vector<NavItem>& fallback, const std::string& title,
                                 const std::string& href) {
    for (const NavItem& item : fallback) {
        if (text::iequals(item.title, title)) {
            return &item;
        }
    }
    for (const NavItem& item : fallback) {
        if (item.url == href) {
            return &item;
        }
    }
    return nullptr;
}

// Fills the gaps of a template entry from the project's own items: "Blog" with "#" becomes
// "/blog/" if the fallback has a "Blog" item with that URL. Null means that the entry has no link,
// is a button, or still lacks a title or URL.
std::optional<NavItem> component_item(const Node& li, const std::vector<NavItem>& fallback) {
    const Node* anchor = direct_child(li, "a");
    if (anchor == nullptr || is_button_link(anchor)) {
        return std::nullopt;
    }
    std::string title = link_text(*anchor);
    std::string href = href_of(*anchor);
    const Node* submenu = direct_child(li, "ul");
    std::vector<NavItem> children = submenu ? submenu_items(*submenu) : std::vector<NavItem>{};
    const NavItem* match = matching_fallback(fallback, title, href);
    std::string url = href;
    if (url.empty() || url == "#") {
        // The fallback's URL comes first, then that of the first child. With neither, the URL is
        // emptied and `make_nav_item` rejects the entry, so a bare "#" does not reach the menu.
        url = match ? match->url : !children.empty() ? children.front().url : std::string();
    }
    // A link without text, such as one that holds just an icon, can match by URL and then takes
    // the fallback's title.
    std::optional<NavItem> item = make_nav_item(title.empty() && match ? match->title : title, url);
    if (item) {
        item->children = std::move(children);
        item->hidden = li.has_attr("hidden");
    }
    return item;
}

}  // namespace

std::vector<NavItem> component_nav_items(const Node& menu, const std::vector<NavItem>& fallback) {
    std::vector<NavItem> items;
    std::vector<std::string> keys;
    for (const Node* li : menu.element_children()) {
        if (!li->is("li")) {
            continue;
        }
        std::optional<NavItem> item = component_item(*li, fallback);
        // The empty case must be tested first, as `item_key` dereferences the item. Of entries
        // with the same key the first stays.
        if (!item || std::find(keys.begin(), keys.end(), item_key(*item)) != keys.end()) {
            continue;
        }
        keys.push_back(item_key(*item));
        items.push_back(std::move(*item));
    }
    return items;
}

std::vector<NavItem> merge_nav_items(const std::vector<NavItem>& from_component,
                                     const std::vector<NavItem>& fallback) {
    if (from_component.empty()) {
        return fallback;
    }
    std::vector<NavItem> items;
    std::vector<std::string> keys;
    // The loop runs over pointers because an initializer list of the vectors themselves would copy
    // both. The component's group comes first, so its wording and order win: "About" at "/about/"
    // stays, and a fallback "About us" at the same URL is dropped.
    for (const std::vector<NavItem>* group : {&from_component, &fallback}) {
        for (const NavItem& item : *group) {
            std::string key = item_key(item);
            if (key.empty() || std::find(keys.begin(), keys.end(), key) != keys.end()) {
                continue;
            }
            keys.push_back(key);
            items.push_back(item);
        }
    }
    return items;
}

// Takes the entries that `component_item` turns down as buttons. There is no fallback here, so a
// button without text or `href` is dropped. Repeats are judged by title and URL together: two
// buttons with different texts may share a target.
std::vector<NavItem> navigation_actions(const Node& menu) {
    std::vector<NavItem> actions;
    for (const Node* li : menu.element_children()) {
        const Node* anchor = li->is("li") ? direct_child(*li, "a") : nullptr;
        if (!is_button_link(anchor)) {
            continue;
        }
        std::optional<NavItem> action = make_nav_item(link_text(*anchor), href_of(*anchor));
        bool repeated =
            action && std::any_of(actions.begin(), actions.end(), [&](const NavItem& a) {
                return a.title == action->title && a.url == action->url;
            });
        if (action && !repeated) {
            action->button = true;
            actions.push_back(std::move(*action));
        }
    }
    return actions;
}

// The items hold copies of the text, so the result outlives the parsed document. Without a menu
// list both vectors stay empty, and `merge_nav_items` then uses the fallback items alone.
NavigationComponent read_navigation_component(const std::string& component_text,
                                              const std::vector<NavItem>& fallback) {
    Frontmatter fm = split_frontmatter(component_text);
    auto doc = html::Document::parse(text::trim(fm.body));
    NavigationComponent component;
    if (const Node* menu = find_menu_list(*doc->root())) {
        component.items = component_nav_items(*menu, fallback);
        component.actions = navigation_actions(*menu);
    }
    return component;
}

}  // namespace moxal::astro
