/*
 * Two passes choose include names by the same tests: the sidebar needs both the manifest switch
 * and a registered partial, and nav or footer needs a menu marker plus at least one page that
 * exposes the navigation. The scaffold pass extends the standard list it is given. The late pass
 * starts from an empty list, so it can name parts that the first pass already returned.
 */
#include "core/engines/wordpress/wp_includes.h"

#include <algorithm>

#include "core/engines/converter/partial_register.h"
#include "core/project/manifest.h"
#include "core/util/text.h"

namespace moxal::wordpress {

namespace {

bool contains_menu_marker(const PartialRegister& partials, const std::string& name) {
    const std::string* content = partials.find(name);
    return content != nullptr && text::contains(*content, "data-moxal-menu");
}

bool any_page_exposes_navigation(const Manifest& manifest) {
    return std::any_of(manifest.pages.begin(), manifest.pages.end(),
                       [](const PageSpec& page) { return page.exposeNavigation; });
}

}  // namespace

std::vector<std::string> scaffold_includes(std::vector<std::string> standard,
                                           const Manifest& manifest,
                                           const PartialRegister& partials) {
    std::vector<std::string> names = std::move(standard);
    if (manifest.sidebar_enabled() && partials.contains("sidebar")) {
        names.push_back("sidebar");
    }
    if (any_page_exposes_navigation(manifest)) {
        for (const char* name : {"nav", "footer"}) {
            // With standard names "head" and "nav", a marked nav is not added a second time, while
            // a marked footer is.
            if (contains_menu_marker(partials, name) &&
                std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
    }
    return names;
}

std::vector<std::string> late_includes(const Manifest& manifest, const PartialRegister& partials) {
    std::vector<std::string> names;
    if (manifest.sidebar_enabled() && partials.contains("sidebar")) {
        names.push_back("sidebar");
    }
    if (any_page_exposes_navigation(manifest)) {
        for (const char* name : {"nav", "footer"}) {
            if (contains_menu_marker(partials, name)) {
                names.push_back(name);
            }
        }
    }
    return names;
}

}  // namespace moxal::wordpress
