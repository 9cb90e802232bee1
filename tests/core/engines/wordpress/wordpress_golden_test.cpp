// Converts the bundled example project with its WordPress manifest and
// compares the theme folder with the expected tree under tests/golden/wordpress/.
#include <gtest/gtest.h>

#include "core/engines/engine_entries.h"
#include "core/util/fs_utils.h"
#include "support/golden.h"
#include "support/test_paths.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;

TEST(WordPressGolden, ExampleProjectConvertsToTheExpectedTheme) {
    fs_utils::TempDir dir;
    fs::path project = test::source_dir() / "examples" / "moxal-demo";
    EngineRunArgs args;
    args.templates_root = test::source_dir() / "data" / "templates" / "wordpress";
    args.input_path = project / "input";
    args.output_theme_path = dir.path() / "moxal-demo";
    args.manifest_path = project / "manifest.wordpress.json";
    args.project_name = "Moxal Demo";
    convert_wordpress_project(args);
    EXPECT_EQ(test::check_golden_tree(
                  test::source_dir() / "tests" / "golden" / "wordpress" / "moxal-demo",
                  args.output_theme_path),
              "");
}

}  // namespace
}  // namespace moxal
