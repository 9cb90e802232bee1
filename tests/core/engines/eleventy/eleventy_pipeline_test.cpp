// The Eleventy branches of the pipeline on a small generated template: folder
// names and section names read from the manifest, extra single layouts, the
// default includes of the scaffold and landing pages written as layouts.
#include <gtest/gtest.h>

#include "core/engines/engine_entries.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"
#include "support/test_paths.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;
using fs_utils::read_file_bytes;
using fs_utils::write_file_bytes;

// Builds a page with a head partial in it. The body tag is the caller's, because one test compares
// a bare body with one that has a class.
std::string page(const std::string& body_tag, const std::string& body) {
    return "<!doctype html><html><head data-moxal-partial=\"head\"><title>T</title></head>" +
           body_tag + body + "</body></html>";
}

// Holds one generated project in a temporary folder. The constructor writes the input pages and
// the manifest, convert runs the pipeline, and file reads the result, so file is useful only after
// convert.
struct EleventyProject {
    fs_utils::TempDir dir;
    fs::path input = dir.path() / "input";
    fs::path theme = dir.path() / "out" / "my-theme";

    EleventyProject(const std::string& eleventy_json, const std::string& home_body_tag) {
        // The home page has its nav inside main and its footer outside, a difference that the nav
        // test depends on. The loop holds two h2 elements, and the limit of 2 in the converted
        // loop is checked against that. The text "d" is no date, so the bound date falls back to
        // the long form.
        write_file_bytes(
            input / "index.html",
            page(home_body_tag,
                 "<main data-moxal-block=\"main\"><nav data-moxal-partial=\"nav\">N</nav>"
                 "<div data-moxal-loop=\"Blog\"><h2 data-moxal-bind=\"Publish_Date\">d</h2>"
                 "<h2>e</h2></div></main><footer data-moxal-partial=\"footer\">F</footer>"));
        write_file_bytes(input / "Blog" / "list.html", page("<body>", "<main>L</main>"));
        write_file_bytes(input / "Blog" / "single.html", page("<body>", "<main>S</main>"));
        // These pages are listed as singleLayouts in the manifest, next to the list and single
        // pages that the section has anyway.
        for (const char* name : {"wide", "narrow", "plain"}) {
            write_file_bytes(input / "Blog" / (std::string(name) + ".html"),
                             page("<body>", "<main data-moxal-block=\"content\">V</main>"));
        }
        write_file_bytes(input / "landing.html",
                         page("<body>", "<img src=\"assets/a.png\">\n<p>Offer</p>"));
        // The eleventy_json text is put in as a bare JSON value, so it must be a complete value
        // such as {} for the manifest to parse. The three layout names cover a name with a space,
        // one that starts with "single_" and plain "single".
        write_file_bytes(dir.path() / "manifest.json", R"({
            "engine": "eleventy.v3_1_2_plus",
            "folders": [
                {"path": "Blog", "role": "section", "singleLayouts": [
                    {"path": "Blog/wide.html", "name": "Wide Layout"},
                    {"path": "Blog/narrow.html", "name": "single_narrow"},
                    {"path": "Blog/plain.html", "name": "single"}]},
                {"path": "posts", "role": "posts"}
            ],
            "pages": [
                {"path": "index.html", "role": "home", "scaffold": true},
                {"path": "landing.html", "role": "landing_page", "slug": "Offer"}
            ],
            "eleventy": )" + eleventy_json + "}");
    }

    // Runs the conversion with the templates from the source tree, not with a made-up skeleton.
    // The project name is empty on purpose, so the theme folder's name has to take its place.
    void convert() {
        EngineRunArgs args;
        args.templates_root = test::source_dir() / "data" / "templates" / "eleventy";
        args.input_path = input;
        args.output_theme_path = theme;
        args.manifest_path = dir.path() / "manifest.json";
        args.project_name = "";
        convert_eleventy_project(args);
    }
    std::string file(const std::string& rel) { return read_file_bytes(theme / rel); }
};

