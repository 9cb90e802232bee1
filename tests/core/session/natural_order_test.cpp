// File names in the order people expect: numbers by value, case ignored.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/session/natural_order.h"

namespace moxal::session {
namespace {

TEST(NaturalOrder, SortsNumbersByValueAndIgnoresCase) {
    // "P2", "p02" and "p2" are equal in value when case is ignored, so a tie-break has to order
    // them: "P" before "p", then "0" before "2". std::sort is not stable, so without a tie-break
    // their order could vary.
    std::vector<std::string> names = {"p10.html",  "P2.html",   "p1.html", "about.html",
                                      "p02.html",  "page.html", "img",     "Index.html",
                                      "v1.10.css", "v1.9.css",  "p2.html"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return natural_less(a, b); });
    const std::vector<std::string> expected = {"about.html", "img",      "Index.html", "p1.html",
                                               "P2.html",    "p02.html", "p2.html",    "p10.html",
                                               "page.html",  "v1.9.css", "v1.10.css"};
    EXPECT_EQ(names, expected);
}

TEST(NaturalOrder, IsAStrictOrder) {
    // The two long digit runs exceed a 64-bit integer, so numbers cannot be compared by converting
    // them to one.
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"p2", "p10", -1},     {"p10", "p2", 1},
        {"a", "a", 0},         {"a", "A", 1},
        {"file", "file1", -1}, {"x99999999999999999999", "x100000000000000000000", -1},
        {"02", "2", -1},       {"", "a", -1},
    };
    for (const auto& c : cases) {
        const int order = natural_compare(c.a, c.b);
        // Only the sign of the result is fixed against the table; swapping the arguments must then
        // give the exact negative.
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(natural_compare(c.b, c.a), -natural_compare(c.a, c.b)) << c.a;
    }
}

}  // namespace
}  // namespace moxal::session
