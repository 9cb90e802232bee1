// Whole conversions with the real engines compared with the expected trees
// under tests/golden/<engine>/<case>/: the bundled example project with each
// engine's manifest, and the cases that need settings of their own.
// Regenerate with MOXAL_UPDATE_GOLDEN=1 and read the diff before committing it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "core/engines/engine_entries.h"
#include "core/engines/publii/publii_validator.h"
#include "core/util/fs_utils.h"
#include "support/cli_runner.h"
#include "support/golden.h"
#include "support/test_paths.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;

using EntryFunction = void (*)(const EngineRunArgs&);

fs::path example_project() {
    return test::source_dir() / "examples" / "moxal-demo";
}

// The example's pages under other Pelican settings: a section that only names
// the article templates and one more list by a single text, a public root of
// its own and a second static folder, repeated and quoted landing slugs, and a
// home page that is not a scaffold (so the fallback frame stays).
constexpr const char* kPelicanTargetsAndRoots = R"({
  "engine": "pelican.v4_11_plus",
  "staticFolders": [
    {"path": "assets/", "pelicanStaticDir": "theme"},
    {"path": "assets/fonts"}
  ],
  "folders": [
    {"path": "content/blog", "role": "Section", "pelicanTarget": "Article ", "include": "tags"}
  ],
  "pages": [
    {"path": "index.html", "role": "home"},
    {"path": "launch.html", "role": "landing_page", "slug": "promo"},
    {"path": "launch.html", "role": "landing_page", "slug": "spring's"},
    {"path": "launch.html", "role": "landing_page", "slug": "about"},
    {"path": "launch.html", "role": "landing_page", "slug": "promo"},
    {"path": "search.html", "role": "search"}
  ]
})";

// A Publii template that uses every Publii feature (menus, search forms and
// the search page, pagination markers, partial overrides, tag lists, featured
// and background images, related and adjacent posts, a renamed main
// stylesheet, a screenshot of the wrong size).
fs::path publii_features() {
    return test::source_dir() / "tests/core/engines/publii/data/features";
}

struct GoldenCase {
    const char* engine;
    const char* name;  // the golden folder under tests/golden/<engine>/
    EntryFunction entry;
    fs::path input;
    // A manifest file, or (when empty) the text of one written for the case.
    fs::path manifest;
    const char* manifest_text = nullptr;
    const char* project_name = "Moxal Demo";
    const char* output_name = "moxal-demo";  // the theme folder's name
    // The command line must give the same tree.
    bool via_cli = false;
    // The engine's own check of a finished theme: errors, one per line.
    std::function<std::string(const fs::path&)> check = nullptr;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.engine << "/" << c.name;
}

std::string publii_errors(const fs::path& theme) {
    std::string errors;
    const auto report = validate_publii_theme(theme);
    for (const std::string& error : report.errors()) {
        errors += error + "\n";
    }
    return errors;
}

std::vector<GoldenCase> golden_cases() {
    const fs::path demo = example_project();
    const fs::path input = demo / "input";
    return {
        {.engine = "hugo",
         .name = "moxal-demo",
         .entry = convert_hugo_project,
         .input = input,
         .manifest = demo / "manifest.json"},
        {.engine = "jekyll",
         .name = "moxal-demo",
         .entry = convert_jekyll_project,
         .input = input,
         .manifest = demo / "manifest.jekyll.json",
         .via_cli = true},
        {.engine = "jekyll",
         .name = "moxal-demo-sections",
         .entry = convert_jekyll_project,
         .input = input,
         .manifest = demo / "manifest.json"},
        {.engine = "eleventy",
         .name = "moxal-demo",
         .entry = convert_eleventy_project,
         .input = input,
         .manifest = demo / "manifest.eleventy.json",
         .via_cli = true},
        {.engine = "eleventy",
         .name = "moxal-demo-defaults",
         .entry = convert_eleventy_project,
         .input = input,
         .manifest = demo / "manifest.json"},
        {.engine = "astro",
         .name = "moxal-demo",
         .entry = convert_astro_project,
         .input = input,
         .manifest = demo / "manifest.astro.json",
         .via_cli = true},
        {.engine = "pelican",
         .name = "moxal-demo",
         .entry = convert_pelican_project,
         .input = input,
         .manifest = demo / "manifest.pelican.json"},
        {.engine = "pelican",
         .name = "targets-and-roots",
         .entry = convert_pelican_project,
         .input = input,
         .manifest = {},
         .manifest_text = kPelicanTargetsAndRoots,
         .output_name = "targets-and-roots"},
        {.engine = "publii",
         .name = "moxal-demo",
         .entry = convert_publii_project,
         .input = input,
         .manifest = demo / "manifest.publii.json",
         .via_cli = true,
         .check = publii_errors},
        {.engine = "publii",
         .name = "features",
         .entry = convert_publii_project,
         .input = publii_features() / "input",
         .manifest = publii_features() / "manifest.json",
         .project_name = "Atelier & Co",
         .output_name = "features",
         .check = publii_errors},
        {.engine = "wordpress",
         .name = "moxal-demo",
         .entry = convert_wordpress_project,
         .input = input,
         .manifest = demo / "manifest.wordpress.json"},
    };
}

std::vector<GoldenCase> cli_cases() {
    std::vector<GoldenCase> cases;
    for (GoldenCase& c : golden_cases()) {
        if (c.via_cli) {
            cases.push_back(std::move(c));
        }
    }
    return cases;
}

fs::path golden_dir(const GoldenCase& c) {
    return test::source_dir() / "tests" / "golden" / c.engine / c.name;
}

std::string case_name(const ::testing::TestParamInfo<GoldenCase>& info) {
    std::string name = std::string(info.param.engine) + "_" + info.param.name;
    std::erase(name, '-');
    return name;
}

class EngineGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(EngineGolden, ConvertsToTheExpectedTree) {
    const GoldenCase& c = GetParam();
    fs_utils::TempDir dir;
    EngineRunArgs args;
    args.templates_root = test::source_dir() / "data" / "templates" / c.engine;
    args.input_path = c.input;
    args.output_theme_path = dir.path() / "theme" / c.output_name;
    args.manifest_path = c.manifest;
    if (c.manifest.empty()) {
        args.manifest_path = dir.path() / "manifest.json";
        fs_utils::write_text_file(args.manifest_path, c.manifest_text);
    }
    args.project_name = c.project_name;
    c.entry(args);
    EXPECT_EQ(test::check_golden_tree(golden_dir(c), args.output_theme_path), "");
    if (c.check) {
        EXPECT_EQ(c.check(args.output_theme_path), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineGolden, ::testing::ValuesIn(golden_cases()), case_name);

class EngineGoldenCli : public ::testing::TestWithParam<GoldenCase> {};

// The command line gives the same tree as the entry function.
TEST_P(EngineGoldenCli, GivesTheSameTree) {
    if (test::update_golden_requested()) {
        GTEST_SKIP() << "golden trees are rewritten by the entry test";
    }
    const GoldenCase& c = GetParam();
    fs_utils::TempDir dir;
    test::CliResult result =
        test::run_cli({"convert", example_project().string(), "--engine", c.engine, "--manifest",
                       c.manifest.string(), "--output", dir.path().string(), "--quiet"});
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_EQ(test::compare_trees(golden_dir(c), dir.path() / c.output_name), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineGoldenCli, ::testing::ValuesIn(cli_cases()), case_name);

}  // namespace
}  // namespace moxal
