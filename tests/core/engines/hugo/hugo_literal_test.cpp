// Template text escaped for Go templates: what Hugo would read as an action
// is printed by an action instead.
#include <gtest/gtest.h>

#include "core/engines/hugo/hugo_adapter.h"

namespace moxal {
namespace {

TEST(HugoLiteral, ActionOpeningsArePrintedAsWritten) {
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
        {"price {", P::Text, "p", "price { {{- /**/}}"},
        {"{{{", P::Text, "p", R"({{ "{{" }}{ {{- /**/}})"},
        {"a {", P::Comment, "div", nullptr},
        {"{ alone", P::Text, "p", nullptr},
        // Inside scripts, styles and values an action's output is escaped for
        // the context ("\u007b" in a template literal, "\7b " in a CSS
        // string): the braces are kept apart by a comment that prints nothing.
        {"var t = \"{{x}}\";", P::RawText, "script", R"(var t = "{ {{- /**/}}{x}}";)"},
        {"`{{{ y }}` + '{'", P::RawText, "script", R"(`{ {{- /**/}}{ {{- /**/}}{ y }}` + '{')"},
        {"a::before { content: \"{{\" }", P::RawText, "style",
         R"(a::before { content: "{ {{- /**/}}{" })"},
        {"{{ .Site }}/x?a={b}", P::Attribute, "a", "{ {{- /**/}}{ .Site }}/x?a={b}"},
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
