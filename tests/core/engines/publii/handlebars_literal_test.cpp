// Template text escaped for Handlebars: `\{{`, and a backslash of the text
// before a mustache kept a printed backslash.
#include <gtest/gtest.h>

#include "core/engines/publii/publii_adapter.h"

namespace moxal {
namespace {

TEST(HandlebarsLiteral, EveryMustacheIsEscaped) {
    struct Case {
        const char* html;
        const char* expected;  // nullptr: nothing to escape
    };
    const Case cases[] = {
        {"plain { x } }}", nullptr},
        {"{{x}}", R"(\{{x}})"},
        {"{{{x}}}", R"(\{{{x}}})"},
        {"{{> p}} {{!-- c --}}", R"(\{{> p}} \{{!-- c --}})"},
        {"{{#each a}}{{/each}}", R"(\{{#each a}}\{{/each}})"},
        // The text's own backslash: "\\" before the comment prints one "\".
        {R"(\{{x}})", R"(\\{{!}}\{{x}})"},
        {R"(a\\{{x}})", R"(a\\\{{!}}\{{x}})"},
        // A backslash at the end, before a mustache of the theme.
        {R"(C:\)", R"(C:\\{{!}})"},
        {R"(a\b)", nullptr},
    };
    PubliiAdapter adapter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        std::optional<std::string> escaped =
            adapter.escape_literal(LiteralPiece{c.html, LiteralPlace::Text, "p", ""});
        if (c.expected == nullptr) {
            EXPECT_FALSE(escaped.has_value());
        } else {
            ASSERT_TRUE(escaped.has_value());
            EXPECT_EQ(*escaped, c.expected);
        }
    }
}

}  // namespace
}  // namespace moxal
