// Numbered placeholder tokens expanded in one pass.
#include "core/util/numbered_tokens.h"

#include <gtest/gtest.h>

namespace moxal {
namespace {

TEST(NumberedTokens, ExpandedOnceAndOnlyWhenTheyStandForAText) {
    const std::vector<std::string> texts{"<?php a(); ?>", "__T_1__", ""};
    EXPECT_EQ(numbered_token("__T_", 2), "__T_2__");
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"x __T_1__ y __T_3__z", "x <?php a(); ?> y z"},
        // A replacement is never read again: template text that looks like a
        // token stays as it is.
        {"__T_2__", "__T_1__"},
        {"__T_0__ __T_4__ __T_1_ __T_ __T_x__ __T_1", "__T_0__ __T_4__ __T_1_ __T_ __T_x__ __T_1"},
        {"__T___T_1__", "__T_<?php a(); ?>"},
        {"__T_0000000001__", "__T_0000000001__"},  // more digits than a token has
        {"no token", "no token"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(expand_numbered_tokens(c.in, "__T_", texts), c.out);
    }
    EXPECT_EQ(expand_numbered_tokens("__T_1__", "__T_", {}), "__T_1__");
}

}  // namespace
}  // namespace moxal
