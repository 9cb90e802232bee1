// Which Pelican templates a folder entry asks for.
#include <gtest/gtest.h>

#include "core/engines/pelican/pelican_section_targets.h"

namespace moxal {
namespace {

// The result joins what useForAllSections, pelicanTarget and include ask for, takes away what
// exclude names, and is split by kind into sorted names without repeats.
TEST(PelicanSectionTargets, SelectsTemplatesByKind) {
    struct Case {
        const char* name;
        std::string entry;  // JSON, or "" for no entry
        std::vector<std::string> list;
        std::vector<std::string> single;
    };
    // Exclusion wins over inclusion and names are trimmed and compared without case: including "
    // Index " and "tag" while excluding "INDEX" leaves only "tag.html". The article target serves
    // both kinds, with "articles.html" for lists and "article.html" for single pages. A number
    // such as 1 also switches useForAllSections on.
    const Case cases[] = {
        {"no entry", "", {}, {}},
        {"nothing asked for", R"({"path": "blog"})", {}, {}},
        {"all sections, tags excluded",
         R"({"useForAllSections": true, "exclude": "tags"})",
         {"archives.html", "articles.html", "author.html", "authors.html", "categories.html",
          "category.html", "index.html", "period_archives.html", "tag.html"},
         {"article.html", "page.html"}},
        {"article target, trimmed and in any case",
         R"({"pelicanTarget": " Article "})",
         {"articles.html"},
         {"article.html"}},
        {"includes and excludes as lists; unknown and empty names dropped",
         R"({"include": [" Index ", "", "tag", "feeds", 5], "exclude": ["INDEX", null]})",
         {"tag.html"},
         {}},
        {"one included text", R"({"include": "page"})", {}, {"page.html"}},
        {"a blank text and other types give nothing",
         R"({"include": "  ", "exclude": {"a": 1}, "useForAllSections": false})",
         {},
         {}},
        {"each name once",
         R"({"useForAllSections": 1, "pelicanTarget": "article", "include": ["page"]})",
         {"archives.html", "articles.html", "author.html", "authors.html", "categories.html",
          "category.html", "index.html", "period_archives.html", "tag.html", "tags.html"},
         {"article.html", "page.html"}},
    };
    for (const Case& c : cases) {
        Json entry = c.entry.empty() ? Json() : Json::parse(c.entry);
        // A null pointer means that the folder has no entry, which must give two empty lists just
        // like an entry that asks for nothing.
        const Json* entry_ptr = c.entry.empty() ? nullptr : &entry;
        EXPECT_EQ(pelican_section_targets(entry_ptr, "list"), c.list) << c.name;
        EXPECT_EQ(pelican_section_targets(entry_ptr, "single"), c.single) << c.name;
    }
}

}  // namespace
}  // namespace moxal
