// The named reference table and the decoding of single references.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/html/char_refs.h"
#include "core/html/entities.h"

namespace moxal::html {
namespace {

TEST(EntityTable, HoldsTheStandardsNames) {
    EXPECT_EQ(named_entities().size(), 2231u);
    EXPECT_EQ(legacy_named_entities().size(), 106u);
}

TEST(EntityTable, IsSortedForBinarySearch) {
    auto by_name = [](const NamedEntity& a, const NamedEntity& b) { return a.name < b.name; };
    EXPECT_TRUE(std::is_sorted(named_entities().begin(), named_entities().end(), by_name));
    // Sorting alone lets equal names through. In a sorted table duplicates are neighbours, so
    // comparing adjacent pairs finds them all.
    EXPECT_TRUE(std::adjacent_find(named_entities().begin(), named_entities().end(),
                                   [](const NamedEntity& a, const NamedEntity& b) {
                                       return a.name == b.name;
                                   }) == named_entities().end());
    EXPECT_TRUE(
        std::is_sorted(legacy_named_entities().begin(), legacy_named_entities().end(), by_name));
}

// Every legacy name also exists with ";", with the same characters.
TEST(EntityTable, LegacyNamesHaveSemicolonTwins) {
    for (const NamedEntity& legacy : legacy_named_entities()) {
        ASSERT_NE(legacy.name.back(), ';');
        // For "copy" this looks up "copy;". Comparing the name as well as the value shows that the
        // longer entry was matched, not the legacy one without ";".
        const NamedEntity* twin = match_named_reference(std::string(legacy.name) + ";");
        ASSERT_NE(twin, nullptr) << legacy.name;
        EXPECT_EQ(twin->name, std::string(legacy.name) + ";");
        EXPECT_EQ(twin->value, legacy.value);
    }
}

// Each name of the table is found as itself, through the decoder's index.
TEST(EntityTable, EveryNameMatchesItself) {
    for (const NamedEntity& e : named_entities()) {
        // The longest name has to win: "notin;" must not come back as its prefix "not".
        const NamedEntity* found = match_named_reference(e.name);
        ASSERT_NE(found, nullptr) << e.name;
        EXPECT_EQ(found->name, e.name);
        EXPECT_EQ(found->value, e.value);
    }
}

struct RefCase {
    const char* after_amp;  // the text right after "&"
    bool in_attribute;
    // Counts the characters after "&", a closing ";" included: "amp;x" gives 4, "amp x" gives 3.
    std::size_t consumed;  // 0: the "&" stays as written
    const char* decoded;
};

class DecodeCharRefTest : public ::testing::TestWithParam<RefCase> {};

TEST_P(DecodeCharRefTest, DecodesAsTheStandard) {
    const RefCase& c = GetParam();
    const CharRef ref = decode_char_ref(c.after_amp, c.in_attribute);
    EXPECT_EQ(ref.consumed, c.consumed);
    // With nothing consumed there is no reference to append, so the decoded field of such a case
    // is not looked at.
    if (ref.consumed != 0) {
        std::string out;
        append_char_ref(ref, out);
        EXPECT_EQ(out, c.decoded);
    }
}

// "notit;" matches no full name, so the legacy prefix "not" is taken, 3 characters, and "it;"
// stays text. Inside an attribute a legacy name followed by "=", a letter or a digit is left
// alone, which keeps a query such as "&copy=2" intact. The 21 digits of the last case exceed 64
// bits: all of them must still be consumed, with "#" and ";" making 23, and the result is U+FFFD,
// not a wrapped number.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeCharRefTest,
    ::testing::Values(
        RefCase{"amp;x", false, 4, "&"}, RefCase{"amp x", false, 3, "&"},
        RefCase{"nbsp;", false, 5, "\xC2\xA0"}, RefCase{"notin;", false, 6, "\xE2\x88\x89"},
        RefCase{"notit;", false, 3, "\xC2\xAC"},
        RefCase{"copy=2", false, 4, "\xC2\xA9"},  // text: decoded
        RefCase{"copy=2", true, 0, ""},           // attribute: kept
        RefCase{"copyx", true, 0, ""}, RefCase{"copy9", true, 0, ""},
        RefCase{"copy;=2", true, 5, "\xC2\xA9"},  // with ";" always decoded
        RefCase{"copy 2", true, 4, "\xC2\xA9"}, RefCase{"copy", true, 4, "\xC2\xA9"},
        RefCase{"frac34x", false, 6, "\xC2\xBE"}, RefCase{"zzz;", false, 0, ""},
        RefCase{";", false, 0, ""}, RefCase{"", false, 0, ""}, RefCase{" ", false, 0, ""},
        RefCase{"#x80;", false, 5, "\xE2\x82\xAC"}, RefCase{"#128", true, 4, "\xE2\x82\xAC"},
        RefCase{"#0;", false, 3, "\xEF\xBF\xBD"}, RefCase{"#xD800;", false, 7, "\xEF\xBF\xBD"},
        RefCase{"#x110000;", false, 9, "\xEF\xBF\xBD"},
        RefCase{"#x10FFFF;", false, 9, "\xF4\x8F\xBF\xBF"},
        RefCase{"#x81;", false, 5, "\xC2\x81"},  // not in the table: kept
        RefCase{"#13;", false, 4, "\r"}, RefCase{"#x;", false, 0, ""}, RefCase{"#;", false, 0, ""},
        RefCase{"#X41", false, 4, "A"}, RefCase{"#00000000065;", false, 13, "A"},
        RefCase{"#999999999999999999999;", false, 23, "\xEF\xBF\xBD"}));

struct Cp {
    char32_t in;
    char32_t out;
};

class NumericReplacementTest : public ::testing::TestWithParam<Cp> {};

// Calls the mapping directly on code points, without the parsing of digits that the cases above go
// through.
TEST_P(NumericReplacementTest, FollowsTheStandardsTable) {
    EXPECT_EQ(adjust_numeric_reference(GetParam().in), GetParam().out);
}

// The values sit on the edges of the ranges: 0x80 and 0x9F are remapped while 0xA0 is not, 0xD7FF
// is the last value before the surrogates, and 0x10FFFF is the last valid code point. 0x81 and
// 0x8D lie inside the remapped range but have no replacement, so they pass through.
INSTANTIATE_TEST_SUITE_P(Cases, NumericReplacementTest,
                         ::testing::Values(Cp{0, 0xFFFD}, Cp{0x41, 0x41}, Cp{0x80, 0x20AC},
                                           Cp{0x81, 0x81}, Cp{0x8D, 0x8D}, Cp{0x8E, 0x017D},
                                           Cp{0x9F, 0x0178}, Cp{0xA0, 0xA0}, Cp{0xD7FF, 0xD7FF},
                                           Cp{0xD800, 0xFFFD}, Cp{0xDFFF, 0xFFFD},
                                           Cp{0xFDD0, 0xFDD0}, Cp{0x10FFFF, 0x10FFFF},
                                           Cp{0x110000, 0xFFFD}));

}  // namespace
}  // namespace moxal::html
