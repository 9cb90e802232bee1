// Whole conversions with the Publii engine compared with the expected trees
// under tests/golden/publii/: the bundled example with its Publii manifest,
// and a small template that uses every Publii feature (menus, search forms
// and the search page, pagination markers, partial overrides, tag lists,
// featured and background images, related and adjacent posts, a renamed
// main stylesheet, a screenshot of the wrong size). Every generated theme
// must also pass the validator.
#include <gtest/gtest.h>

#include "core/engines/engine_entries.h"
#include "core/engines/publii/publii_validator.h"
#include "core/util/fs_utils.h"
#include "publii_test_util.h"
#include "support/cli_runner.h"
#include "support/golden.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;

fs::path example_project() {
    return test::source_dir() / "examples" / "moxal-demo";
}

fs::path features_dir() {
    return test::source_dir() / "tests/core/engines/publii/data/features";
}

fs::path golden_dir(const std::string& name) {
    return test::source_dir() / "tests" / "golden" / "publii" / name;
}

struct GoldenCase {
    const char* name;
    fs::path input;
    fs::path manifest;
    const char* project_name;
};

TEST(PubliiGolden, ConversionsGiveTheExpectedThemes) {
    const GoldenCase cases[] = {
        {"moxal-demo", example_project() / "input", example_project() / "manifest.publii.json",
         "Moxal Demo"},
        {"features", features_dir() / "input", features_dir() / "manifest.json", "Atelier & Co"},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs_utils::TempDir dir;
        EngineRunArgs args;
        args.templates_root = test::publii_templates();
        args.input_path = c.input;
        args.output_theme_path = dir.path() / c.name;
        args.manifest_path = c.manifest;
        args.project_name = c.project_name;
        convert_publii_project(args);
        EXPECT_EQ(test::check_golden_tree(golden_dir(c.name), args.output_theme_path), "");
        EXPECT_EQ(validate_publii_theme(args.output_theme_path).errors(),
                  std::vector<std::string>{});
    }
}

// The command line gives the same theme as the entry function.
TEST(PubliiGolden, CliConvertsTheExampleWithThePubliiManifest) {
    if (test::update_golden_requested()) {
        GTEST_SKIP() << "golden trees are rewritten by the entry test";
    }
    fs_utils::TempDir dir;
    test::CliResult result =
        test::run_cli({"convert", example_project().string(), "--engine", "publii", "--manifest",
                       (example_project() / "manifest.publii.json").string(), "--output",
                       dir.path().string(), "--quiet"});
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_EQ(test::compare_trees(golden_dir("moxal-demo"), dir.path() / "moxal-demo"), "");
}

// A theme that fails the validator fails the conversion with every problem;
// the theme folder stays as written.
TEST(PubliiConversion, InvalidThemeFailsTheConversion) {
    fs_utils::TempDir dir;
    test::write_files(dir.path() / "input",
                      {{"index.html",
                        "<html><head data-moxal-partial=\"head\"><title>T</title></head><body>"
                        "<main><p>{{#if x}}</p></main><p data-moxal-partial=\"footer\">f</p>"
                        "</body></html>"}});
    test::write(dir.path() / "manifest.json",
                R"({"engine": "publii", "pages": [{"path": "index.html", "role": "home"}]})");
    EngineRunArgs args;
    args.templates_root = test::publii_templates();
    args.input_path = dir.path() / "input";
    args.output_theme_path = dir.path() / "out/theme";
    args.manifest_path = dir.path() / "manifest.json";
    args.project_name = "T";
    EXPECT_EQ(test::error_of([&] { convert_publii_project(args); }),
              "Generated Publii theme is invalid:\n"
              "- index.hbs leaves Handlebars block open: if");
    EXPECT_TRUE(fs::exists(args.output_theme_path / "index.hbs"));
}

}  // namespace
}  // namespace moxal