TEST(EleventyPipeline, FolderAndSectionNamesFromTheManifest) {
    // Blanks and slashes around the folder names are part of the test: " parts/ " has to end up as
    // parts in the file paths and in the configuration. The data folder is not given and stays
    // _data.
    EleventyProject p(R"({"includesDir": " parts/ ", "layoutsDir": "/theme-layouts/"})", "<body>");
    p.convert();
    // The section files use the lower-case "blog" although the folder is written "Blog".
    for (const char* rel :
         {"theme-layouts/base.liquid", "theme-layouts/home.liquid",
          "theme-layouts/blog_section_list.liquid", "theme-layouts/blog_section_single.liquid",
          "parts/head.liquid", "parts/nav.liquid", "parts/footer.liquid"}) {
        EXPECT_TRUE(fs::is_regular_file(p.theme / rel)) << rel;
    }
    std::string config = p.file("eleventy.config.js");
    // The section folder "Blog" gives the collection "blog"; "posts" is no section.
    EXPECT_NE(config.find("addCollection(\"blog\""), std::string::npos);
    EXPECT_EQ(config.find("addCollection(\"posts\""), std::string::npos);
    EXPECT_NE(config.find("includes: \"themes/my-theme/parts\","), std::string::npos);
    EXPECT_NE(config.find("layouts: \"themes/my-theme/theme-layouts\","), std::string::npos);
    EXPECT_NE(config.find("data: \"themes/my-theme/_data\""), std::string::npos);
    // An empty project name gives the theme folder's name.
    EXPECT_NE(p.file("README.md").find("Theme: my-theme\n"), std::string::npos);

    std::string home = p.file("theme-layouts/home.liquid");
    EXPECT_NE(home.find("{% assign item_newest = collections.Blog | reverse %}"
                        "{% for item in item_newest limit: 2 %}"),
              std::string::npos)
        << home;
    // "Publish_Date" is a date key, so inside the loop it reads item.date. Its sample "d" gives
    // the long form, and the escape filter follows the date filter so that it works on the
    // finished text.
    EXPECT_NE(home.find(R"(<h2>{{ item.date | moxalDate: "%B %-d, %Y" | escape }}</h2>)"),
              std::string::npos)
        << home;
}

TEST(EleventyPipeline, ExtraSingleLayoutsKeepTheFolderNameAsWritten) {
    EleventyProject p("{}", "<body>");
    p.convert();
    // "Wide Layout" becomes wide-layout. The leading "single_" of "single_narrow" is dropped, as
    // the file name already has that word. Plain "single" has nothing to drop and gives
    // single_single.
    for (const char* rel : {"_layouts/Blog_section_single_wide-layout.liquid",
                            "_layouts/Blog_section_single_narrow.liquid",
                            "_layouts/Blog_section_single_single.liquid"}) {
        SCOPED_TRACE(rel);
        std::string layout = p.file(rel);
        // An extra layout has to name the base layout and hold a content placeholder; without
        // these the page would lose its frame or its text.
        EXPECT_TRUE(text::starts_with(layout, "---\nlayout: base.liquid\n---\n"));
        EXPECT_NE(layout.find("{{ content }}"), std::string::npos);
    }
}

TEST(EleventyPipeline, ANavInsideMainIsNotAddedAgainByTheLayout) {
    // The fixture's nav stands inside main: the page carries its include,
    // the layout does not add a second one, bare body or not.
    EleventyProject bare("{}", "<body>");
    bare.convert();
    std::string base = bare.file("_layouts/base.liquid");
    EXPECT_EQ(base.find("nav.liquid"), std::string::npos) << base;
    // The footer stands outside main, so it does belong to the shared layout. This also shows that
    // the default includes ran and that the nav was left out by choice.
    EXPECT_NE(base.find("{% include \"footer.liquid\" %}"), std::string::npos);
    EXPECT_NE(bare.file("_layouts/home.liquid").find("{% include \"nav.liquid\" %}"),
              std::string::npos);

    // The same project with a class on the body tag, a separate case because the home page's body
    // tag is then not a bare one.
    EleventyProject with_class("{}", "<body class=\"home\">");
    with_class.convert();
    base = with_class.file("_layouts/base.liquid");
    EXPECT_EQ(base.find("nav.liquid"), std::string::npos);
    EXPECT_NE(base.find("{% include \"footer.liquid\" %}"), std::string::npos);
}

TEST(EleventyPipeline, LandingPagesAreWholePagesWithLfLineEnds) {
    EleventyProject p("{}", "<body>");
    p.convert();
    // The slug keeps its capital letter in the file name, unlike the section names.
    std::string landing = p.file("_layouts/Offer.liquid");
    // Starting with the doctype means there is no front matter, so Eleventy does not wrap this
    // page in the base layout. Either spelling of the doctype is accepted.
    EXPECT_TRUE(text::starts_with(landing, "<!DOCTYPE html>") ||
                text::starts_with(landing, "<!doctype html>"));
    // The expression contains double quotes, so the attribute around it has to use single quotes
    // to stay valid HTML.
    EXPECT_NE(landing.find("src='{{ \"/assets/a.png\" | url }}'"), std::string::npos);
    EXPECT_EQ(landing.find('\r'), std::string::npos);
}

}  // namespace
}  // namespace moxal
