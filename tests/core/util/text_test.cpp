/*
 * Tests the helpers that work on text held as UTF-8 bytes. The first group validates byte
 * sequences, encodes code points and counts them; the second trims, compares, splits, joins and
 * replaces. The checks are independent of each other and share no state.
 */
#include "core/util/text.h"

#include <gtest/gtest.h>

namespace moxal::text {
namespace {

TEST(Utf8, ValidatesWellFormedAndRejectsMalformedSequences) {
    // Some literals are split after a hex escape, because a following hex digit such as a or 8
    // would be read as part of that escape.
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"plain ascii", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
        {"\xC3", false},              // truncated two-byte sequence
        {"\xC0\xAF", false},          // overlong "/"
        {"\xED\xA0\x80", false},      // surrogate U+D800
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\x80", false},              // lone continuation byte
        {"ok\xFF", false},
        // Runs of ASCII are skipped eight bytes at a time: faults and
        // sequences before, after and across those words.
        {"0123456789abcdef\xFF", false},
        {"01234567\xC3", false},
        {"abcdefgh\xED\xA0\x80"
         "abcdefgh",
         false},
        {"0123456\xE2\x82\xAC"
         "89abcdefghij",
         true},
        {"\xC3\xA9"
         "0123456789abcdefghijklmnop\xC3\xA9",
         true},
        {"0123456789abcdefghijklmnopqrstu\x80", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
    }
}

TEST(Utf8, EncodesEveryLengthAndCountsCodePoints) {
    std::string s;
    // One code point for each encoded length: 1 + 2 + 3 + 4 bytes make ten bytes but four code
    // points.
    for (char32_t cp : {U'a', U'\u00e9', U'\u20ac', U'\U0001F600'}) {
        append_utf8(s, cp);
    }
    EXPECT_EQ(s, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8_length(s), 4u);
}

TEST(Text, TrimsCasesSplitsAndJoins) {
    EXPECT_EQ(trim(" \t a b \n"), "a b");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(to_lower("MiXeD-É"), "mixed-É");  // ASCII only, by design
    EXPECT_TRUE(iequals("Hugo", "hUGO"));
    // Splitting on a character keeps the empty field between two commas, while splitting on
    // whitespace treats a run as one separator and yields no empty parts.
    EXPECT_EQ(split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(split_whitespace("  a \t b\n"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(join({"a", "b", "c"}, "-"), "a-b-c");
    EXPECT_EQ(replace_all("aXbXc", "X", "--"), "a--b--c");
    EXPECT_TRUE(iends_with("theme.CSS", ".css"));
}

}  // namespace
}  // namespace moxal::text
