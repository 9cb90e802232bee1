// Converts the bundled example project with the Jekyll engine, once with its
// Jekyll manifest (the blog as the posts folder, with a post index) and once
// with the default manifest (the blog as a section with an extra layout), and
// compares each bundle with the expected tree under tests/golden/jekyll/.
#include <gtest/gtest.h>

#include "core/engines/engine_entries.h"
#include "core/util/fs_utils.h"
#include "support/cli_runner.h"
#include "support/golden.h"
#include "support/test_paths.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;

struct GoldenCase {
    const char* golden;    // folder under tests/golden/jekyll
    const char* manifest;  // file in the example project
};

constexpr GoldenCase kCases[] = {
    {"moxal-demo", "manifest.jekyll.json"},
    {"moxal-demo-sections", "manifest.json"},
};

fs::path example_project() {
    return test::source_dir() / "examples" / "moxal-demo";
}
fs::path golden_dir(const char* name) {
    return test::source_dir() / "tests" / "golden" / "jekyll" / name;
}

TEST(JekyllGolden, ExampleProjectConvertsToTheExpectedBundles) {
    for (const GoldenCase& c : kCases) {
        SCOPED_TRACE(c.golden);
        fs_utils::TempDir dir;
        EngineRunArgs args;
        args.templates_root = test::source_dir() / "data" / "templates" / "jekyll";
        args.input_path = example_project() / "input";
        args.output_theme_path = dir.path() / "moxal-demo";
        args.manifest_path = example_project() / c.manifest;
        args.project_name = "Moxal Demo";
        convert_jekyll_project(args);
        EXPECT_EQ(test::check_golden_tree(golden_dir(c.golden), args.output_theme_path), "");
    }
}

// The command line gives the same bundle as the entry function.
TEST(JekyllGolden, CliConvertsTheExampleWithTheJekyllManifest) {
    if (test::update_golden_requested()) {
        GTEST_SKIP() << "golden trees are rewritten by the entry test";
    }
    fs_utils::TempDir dir;
    test::CliResult result =
        test::run_cli({"convert", example_project().string(), "--engine", "jekyll", "--manifest",
                       (example_project() / "manifest.jekyll.json").string(), "--output",
                       dir.path().string(), "--quiet"});
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_EQ(test::compare_trees(golden_dir("moxal-demo"), dir.path() / "moxal-demo"), "");
}

}  // namespace
}  // namespace moxal
