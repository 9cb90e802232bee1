// Publii conversions of small templates.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/engines/engine_entries.h"
#include "core/util/fs_utils.h"
#include "publii_test_util.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;

// A theme that fails the validator fails the conversion with every problem;
// the theme folder stays as written.
// Handlebars written in the template's text is printed as text: it can no
// longer leave a block open and fail the theme's validation.
TEST(PubliiConversion, HandlebarsInTemplateTextStaysText) {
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
    EXPECT_EQ(test::error_of([&] { convert_publii_project(args); }), "");
    std::ifstream in(args.output_theme_path / "index.hbs");
    std::string index((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(index.find("\\{{#if x}}"), std::string::npos) << index;
}

}  // namespace
}  // namespace moxal
