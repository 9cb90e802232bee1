// Slugs of extra single layouts.
#include <gtest/gtest.h>

#include "test_engine.h"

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
    };
    for (const auto& [name, slug] : cases) {
        EXPECT_EQ(MoxalConverter::_normalize_layout_slug(name), slug) << name;
    }
}

}  // namespace
}  // namespace moxal::test
