// The data-driven main menu: items gathered from the navigation component
// (the template's nav partial) and from the project's sections and pages,
// written to `src/config/navigation.ts`; the component's menu list is then
// rendered from that file with the template's own classes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/json_io.h"

namespace moxal {
struct Manifest;
namespace html {
class Node;
}
}  // namespace moxal

namespace moxal::astro {

struct NavItem {
    std::string title;
    std::string url;
    bool external = false;
    std::vector<NavItem> children;
    bool hidden = false;
    bool button = false;  // an action (call-to-action link)
};

// An item from a title and a URL (both trimmed); none when either is empty.
std::optional<NavItem> make_nav_item(const std::string& title, const std::string& url);

// The first child element of `parent` with this tag.
html::Node* direct_child(const html::Node& parent, std::string_view tag);

// An anchor with a class that begins with "btn" (a call-to-action).
bool is_button_link(const html::Node* anchor);

// The menu list of a component body: the `ul.navbar-nav`, else the first `ul`
// of the first `nav`, else (without any `nav`) the first `ul`.
html::Node* find_menu_list(const html::Node& root);

// The items the project itself gives: Home, sections, content folders, pages.
std::vector<NavItem> fallback_nav_items(const Manifest& manifest,
                                        const std::vector<std::string>& section_names,
                                        const std::filesystem::path& content_dir);

// The menu entries of the list (button links left out), matched with the
// fallback items for missing URLs.
std::vector<NavItem> component_nav_items(const html::Node& menu,
                                         const std::vector<NavItem>& fallback);

// The component's items followed by the fallback items not yet listed, or
// the fallback items alone when the component gives none.
std::vector<NavItem> merge_nav_items(const std::vector<NavItem>& from_component,
                                     const std::vector<NavItem>& fallback);

// The button links of the menu list.
std::vector<NavItem> navigation_actions(const html::Node& menu);

// `src/config/navigation.ts`.
std::string navigation_ts(const std::vector<NavItem>& navigation,
                          const std::vector<NavItem>& actions);

// The component with its menu list rendered from the navigation data, or
// nothing when it has no menu list or is already wired. `import_path` is the
// module path of `navigation.ts` seen from the component.
std::optional<std::string> wire_navigation_component(const std::string& component_text,
                                                     bool has_actions,
                                                     const std::string& import_path);

// Reads the component (its body parsed) and its items; used by the writer.
struct NavigationComponent {
    std::vector<NavItem> items;
    std::vector<NavItem> actions;
};
NavigationComponent read_navigation_component(const std::string& component_text,
                                              const std::vector<NavItem>& fallback);

}  // namespace moxal::astro
