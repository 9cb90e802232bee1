// Case changes and letter tests beyond ASCII.
#include <gtest/gtest.h>

#include "core/engine_keys.h"
#include "core/util/unicode_text.h"

namespace moxal::test {
namespace {

TEST(UnicodeText, TitleCaseTreatsEveryLetter) {
    const std::pair<std::string, std::string> cases[] = {
        {"über uns", "Über Uns"},
        {"ÜBER_UNS", "Über_Uns"},
        {"école d'été", "École D'Été"},  // as Python's str.title
        {"hello wORLD", "Hello World"},
        {"σελίδα ένα", "Σελίδα Ένα"},
        {"2nd post", "2Nd Post"},  // a digit ends a run of letters
        {"", ""},
        {"caf\xe9 bar", "Caf\xe9 Bar"},  // a stray byte is kept and ends the run
    };
    for (const auto& [text, title] : cases) {
        EXPECT_EQ(text::unicode_title(text), title) << text;
        EXPECT_EQ(title_case(text), title) << text;
    }
}

TEST(UnicodeText, LowerCaseTreatsEveryLetter) {
    const std::pair<std::string, std::string> cases[] = {
        {"Übersicht Breit", "übersicht breit"},
        {"ÀÉÎÕÜ", "àéîõü"},
        {"ΣΕΛΙΔΑ", "σελιδα"},
        {"ABC-123_x", "abc-123_x"},
        {std::string("\xff\xfe") + "A", std::string("\xff\xfe") + "a"},
    };
    for (const auto& [text, lower] : cases) {
        EXPECT_EQ(text::unicode_lower(text), lower) << text;
    }
}

}  // namespace
}  // namespace moxal::test
