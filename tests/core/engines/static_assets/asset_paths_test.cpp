/*
 * Pins down the string rules for asset addresses, without touching the disk. An address is first
 * split into path and suffix, then its dot segments are resolved, and the result is placed either
 * under a common assets root or in a folder beside the stylesheet's own. The tables run from plain
 * input to the edges: empty paths, climbing above the root and root-relative addresses.
 */
#include "core/engines/static_assets/asset_paths.h"

#include <gtest/gtest.h>

namespace moxal::static_assets {
namespace {

TEST(AssetPaths, SplitsQueryAndFragmentOff) {
    // The cut is made at the first "?" or "#", whichever comes first, and the sign stays with the
    // suffix, so path plus suffix gives the address back. In "a.png#x?y" the "#" comes first, so
    // the later "?" belongs to the fragment.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"css/site.css?v=3", "css/site.css", "?v=3"},
        {"img/a.svg#icon", "img/a.svg", "#icon"},
        {"font.woff?v=1#iefix", "font.woff", "?v=1#iefix"},
        {"a.png#x?y", "a.png", "#x?y"},
        {"?v=2", "", "?v=2"},
        {"plain.js", "plain.js", ""},
    };
    for (const auto& [url, path, suffix] : cases) {
        UrlParts parts = split_url_suffix(url);
        EXPECT_EQ(parts.path, path) << url;
        EXPECT_EQ(parts.suffix, suffix) << url;
    }
}

TEST(AssetPaths, ResolvesDotsLikeABrowser) {
    // The flag decides what happens to ".." segments with nothing left to remove. For
    // "css/../../../x" the first ".." removes css and two are left over: with the flag set they
    // stay as "../../x", without it they would be dropped.
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"posts/../css/site.css", false, "css/site.css"},
        {"./a//b/./c", false, "a/b/c"},
        {"posts/../../css/site.css", false, "css/site.css"},  // stops at the root
        {"posts/../../css/site.css", true, "../css/site.css"},
        {"css/../../../x", true, "../../x"},
        {"a/b/..", false, "a"},
        {"/", false, ""},
    };
    for (const auto& [path, keep_up, expected] : cases) {
        EXPECT_EQ(resolve_url_path(path, keep_up), expected) << path << " " << keep_up;
    }
}

TEST(AssetPaths, FoldersUnderOneAssetsRoot) {
    // The query passes through untouched. A folder called assets, in either spelling tested, adds
    // no second level, while any other name becomes a subfolder.
    EXPECT_EQ(path_under_assets_root("css", "site.css?v=3"), "assets/css/site.css?v=3");
    EXPECT_EQ(path_under_assets_root("assets", "img/a.png"), "assets/img/a.png");
    EXPECT_EQ(path_under_assets_root("Assets", "img/a.png"), "assets/img/a.png");
    EXPECT_EQ(path_under_assets_root("vendor", "lib/x.js"), "assets/vendor/lib/x.js");
}

TEST(AssetPaths, SiblingTargetsOfStylesheetReferences) {
    struct Case {
        // The stylesheet's folder inside the copied tree, "." for its top. From "sub",
        // "../../fonts/a.woff" resolves to "../fonts/a.woff": exactly one step out, then a folder
        // and a file, which is what makes a sibling target.
        const char* css_folder;
        const char* path;
        std::optional<std::pair<std::string, std::string>> expected;
    };
    const Case cases[] = {
        {".", "../assets/img/bg.jpg", std::pair<std::string, std::string>{"assets", "img/bg.jpg"}},
        {"sub", "../../fonts/a.woff", std::pair<std::string, std::string>{"fonts", "a.woff"}},
        {"sub", "../img/bg.png", std::nullopt},  // stays inside the copied folder
        {".", "img/bg.png", std::nullopt},
        {".", "../../x/a.png", std::nullopt},       // above the folder's parent
        {".", "../assets", std::nullopt},           // the sibling itself, no file in it
        {".", "/assets/img/bg.jpg", std::nullopt},  // root-relative
    };
    for (const Case& c : cases) {
        std::optional<SiblingTarget> target = sibling_target(c.css_folder, c.path);
        // ASSERT rather than EXPECT, because the lines below read both optionals and must not run
        // when just one of them has a value.
        ASSERT_EQ(target.has_value(), c.expected.has_value()) << c.path;
        if (target) {
            EXPECT_EQ(target->folder, c.expected->first) << c.path;
            EXPECT_EQ(target->path, c.expected->second) << c.path;
        }
    }
}

}  // namespace
}  // namespace moxal::static_assets
