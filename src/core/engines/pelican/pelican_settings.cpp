/*
 * Reads the Pelican settings out of the manifest without changing it. The two functions are
 * independent: one collects landing page slugs, the other derives the asset roots.
 */
#include "core/engines/pelican/pelican_settings.h"

#include <filesystem>

#include "core/util/text.h"

namespace moxal {

std::vector<std::string> pelican_landing_slugs(const Manifest& manifest) {
    std::vector<std::string> slugs;
    for (const PageSpec& page : manifest.pages) {
        if (!page.is_landing()) {
            continue;
        }
        // Without a slug, "pages/about.html" gives "about". A slug of spaces counts as given, so
        // the page is dropped below and not named after its file.
        std::string slug = page.slug && !page.slug->empty()
                               ? *page.slug
                               : std::filesystem::path(page.path).stem().string();
        slug = text::trim(slug);
        if (!slug.empty()) {
            slugs.push_back(std::move(slug));
        }
    }
    return slugs;
}

PelicanStaticRoots pelican_static_roots(const Manifest& manifest) {
    PelicanStaticRoots roots;
    if (manifest.staticFolders.empty()) {
        return roots;
    }
    const Json& first = manifest.staticFolders.front();
    roots.static_root = json_string(first, "path", "assets");
    // An empty path also means "assets", so static_root is never empty, unlike public_root.
    if (roots.static_root.empty()) {
        roots.static_root = "assets";
    }
    // A present text, even an empty one, is the public root; an empty one
    // publishes the assets at the site root.
    if (first.is_object()) {
        auto it = first.find("pelicanStaticDir");
        if (it != first.end() && it->is_string()) {
            roots.public_root = it->get<std::string>();
        }
    }
    return roots;
}

}  // namespace moxal
