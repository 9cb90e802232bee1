// Finding the engines' templates folders, and re-creating a theme folder from
// a skeleton.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/engines/static_assets/theme_skeleton.h"
#include "core/templates_root.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "support/test_paths.h"

namespace moxal::test {
namespace {

namespace fs = std::filesystem;

TEST(TemplatesRoot, EnvironmentOverrideWins) {
    fs_utils::TempDir temp;
    setenv("MOXAL_DATA_DIR", temp.path().c_str(), 1);
    EXPECT_EQ(data_dir(), temp.path());
    EXPECT_EQ(engine_templates_root("hugo"), temp.path() / "templates" / "hugo");
    // EXPECT failures do not leave the test, so this line also runs after a mismatch. Left set,
    // the variable would send later tests in this process to a deleted temp folder.
    unsetenv("MOXAL_DATA_DIR");
}

TEST(TemplatesRoot, BuildTreeMirrorsAnInstall) {
    // A value inherited from the shell would win over the build tree, so it is cleared before the
    // first lookup.
    unsetenv("MOXAL_DATA_DIR");
    EXPECT_EQ(executable_path().filename(), "test_core_conversion");
    // The build copies data/ to <build>/share/moxal beside <build>/bin.
    const fs::path share = (build_dir() / "share" / "moxal").lexically_normal();
    EXPECT_EQ(data_dir().lexically_normal(), share);
    // The path is put together from the key without a check that the folder exists: an unknown
    // engine gets a path, not an error.
    EXPECT_EQ(engine_templates_root("no-such-engine").lexically_normal(),
              share / "templates" / "no-such-engine");
    for (const auto& entry : fs::directory_iterator(source_dir() / "data" / "templates")) {
        if (fs::is_directory(entry.path() / "theme_skeleton")) {
            std::string key = entry.path().filename().string();
            EXPECT_EQ(engine_templates_root(key).lexically_normal(), share / "templates" / key);
        }
    }
}

TEST(ResetThemeFromSkeleton, ReplacesTheThemeFolder) {
    fs_utils::TempDir temp;
    const fs::path skeleton = temp.path() / "skeleton";
    const fs::path theme = temp.path() / "out" / "theme";
    fs_utils::write_text_file(skeleton / "layouts" / "a.html", "a");
    fs_utils::write_text_file(theme / "old.txt", "old");
    // A sibling of the theme folder: its survival shows that deletion stops at the theme folder
    // and does not reach its parent.
    fs_utils::write_text_file(temp.path() / "out" / "keep.txt", "keep");

    reset_theme_from_skeleton(theme, skeleton);
    EXPECT_TRUE(fs::exists(theme / "layouts" / "a.html"));
    EXPECT_FALSE(fs::exists(theme / "old.txt"));
    EXPECT_TRUE(fs::exists(temp.path() / "out" / "keep.txt"));
}

TEST(ResetThemeFromSkeleton, MissingSkeletonDeletesNothing) {
    fs_utils::TempDir temp;
    const fs::path theme = temp.path() / "theme";
    fs_utils::write_text_file(theme / "old.txt", "old");
    EXPECT_THROW(reset_theme_from_skeleton(theme, temp.path() / "none"), Error);
    // The old file survives because the skeleton is checked before the theme is deleted.
    EXPECT_TRUE(fs::exists(theme / "old.txt"));
    // The skeleton folder exists in these two calls, so the refusal comes from the target: a root
    // or empty path must not reach the deletion.
    EXPECT_THROW(reset_theme_from_skeleton("/", temp.path()), Error);
    EXPECT_THROW(reset_theme_from_skeleton("", temp.path()), Error);
}

}  // namespace
}  // namespace moxal::test
