/*
 * Checks the Regex wrapper through searches, replacements and anchored matches. Constructing a
 * Regex is the step that throws on a bad pattern; a search without a hit returns false. A
 * successful search fills the caller's RegexMatch, from which groups are then read by number.
 */
#include "core/util/regex.h"

#include <gtest/gtest.h>

#include "core/util/error.h"

namespace moxal {
namespace {

TEST(Regex, SupportsTheFeaturesTheConversionPatternsUse) {
    // Back-reference to the opening quote, as in the stylesheet URL pattern.
    Regex css_url(R"(url\(\s*(['"]?)([^'"\)]+)\1\s*\))", Regex::IgnoreCase);
    RegexMatch m;
    ASSERT_TRUE(css_url.search("a { background: URL( 'img/x.png' ) }", &m));
    EXPECT_EQ(m.group(1), "'");
    EXPECT_EQ(m.group(2), "img/x.png");

    // Look-ahead and look-behind, non-greedy, dot-all.
    EXPECT_TRUE(Regex("(?<=a)b(?=c)").search("abc"));
    EXPECT_FALSE(Regex("(?<!a)b").search("ab"));
    Regex lazy("<p>(.*?)</p>", Regex::DotAll);
    ASSERT_TRUE(lazy.search("<p>one\ntwo</p><p>three</p>", &m));
    EXPECT_EQ(m.group(1), "one\ntwo");
    EXPECT_FALSE(Regex("<p>(.*?)</p>").search("<p>one\ntwo</p>"));
}

TEST(Regex, ReplacesWithTemplatesAndCallbacks) {
    Regex re(R"((\w+)@(?<host>\w+))");
    EXPECT_EQ(re.replace("a@b c@d", "$2:${1}"), "b:a d:c");
    // The third argument caps the number of replacements, so c@d stays.
    EXPECT_EQ(re.replace("a@b c@d", "${host}", 1), "b c@d");
    EXPECT_EQ(re.replace("x@y", "$$"), "$");
    EXPECT_EQ(
        Regex("\\d+").replace("a1b22", [](const RegexMatch& m) { return "<" + m.str() + ">"; }),
        "a<1>b<22>");
}

TEST(Regex, HandlesUnicodeEmptyMatchesAndUnmatchedGroups) {
    EXPECT_EQ(Regex("\\w+").find_all("café über").size(), 2u);
    // The pattern matches the empty string before a, before é and at the end, but not between the
    // two bytes of é.
    EXPECT_EQ(Regex("x*").replace("aé", "-"), "-a-é-");
    RegexMatch m;
    ASSERT_TRUE(Regex("(a)|(b)").search("b", &m));
    // A group that took no part reads as empty text; matched() and start() tell it from a group
    // that matched nothing.
    EXPECT_FALSE(m.matched(1));
    EXPECT_EQ(m.group(1), "");
    EXPECT_EQ(m.start(1), RegexMatch::npos);
    EXPECT_TRUE(Regex("ab").full_match("ab"));
    EXPECT_FALSE(Regex("ab").full_match("abc"));
    EXPECT_TRUE(Regex("ab").match_prefix("abc"));
    EXPECT_FALSE(Regex("b").match_prefix("abc"));
}

TEST(Regex, InvalidUtf8SubjectDoesNotThrowAndBadPatternDoes) {
    EXPECT_FALSE(Regex("zz").search("ok\xFF"));
    EXPECT_THROW(Regex("(unclosed"), Error);
    // Unescaped, the pattern would want c right after the b and would not match this text.
    EXPECT_EQ(Regex(Regex::escape("a.b*(c)")).replace("xa.b*(c)y", "-"), "x-y");
}

}  // namespace
}  // namespace moxal
