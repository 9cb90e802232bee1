/*
 * Checks how typed or missing text becomes an engine key, and how keys, labels and manifest engine
 * ids convert into each other. The conversions run over each row of engine_table(), so a new row
 * is covered without a change here, and then over keys outside the table.
 */
#include "core/engine_keys.h"

#include <gtest/gtest.h>

namespace moxal {
namespace {

TEST(EngineKeys, NormalizeAcceptsSynonymsCaseAndBlanks) {
    struct Case {
        std::optional<std::string_view> in;
        const char* out;
    } cases[] = {
        {"  WP ", "wordpress"},
        {"11ty", "eleventy"},
        {"Hugo", "hugo"},
        {"", "wordpress"},
        {std::nullopt, "wordpress"},
        {"   ", "wordpress"},
        {" Ghost ", "ghost"},
        {"hugo.v0_146_plus", "hugo.v0_146_plus"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalize_engine_key(c.in), c.out) << (c.in ? *c.in : "<null>");
    }
}

TEST(EngineKeys, LabelsAndKeysMapBothWays) {
    for (const EngineInfo& info : engine_table()) {
        EXPECT_EQ(engine_label_from_key(info.key), info.label);
        EXPECT_EQ(engine_key_from_label(info.label), info.key);
        EXPECT_EQ(engine_base(info.manifest_engine_id), info.key);
    }
    EXPECT_EQ(engine_label_from_key("ghost"), "Ghost");
    // Without a table entry the label is made from the key, with a capital after a hyphen or digit
    // as well.
    EXPECT_EQ(engine_label_from_key("my-cms2go"), "My-Cms2Go");
    EXPECT_EQ(engine_key_from_label(" WP "), "wordpress");
    EXPECT_EQ(engine_base("nodot"), "nodot");
}

}  // namespace
}  // namespace moxal
