// The engine table: every row is complete and consistent with the rest of
// the program (its skeleton exists, its names resolve to it, the converter and
// the engine box list it), and what each engine offers in the assignment
// editor.
#include "core/engines/engine_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/conversion.h"
#include "core/engine_keys.h"
#include "support/test_paths.h"

namespace moxal {
namespace {

TEST(EngineTable, EveryRowIsCompleteAndUnique) {
    std::set<std::string_view> keys, labels, names, ids;
    std::set<int> orders;
    for (const EngineInfo& info : engine_table()) {
        SCOPED_TRACE(std::string(info.key));
        EXPECT_TRUE(keys.insert(info.key).second);
        EXPECT_TRUE(labels.insert(info.label).second);
        EXPECT_TRUE(ids.insert(info.manifest_engine_id).second);
        EXPECT_TRUE(orders.insert(info.sidebar_order).second);
        EXPECT_NE(info.run, nullptr);
        EXPECT_FALSE(info.versions.from.empty());
        EXPECT_TRUE(info.manifest_engine_id.starts_with(std::string(info.key) + "."));
        // Keys and aliases are what users type: one name names one engine.
        EXPECT_TRUE(names.insert(info.key).second);
        for (std::string_view alias : info.aliases) {
            if (!alias.empty()) {
                EXPECT_TRUE(names.insert(alias).second) << alias;
                EXPECT_EQ(normalize_engine_key(alias), info.key);
            }
        }
        EXPECT_TRUE(std::filesystem::is_directory(test::source_dir() / "data" / "templates" /
                                                  std::string(info.key) / "theme_skeleton"));
    }
    EXPECT_NE(find_engine(kDefaultEngineKey), nullptr);
    EXPECT_EQ(*orders.begin(), 0);
    EXPECT_EQ(*orders.rbegin(), int(engine_table().size()) - 1);
}

TEST(EngineTable, ListsInBothOrders) {
    std::vector<std::string_view> table, sidebar, registry;
    for (const EngineInfo& info : engine_table()) {
        table.push_back(info.key);
    }
    for (const EngineInfo* info : engines_in_sidebar_order()) {
        sidebar.push_back(info->label);
    }
    for (const EngineEntry& entry : engine_registry()) {
        registry.push_back(entry.key);
        EXPECT_EQ(entry.run, find_engine(entry.key)->run);
    }
    EXPECT_EQ(table, (std::vector<std::string_view>{"wordpress", "jekyll", "hugo", "eleventy",
                                                    "astro", "pelican", "publii"}));
    EXPECT_EQ(sidebar, (std::vector<std::string_view>{"WordPress", "Hugo", "Jekyll", "Eleventy",
                                                      "Astro", "Pelican", "Publii"}));
    EXPECT_EQ(registry, table);
}

TEST(EngineTable, CapabilitiesOfManifestEngineIds) {
    // One letter per capability, "-" where it is missing: Posts, Types of
    // posts, Search, sCreenshot, Layouts, sidebar Widgets, section Index,
    // template Rules, static Dir, landing Url, As-is landing, home Menus.
    struct Case {
        const char* engine;
        const char* offered;
    };
    const std::vector<Case> cases{
        {"wordpress.v6_9_plus", "PTSC-W----AM"},
        {"  WordPress ", "PTSC-W----AM"},
        {"jekyll.v4_4_1_plus", "P---L-I-----"},
        {"hugo.v0_146_plus", "----L-------"},
        {"eleventy", "----L-------"},
        {"astro.v5_plus", "----L-------"},
        {"PELICAN.v4_11_plus", "----L--RDU--"},
        {"publii.v0_47_plus", "P---L-------"},
        // No engine yet: posts and search; an unknown engine: nothing.
        {"", "P-S---------"},
        {" .v1", "P-S---------"},
        {"ghost", "------------"},
        {"wordpressx", "------------"},
    };
    for (const Case& c : cases) {
        const EngineCapabilities caps = engine_capabilities(c.engine);
        const bool flags[] = {caps.posts,
                              caps.post_types,
                              caps.search_page,
                              caps.screenshot,
                              caps.additional_layouts,
                              caps.sidebar_widgets,
                              caps.section_index,
                              caps.section_template_rules,
                              caps.static_dir,
                              caps.landing_url,
                              caps.landing_copy_as_is,
                              caps.home_menus};
        std::string offered;
        for (std::size_t i = 0; i < std::size(flags); ++i) {
            offered += flags[i] ? "PTSCLWIRDUAM"[i] : '-';
        }
        EXPECT_EQ(offered, c.offered) << c.engine;
    }
}

}  // namespace
}  // namespace moxal
