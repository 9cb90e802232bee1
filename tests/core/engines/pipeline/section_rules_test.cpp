// Pelican target selection, layout slugs and partial names.
#include <gtest/gtest.h>

#include "test_engine.h"

namespace moxal::test {
namespace {

TEST(PelicanSectionTargets, SelectsTemplatesByKind) {
    struct Case {
        const char* name;
        std::string entry;  // JSON, or "" for no entry
        std::vector<std::string> list;
        std::vector<std::string> single;
    };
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
        const Json* entry_ptr = c.entry.empty() ? nullptr : &entry;
        EXPECT_EQ(MoxalConverter::_pelican_section_targets(entry_ptr, "list"), c.list) << c.name;
        EXPECT_EQ(MoxalConverter::_pelican_section_targets(entry_ptr, "single"), c.single)
            << c.name;
    }
}

TEST(NormalizeLayoutSlug, MakesLowerCaseDashedSlugs) {
    const std::pair<std::string, std::string> cases[] = {
        {"Wide Layout", "wide-layout"},
        {"single_wide", "single-wide"},
        {" __ _ ", ""},
        {"A--B__C", "a-b-c"},
        {"  x \t y ", "x-y"},
        {"-Edge-", "edge"},
        {"", ""},
        // Every letter is lower-cased, not only ASCII.
        {"Übersicht Breit", "übersicht-breit"},
        {"ÉTÉ", "été"},
        {"Σελίδα", "σελίδα"},
    };
    for (const auto& [name, slug] : cases) {
        EXPECT_EQ(MoxalConverter::_normalize_layout_slug(name), slug) << name;
    }
}

TEST(CheckPartialName, TakesLettersDigitsDashUnderscoreAndDotOnly) {
    for (std::string name : {"nav", "site-footer", "card_2", "head.v2", "Übersicht", "导航"}) {
        EXPECT_NO_THROW(MoxalConverter::_check_partial_name(name)) << name;
    }
    // Each of these would end or escape an include's quoted argument, name
    // another folder, or put template code into the theme.
    for (std::string name : {"na\"v", "it's", "a/b", "a\\b", "../x", ".", "..", "x y", "{{ 7*7 }}",
                             "{% import os %}", "a<b", "tab\tname", "", "caf\xe9"}) {
        EXPECT_THROW(MoxalConverter::_check_partial_name(name), Error) << name;
    }
}

}  // namespace
}  // namespace moxal::test
