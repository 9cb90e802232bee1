// Converts the bundled example project with the Pelican engine and compares
// each theme folder with the expected tree under tests/golden/pelican/.
#include <gtest/gtest.h>

#include "core/engines/engine_entries.h"
#include "core/util/fs_utils.h"
#include "support/golden.h"
#include "support/test_paths.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;

fs::path demo_project() {
    return test::source_dir() / "examples" / "moxal-demo";
}

// The example's pages under other Pelican settings: a section that only names
// the article templates and one more list by a single text, a public root of
// its own and a second static folder, repeated and quoted landing slugs, and a
// home page that is not a scaffold (so the fallback frame stays).
constexpr const char* kTargetsAndRootsManifest = R"({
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

struct GoldenCase {
    const char* name;
    // A manifest of the example, or the text of one written for the case.
    const char* manifest_file;
    const char* manifest_text;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

class PelicanGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(PelicanGolden, ExampleConvertsToTheExpectedTheme) {
    const GoldenCase& c = GetParam();
    fs_utils::TempDir dir;
    EngineRunArgs args;
    args.templates_root = test::source_dir() / "data" / "templates" / "pelican";
    args.input_path = demo_project() / "input";
    args.output_theme_path = dir.path() / "theme" / c.name;
    args.project_name = "Moxal Demo";
    if (c.manifest_file != nullptr) {
        args.manifest_path = demo_project() / c.manifest_file;
    } else {
        args.manifest_path = dir.path() / "manifest.json";
        fs_utils::write_text_file(args.manifest_path, c.manifest_text);
    }
    convert_pelican_project(args);
    EXPECT_EQ(test::check_golden_tree(test::source_dir() / "tests" / "golden" / "pelican" / c.name,
                                      args.output_theme_path),
              "");
}

INSTANTIATE_TEST_SUITE_P(
    Pelican, PelicanGolden,
    ::testing::Values(GoldenCase{"moxal-demo", "manifest.pelican.json", nullptr},
                      GoldenCase{"targets-and-roots", nullptr, kTargetsAndRootsManifest}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) {
        std::string name = info.param.name;
        std::erase(name, '-');
        return name;
    });

}  // namespace
}  // namespace moxal
