// Template text escaped for Go templates: what Hugo would read as an action
// is printed by an action instead.
#include <gtest/gtest.h>

#include "core/engines/hugo/hugo_adapter.h"

namespace moxal {
namespace {

TEST(HugoLiteral, EveryActionOpeningIsPrintedByAnAction) {
    using P = LiteralPlace;
    struct Case {
        const char* html;
        P place;
        const char* element;
        const char* expected;  // nullptr: nothing to escape
    };
    const Case cases[] = {
        {"plain text { single } braces }}", P::Text, "p", nullptr},
        {"{{ .Title }}", P::Text, "p", R"({{ "{{" }} .Title }})"},
        {"{{x}} and {{- y -}} and {{/* c */}}", P::Text, "p",
         R"({{ "{{" }}x}} and {{ "{{" }}- y -}} and {{ "{{" }}/* c */}})"},
        {"{{{x}}}", P::Text, "code", R"({{ "{{" }}{x}}})"},
        {"{{{{", P::Text, "pre", R"({{ "{{" }}{{ "{{" }})"},
        {"{{ end }}", P::Text, "title", R"({{ "{{" }} end }})"},
        {" {{ if }} ", P::Comment, "div", R"( {{ "{{" }} if }} )"},
        {"var t = \"{{x}}\";", P::RawText, "script", R"(var t = "{{ "{{" | safeJS }}x}}";)"},
        {"a{{b}}", P::RawText, "style", R"(a{{ "{{" | safeCSS }}b}})"},
        // A value keeps its exact text: a reference the browser reads back.
        {"{{ .Site }}/x?a={b}", P::Attribute, "a", "&#123;&#123; .Site }}/x?a=&#123;b}"},
        {"{x}", P::Attribute, "a", nullptr},
    };
    HugoAdapter adapter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        LiteralPiece piece{c.html, c.place, c.element, c.place == P::Attribute ? "href" : ""};
        std::optional<std::string> escaped = adapter.escape_literal(piece);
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
