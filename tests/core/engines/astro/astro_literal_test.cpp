// Template text escaped for Astro: braces in text as string expressions, and
// every piece that the component preparation would decode or unquote kept
// as written.
#include <gtest/gtest.h>

#include "core/engines/astro/astro_adapter.h"
#include "core/engines/astro/astro_component_text.h"
#include "core/engines/astro/astro_literal.h"

namespace moxal {
namespace {

using astro::kLiteralClose;
using astro::kLiteralOpen;

std::string marked(const std::string& text) {
    return std::string(kLiteralOpen) + text + std::string(kLiteralClose);
}

TEST(AstroLiteral, BracesAndReferencesStayWhatTheTemplateShows) {
    using P = LiteralPlace;
    struct Case {
        const char* html;
        P place;
        const char* expected;  // nullptr: the piece kept, between marks
    };
    const Case cases[] = {
        {"{x} ${x}", P::Text, R"({"\u007Bx\u007D $\u007Bx\u007D"})"},
        {"&lt;div class=\"a\"&gt; &amp;lt;", P::Text,
         R"({"\u003Cdiv class=\"a\"\u003E \u0026lt;"})"},
        {"100%7B\n\\n", P::Text, R"({"100\u00257B\n\\n"})"},
        {"\xEE\x80\x80", P::Text, R"({"\uE000"})"},
        {"{x} &quot;q&quot;", P::Attribute, nullptr},
        {"{&quot;a&quot;:1}", P::Attribute, nullptr},
        {"if (a) { b(\"&lt;\"); }", P::RawText, nullptr},
        {" {x} ", P::Comment, nullptr},
    };
    AstroAdapter adapter;
    for (const char* plain : {"Terms &amp; Conditions", "a &amp; b", "x"}) {
        EXPECT_FALSE(adapter.escape_literal(LiteralPiece{plain, P::Text, "p", ""}));
        EXPECT_FALSE(adapter.escape_literal(LiteralPiece{plain, P::Attribute, "p", "title"}));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        std::optional<std::string> escaped =
            adapter.escape_literal(LiteralPiece{c.html, c.place, "p", "title"});
        ASSERT_TRUE(escaped.has_value());
        EXPECT_EQ(*escaped, c.expected ? std::string(c.expected) : marked(c.html));
    }
}

TEST(AstroLiteral, ComponentPreparationLeavesMarkedTextAlone) {
    // Inserted code (escaped by the tree) is decoded and unquoted; the
    // template's marked text is not, and the marks are gone.
    std::string text = "<p title=\"" + marked("{x} &quot;q&quot;") + "\" src=\"{item.src}\">" +
                       "<script>" + marked("a(\"&lt;\")") + "</script>&lt;Nav /&gt; %7Bitem%7D</p>";
    EXPECT_EQ(astro::prepare_component(text, {}),
              "<p title=\"{x} &quot;q&quot;\" src={item.src}><script>a(\"&lt;\")</script>"
              "<Nav /> {item}</p>");
}

}  // namespace
}  // namespace moxal
