// Template text escaped for Liquid (Jekyll and Eleventy): raw blocks, with an
// endraw tag of the text itself printed between two of them.
#include <gtest/gtest.h>

#include "core/engines/eleventy/eleventy_adapter.h"
#include "core/engines/jekyll/jekyll_adapter.h"

namespace moxal {
namespace {

// One opening brace pair or tag anywhere puts the whole text into a raw block; closing braces
// alone do not. The expected text is the same for both engines and for all four places.
TEST(LiquidLiteral, TagsAndOutputsStayTextInBothEngines) {
    struct Case {
        const char* html;
        const char* expected;  // nullptr: nothing to escape
    };
    // Raw ends at the first endraw, so that tag cannot stay inside. For "a {% endraw %} b" the
    // block closes after "a ", an output prints the two opening characters, and a new block holds
    // " endraw %} b". The match is on the start of the word, so endrawing is split as well.
    const Case cases[] = {
        {"plain { x } %} }}", nullptr},
        {"{{ x }}", "{% raw %}{{ x }}{% endraw %}"},
        {"{% if a %}", "{% raw %}{% if a %}{% endraw %}"},
        {"{% raw %} inside", "{% raw %}{% raw %} inside{% endraw %}"},
        {"a {% endraw %} b", "{% raw %}a {% endraw %}{{ '{%' }}{% raw %} endraw %} b{% endraw %}"},
        {"{%- endraw -%}{%endraw%}",
         "{% raw %}{% endraw %}{{ '{%' }}{% raw %}- endraw -%}"
         "{% endraw %}{{ '{%' }}{% raw %}endraw%}{% endraw %}"},
        {"{# x #} {{x", "{% raw %}{# x #} {{x{% endraw %}"},
        {"{% endrawing %}", "{% raw %}{% endraw %}{{ '{%' }}{% raw %} endrawing %}{% endraw %}"},
    };
    JekyllAdapter jekyll;
    EleventyAdapter eleventy;
    // The casts give both pointers one type, which the braced list needs for its element type to
    // be deduced.
    for (EngineAdapter* adapter :
         {static_cast<EngineAdapter*>(&jekyll), static_cast<EngineAdapter*>(&eleventy)}) {
        for (LiteralPlace place : {LiteralPlace::Text, LiteralPlace::Attribute,
                                   LiteralPlace::RawText, LiteralPlace::Comment}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(adapter->name() + ": " + c.html);
                std::optional<std::string> escaped =
                    adapter->escape_literal(LiteralPiece{c.html, place, "p", ""});
                if (c.expected == nullptr) {
                    EXPECT_FALSE(escaped.has_value());
                } else {
                    // Stops the test before the next line reads an optional that holds nothing.
                    ASSERT_TRUE(escaped.has_value());
                    EXPECT_EQ(*escaped, c.expected);
                }
            }
        }
    }
}

}  // namespace
}  // namespace moxal
