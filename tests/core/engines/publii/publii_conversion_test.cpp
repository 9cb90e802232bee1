// A Publii conversion whose theme fails the validator.
#include <gtest/gtest.h>

#include "core/engines/engine_entries.h"
#include "core/util/fs_utils.h"
#include "publii_test_util.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;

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
