// Whole conversions of small projects through the Hugo entry.
#include <gtest/gtest.h>

#include "core/engines/engine_entries.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"
#include "support/test_paths.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;
using fs_utils::read_file_bytes;
using fs_utils::write_file_bytes;

// Each test runs on a fresh fixture, hence in its own temporary folder with input, manifest and
// output side by side. Pages must be written under input() before convert() is called, since it
// runs the whole conversion at once and lets errors through to the test.
class HugoConversion : public ::testing::Test {
  protected:
    fs::path input() const { return dir_.path() / "input"; }
    fs::path theme() const { return dir_.path() / "out" / "plain-site"; }
    fs::path skeleton() const {
        return test::source_dir() / "data" / "templates" / "hugo" / "theme_skeleton";
    }

    void convert(const std::string& manifest, const std::string& project_name) {
        write_file_bytes(dir_.path() / "manifest.json", manifest);
        EngineRunArgs args;
        // The templates root is the hugo folder, the parent of theme_skeleton, not the skeleton
        // itself.
        args.templates_root = skeleton().parent_path();
        args.input_path = input();
        args.output_theme_path = theme();
        args.manifest_path = dir_.path() / "manifest.json";
        args.project_name = project_name;
        convert_hugo_project(args);
    }

    fs_utils::TempDir dir_;
};

// The nav marked as a partial moves to its own file, and only what stands inside main reaches
// home.html. There the bound heading loses its attribute and its sample text: "Sample" becomes {{
// .Title }}. The base layout must stay byte for byte the skeleton's.
TEST_F(HugoConversion, HomeWithoutScaffoldKeepsTheSkeletonBaseLayout) {
    write_file_bytes(input() / "index.html",
                     "<html><head><title>T</title></head><body>"
                     "<nav data-moxal-partial=\"nav\"><a href=\"/\">Home</a></nav>"
                     "<main><h1 data-moxal-bind=\"title\">Sample</h1></main></body></html>");
    convert(R"({"engine": "hugo", "pages": [{"path": "index.html", "role": "home"}]})", "");

    EXPECT_EQ(read_file_bytes(theme() / "layouts" / "baseof.html"),
              read_file_bytes(skeleton() / "layouts" / "baseof.html"));
    EXPECT_EQ(read_file_bytes(theme() / "layouts" / "home.html"),
              text::replace_all("{{ define \"main\" }}\n<h1>{{ .Title }}</h1>\n{{ end }}\n", "\n",
                                fs_utils::native_line_end()));
    EXPECT_TRUE(fs::exists(theme() / "layouts" / "_partials" / "nav.html"));
    // An empty project name gives the theme the folder's name.
    std::string toml = read_file_bytes(theme() / "theme.toml");
    EXPECT_EQ(toml.substr(0, toml.find('\n')), "name = \"plain-site\"");
}

TEST_F(HugoConversion, SearchPagesAreReadButWriteNothing) {
    write_file_bytes(input() / "search.html", "<main><form></form></main>");
    convert(R"({"engine": "hugo", "pages": [{"path": "search.html", "role": "search"}]})",
            "Plain Site");
    EXPECT_FALSE(fs::exists(theme() / "layouts" / "search.html"));
    EXPECT_FALSE(fs::exists(theme() / "layouts" / "search.php"));

    // The missing output alone would also fit a converter that ignores search pages. Removing the
    // source and expecting an error proves that the page is still read, so a manifest naming a
    // missing search page fails the conversion.
    fs::remove(input() / "search.html");
    EXPECT_THROW(convert(R"({"engine": "hugo", "pages": [{"path": "search.html",
                                                          "role": "search"}]})",
                         "Plain Site"),
                 Error);
}

}  // namespace
}  // namespace moxal
