/*
 * Checks what is read from a parsed manifest for Pelican: the slugs of its landing pages and the
 * roots of its static files. Each case goes from JSON text through Manifest::from_json, so
 * defaults and nulls are tested as they come out of real parsing.
 */
#include "core/engines/pelican/pelican_settings.h"

#include <gtest/gtest.h>

namespace moxal {
namespace {

Manifest manifest_from(const char* json) {
    return Manifest::from_json(parse_json(json));
}

// A missing, null or empty slug falls back to the file stem, but a slug of spaces drops the page,
// as does a path without a file name. The role must match in case, so "Landing_Page" is passed
// over. Manifest order and repeats are kept.
TEST(PelicanSettings, LandingSlugsComeFromSlugOrFileStem) {
    Manifest m = manifest_from(R"({"engine": "pelican", "pages": [
        {"path": "index.html", "role": "home"},
        {"path": "promo.html", "role": "landing_page", "slug": "promo"},
        {"path": "pages/about.page.html", "role": "landing_page"},
        {"path": "x.html", "role": "landing_page", "slug": ""},
        {"path": "y.html", "role": "landing_page", "slug": null},
        {"path": "z.html", "role": "Landing_Page"},
        {"path": "spaced.html", "role": "landing_page", "slug": "  spaced  "},
        {"path": "blank.html", "role": "landing_page", "slug": "   "},
        {"path": ".html", "role": "landing_page"},
        {"path": "pages/", "role": "landing_page"},
        {"path": "promo.html", "role": "landing_page"}
    ]})");
    EXPECT_EQ(pelican_landing_slugs(m), (std::vector<std::string>{"promo", "about.page", "x", "y",
                                                                  "spaced", ".html", "promo"}));
}

// Only the first folder counts, and its path is returned uncleaned: "assets/" keeps its slash. A
// null pelicanStaticDir is the same as none, while an empty text is kept as a root.
TEST(PelicanSettings, RootsComeFromTheFirstStaticFolder) {
    struct Case {
        const char* json;
        const char* static_root;
        std::optional<std::string> public_root;
    } cases[] = {
        {R"({"engine": "pelican"})", "assets", std::nullopt},
        {R"({"engine": "pelican", "staticFolders": [{"path": "assets/"}]})", "assets/",
         std::nullopt},
        {R"({"engine": "pelican", "staticFolders": [{"path": ""}]})", "assets", std::nullopt},
        {R"({"engine": "pelican", "staticFolders": [{"path": "static", "pelicanStaticDir":
            "theme"}, {"path": "fonts", "pelicanStaticDir": "x"}]})",
         "static", std::string("theme")},
        {R"({"engine": "pelican", "staticFolders": [{"path": "assets", "pelicanStaticDir":
            ""}]})",
         "assets", std::string("")},
        {R"({"engine": "pelican", "staticFolders": [{"path": "assets", "pelicanStaticDir":
            null}]})",
         "assets", std::nullopt},
    };
    for (const auto& c : cases) {
        PelicanStaticRoots roots = pelican_static_roots(manifest_from(c.json));
        EXPECT_EQ(roots.static_root, c.static_root) << c.json;
        EXPECT_EQ(roots.public_root, c.public_root) << c.json;
    }
}

}  // namespace
}  // namespace moxal
