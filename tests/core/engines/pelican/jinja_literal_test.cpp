// Template text escaped for Jinja: each delimiter printed as a string.
#include <gtest/gtest.h>

#include "core/engines/pelican/pelican_adapter.h"

namespace moxal {
namespace {

TEST(JinjaLiteral, EveryDelimiterIsPrintedAsAString) {
    struct Case {
        const char* html;
        const char* expected;  // nullptr: nothing to escape
    };
    // Openers are taken from left to right without overlap. In "{{{x}}}" the first two braces
    // become the printed string and the third stays plain; in "{{%" the "{{" is used up, so the
    // "%" left over opens nothing. Closers and a lone brace need no escape.
    const Case cases[] = {
        {"plain { x } %} #} }}", nullptr},
        {"{{ x }}", R"({{ "{{" }} x }})"},
        {"{% raw %}{# c #}", R"({{ "{%" }} raw %}{{ "{#" }} c #})"},
        {"{{{x}}}", R"({{ "{{" }}{x}}})"},
        {"{{%", R"({{ "{{" }}%)"},
        {"{#{", R"({{ "{#" }}{)"},
        {"end {", nullptr},
    };
    PelicanAdapter adapter("assets", std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        std::optional<std::string> escaped =
            adapter.escape_literal(LiteralPiece{c.html, LiteralPlace::Text, "p", ""});
        if (c.expected == nullptr) {
            EXPECT_FALSE(escaped.has_value());
        } else {
            // Stops the test here, as reading an empty optional below would be undefined.
            ASSERT_TRUE(escaped.has_value());
            EXPECT_EQ(*escaped, c.expected);
        }
    }
}

}  // namespace
}  // namespace moxal
