// Converts the bundled example project with the Astro engine and its Astro
// manifest and compares the bundle with the expected tree under
// tests/golden/astro/.
#include <gtest/gtest.h>

#include "core/engines/engine_entries.h"
#include "core/util/fs_utils.h"
#include "support/cli_runner.h"
#include "support/golden.h"
#include "support/test_paths.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;

fs::path example_project() {
    return test::source_dir() / "examples" / "moxal-demo";
}
fs::path golden_dir() {
    return test::source_dir() / "tests" / "golden" / "astro" / "moxal-demo";
}

TEST(AstroGolden, ExampleProjectConvertsToTheExpectedBundle) {
    fs_utils::TempDir dir;
    EngineRunArgs args;
    args.templates_root = test::source_dir() / "data" / "templates" / "astro";
    args.input_path = example_project() / "input";
    args.output_theme_path = dir.path() / "moxal-demo";
    args.manifest_path = example_project() / "manifest.astro.json";
    args.project_name = "Moxal Demo";
    convert_astro_project(args);
    EXPECT_EQ(test::check_golden_tree(golden_dir(), args.output_theme_path), "");
}

// The command line gives the same bundle as the entry function.
TEST(AstroGolden, CliConvertsTheExampleWithTheAstroManifest) {
    if (test::update_golden_requested()) {
        GTEST_SKIP() << "golden trees are rewritten by the entry test";
    }
    fs_utils::TempDir dir;
    test::CliResult result =
        test::run_cli({"convert", example_project().string(), "--engine", "astro", "--manifest",
                       (example_project() / "manifest.astro.json").string(), "--output",
                       dir.path().string(), "--quiet"});
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_EQ(test::compare_trees(golden_dir(), dir.path() / "moxal-demo"), "");
}

}  // namespace
}  // namespace moxal
