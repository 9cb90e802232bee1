// Slugs of extra single layouts and partial names.
#include <gtest/gtest.h>

#include "core/engines/converter/output_names.h"
#include "core/engines/converter/section_rules.h"
#include "core/util/error.h"

namespace moxal::test {
namespace {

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
        EXPECT_EQ(normalize_layout_slug(name), slug) << name;
    }
}

TEST(CheckPartialName, TakesLettersDigitsDashUnderscoreAndDotOnly) {
    for (std::string name : {"nav", "site-footer", "card_2", "head.v2", "Übersicht", "导航"}) {
        EXPECT_NO_THROW(check_partial_name(name)) << name;
    }
    // Each of these would end or escape an include's quoted argument, name
    // another folder, or put template code into the theme.
    for (std::string name : {"na\"v", "it's", "a/b", "a\\b", "../x", ".", "..", "x y", "{{ 7*7 }}",
                             "{% import os %}", "a<b", "tab\tname", "", "caf\xe9"}) {
        EXPECT_THROW(check_partial_name(name), Error) << name;
    }
}

}  // namespace
}  // namespace moxal::test
