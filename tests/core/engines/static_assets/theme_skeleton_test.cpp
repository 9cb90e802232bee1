/*
 * Tests the two steps that prepare a theme's output: finding the skeleton folder for an engine and
 * clearing the folder the theme is written to. Failures are compared through their message text,
 * and the clearing step must refuse paths that would delete a whole filesystem.
 */
#include "core/engines/static_assets/theme_skeleton.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/util/error.h"
#include "core/util/fs_utils.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;
using fs_utils::TempDir;
using fs_utils::write_text_file;

// Catches Error alone, so an exception of another type ends the test as a failure. An empty result
// stands for success.
std::string error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

TEST(FindThemeSkeleton, AnswersTheAbsoluteFolderOrNamesTheEngine) {
    TempDir dir;
    fs::create_directories(dir.path() / "hugo" / "theme_skeleton");
    EXPECT_EQ(find_theme_skeleton(dir.path() / "hugo", "Hugo"),
              fs::absolute(dir.path() / "hugo" / "theme_skeleton"));

    const std::string missing = fs::absolute(dir.path() / "astro" / "theme_skeleton").string();
    // The folder is astro but the name given is Jekyll, which shows that the message takes the
    // engine from the second argument and not from the path.
    EXPECT_EQ(error_of([&] { find_theme_skeleton(dir.path() / "astro", "Jekyll"); }),
              "Jekyll theme skeleton not found at: " + missing +
                  "\nExpected: <templates_root>/theme_skeleton");
    // Passing false drops the second line with the expected layout and leaves the rest of the
    // message as it was.
    EXPECT_EQ(error_of([&] { find_theme_skeleton(dir.path() / "astro", "Astro", false); }),
              "Astro theme skeleton not found at: " + missing);
    // A file of that name is no skeleton.
    write_text_file(dir.path() / "astro" / "theme_skeleton", "x");
    EXPECT_NE(error_of([&] { find_theme_skeleton(dir.path() / "astro", "Astro"); }), "");
}

TEST(ClearThemeFolder, DeletesOnlyTheFolderAndPreparesItsParent) {
    TempDir dir;
    write_text_file(dir.path() / "out" / "bundle" / "theme" / "old.txt", "old");
    write_text_file(dir.path() / "out" / "keep.txt", "keep");
    // The argument is bundle, not the theme inside it, so bundle goes with everything in it while
    // its neighbour keep.txt stays.
    clear_theme_folder(dir.path() / "out" / "bundle");
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "bundle"));
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "keep.txt"));

    clear_theme_folder(dir.path() / "new" / "deep" / "theme");  // missing: nothing to delete
    EXPECT_TRUE(fs::is_directory(dir.path() / "new" / "deep"));
    EXPECT_FALSE(fs::exists(dir.path() / "new" / "deep" / "theme"));
}

TEST(ClearThemeFolder, RefusesEmptyPathsAndFilesystemRoots) {
    // "/tmp/.." shows no sign of being a root until its dots are resolved, so comparing the text
    // with "/" would not be enough.
    for (const char* folder : {"", "/", "/tmp/..", "//"}) {
        EXPECT_NE(error_of([&] { clear_theme_folder(folder); }), "") << folder;
    }
}

}  // namespace
}  // namespace moxal
