/*
 * Runs the exporter against a tiny skeleton in a temporary directory and reads back the files it
 * writes. The order of calls follows a conversion: the skeleton is copied first, partials are
 * written before the pages and layouts that use them, default includes move shared parts into the
 * base layout, and finishing writes navigation and collections from what was gathered. The
 * exporter keeps state between these calls, such as the component names, the pagination partial
 * and the sections. Some helpers for stylesheets, includes and the read-me are also tested
 * directly on strings.
 */
#include "core/engines/astro/astro_exporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/engines/astro/astro_literal.h"
#include "core/engines/astro/astro_static_assets.h"
#include "core/project/manifest.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;
using fs_utils::read_file_bytes;
using fs_utils::write_file_bytes;

constexpr const char* kSkeletonBase = "---\n---\n<html><body>\n<slot />\n</body></html>\n";

// Builds a fresh exporter for each test. The member order matters: both paths are derived from
// dir, and the exporter is constructed from the paths and the adapter declared above it.
struct AstroFixture {
    fs_utils::TempDir dir;
    fs::path templates = dir.path() / "templates" / "astro";
    fs::path theme = dir.path() / "out" / "demo";
    AstroAdapter adapter;
    // The empty name in the section list is there to be dropped; section_names later returns just
    // blog and news.
    AstroExporter exporter{theme, templates, adapter, {"blog", "", "news"}};

    AstroFixture() {
        fs::path skeleton = templates / "theme_skeleton";
        write_file_bytes(skeleton / "src" / "layouts" / "BaseLayout.astro", kSkeletonBase);
        // The two project files are in the skeleton so that a test can show they are left out of
        // the theme.
        write_file_bytes(skeleton / "package.json", "{}");
        write_file_bytes(skeleton / "astro.config.mjs", "export default {};");
        exporter.init_from_skeleton();
    }
    std::string read(const std::string& rel) const { return read_file_bytes(theme / rel); }
};

TEST(AstroExporter, SkeletonWithoutProjectFiles) {
    AstroFixture f;
    EXPECT_EQ(f.exporter.section_names(), (std::vector<std::string>{"blog", "news"}));
    EXPECT_EQ(f.read("src/layouts/BaseLayout.astro"), kSkeletonBase);
    EXPECT_FALSE(fs::exists(f.theme / "package.json"));
    EXPECT_FALSE(fs::exists(f.theme / "astro.config.mjs"));

    // A second start clears the output folder, so files from an earlier run cannot mix with the
    // new ones.
    write_file_bytes(f.theme / "stale.txt", "old");
    f.exporter.init_from_skeleton();
    EXPECT_FALSE(fs::exists(f.theme / "stale.txt"));

    // The skeleton is looked for before the old output is cleared. With it gone the call throws,
    // and the file written here has to survive.
    fs::remove_all(f.templates);
    write_file_bytes(f.theme / "keep.txt", "kept");
    try {
        f.exporter.init_from_skeleton();
        // FAIL returns from the test at once, so the check after the handler runs only when the
        // expected error was thrown.
        FAIL() << "missing skeleton accepted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Astro theme skeleton not found at: " +
                                             fs::absolute(f.templates / "theme_skeleton").string());
    }
    EXPECT_TRUE(fs::exists(f.theme / "keep.txt"));
}

TEST(AstroExporter, PartialsBecomeComponentsExceptPagination) {
    AstroFixture f;
    f.exporter.write_partial("site-header", "<header>&copy; &lt;b&gt;</header>");
    // The reference to the header resolves because that partial was written just before; the
    // import then points to the same folder.
    f.exporter.write_partial("nav", "<nav>&lt;SiteHeader /&gt;</nav>");
    // Pagination is recognised whatever its case and is kept as text for later markers, without
    // becoming a file or a component name.
    f.exporter.write_partial("Pagination", "<nav class=\"p\"><a class=\"x\">1</a></nav>");
    EXPECT_EQ(f.read("src/components/SiteHeader.astro"), "<header>\u00a9 <b></header>");
    EXPECT_EQ(
        f.read("src/components/Nav.astro"),
        "---\nimport SiteHeader from \"./SiteHeader.astro\";\n---\n<nav><SiteHeader /></nav>");
    EXPECT_FALSE(fs::exists(f.theme / "src/components/Pagination.astro"));
    EXPECT_EQ(f.exporter.pagination_template(), "<nav class=\"p\"><a class=\"x\">1</a></nav>");
    EXPECT_EQ(f.exporter.component_names(), (std::vector<std::pair<std::string, std::string>>{
                                                {"site-header", "SiteHeader"}, {"nav", "Nav"}}));
    // A later partial replaces the remembered one, so the markers replaced after this call take
    // the new look.
    f.exporter.write_partial("pagination", "<div class=\"later\"><a>1</a></div>");
    EXPECT_EQ(f.exporter.pagination_template(), "<div class=\"later\"><a>1</a></div>");
}

TEST(AstroExporter, PagesArePreparedForTheirPlace) {
    AstroFixture f;
    f.exporter.write_partial("nav", "<nav></nav>");
    // The placeholder stands for the layout's path, which depends on where the page is written:
    // one level up from here, two levels up for the blog page below. The escaped markup is decoded
    // in the same step, and the import for Nav joins the one already there.
    f.exporter.write_template(
        "src/pages/index.astro",
        "---\nimport BaseLayout from \"__MOXAL_ASTRO_BASE_LAYOUT__\";\n---\n<BaseLayout>\n"
        "&lt;Nav /&gt;{a &amp;&amp; (\n<p>x</p>\n)}\n</BaseLayout>\n");
    EXPECT_EQ(f.read("src/pages/index.astro"),
              "---\nimport BaseLayout from \"../layouts/BaseLayout.astro\";\n"
              "import Nav from \"../components/Nav.astro\";\n---\n<BaseLayout>\n"
              "<Nav />{a && (\n<p>x</p>\n)}\n</BaseLayout>\n");

    // The target's name makes this an entry route, so three more changes apply: the route script
    // is added, the static category becomes an expression and the slot becomes the entry's
    // content.
    f.exporter.write_template(
        "src/pages/blog/[...slug].astro",
        "---\nimport BaseLayout from \"__MOXAL_ASTRO_BASE_LAYOUT__\";\n---\n"
        "<BaseLayout>\n<p>Category: Design</p>\n&lt;slot /&gt;\n</BaseLayout>\n");
    std::string single = f.read("src/pages/blog/[...slug].astro");
    EXPECT_TRUE(
        single.starts_with("---\nimport BaseLayout from \"../../layouts/BaseLayout.astro\";\n"
                           "import { getCollection, render } from \"astro:content\";\n"))
        << single;
    EXPECT_TRUE(
        single.ends_with("---\n<BaseLayout>\n<p>Category: {taxonomyValue(Astro.props)}</p>\n"
                         "<Content />\n</BaseLayout>\n"))
        << single;
    // The start and end are compared exactly; the helper between them is only looked for, at the
    // beginning of a line.
    EXPECT_NE(single.find("\nconst taxonomyValue = "), std::string::npos);

    // Landing pages are final: only a pagination marker would be replaced.
    const std::string landing = "<!doctype html><p>&copy; <a href=\"x\">{x}</a></p>";
    // The last argument marks the text as final, so the reference and the braces, which would be
    // changed on other pages, stay as they are.
    f.exporter.write_template("src/pages/launch.astro", landing, true);
    EXPECT_EQ(f.read("src/pages/launch.astro"), landing);

    // A target has to stay inside the theme folder: a path that climbs out of it and an absolute
    // path are both refused with an exception.
    EXPECT_THROW(f.exporter.write_template("../escape.astro", "x"), Error);
    EXPECT_THROW(f.exporter.write_template("/abs.astro", "x"), Error);
}

TEST(AstroExporter, Layouts) {
    AstroFixture f;
    f.exporter.write_partial("head", "<head></head>");
    f.exporter.write_partial("footer", "<footer></footer>");
    // The name base maps to BaseLayout.astro, so the layout copied from the skeleton is replaced.
    f.exporter.write_layout("base",
                            "<!doctype html>\n<html>&lt;Head /&gt;<body><main>\n"
                            "&lt;slot /&gt;\n</main>&lt;Footer /&gt;</body></html>");
    EXPECT_EQ(f.read("src/layouts/BaseLayout.astro"),
              "---\nimport Footer from \"../components/Footer.astro\";\n"
              "import Head from \"../components/Head.astro\";\n---\n<!doctype html>\n"
              "<html><Head /><body><main>\n<slot />\n</main><Footer /></body></html>");

    // Inside a layout the BaseLayout wrapper and the frontmatter that came with it are removed,
    // and only the inner markup is kept.
    const std::string wrapped =
        "---\nimport BaseLayout from \"__X__\";\nconst a = 1;\n---\n"
        "<BaseLayout>\n<article>&lt;slot /&gt;</article>\n</BaseLayout>\n";
    f.exporter.write_layout("single", wrapped);
    EXPECT_EQ(f.read("src/layouts/SingleLayout.astro"), "<article><slot /></article>");
    // The name Wide is used as it stands, while single became SingleLayout. The text has no slot,
    // so one is appended; without it the layout would have nowhere to show the page's content. The
    // import for Footer is added after the wrapper is gone.
    f.exporter.write_layout("Wide", "<BaseLayout>\n<div>&lt;Footer /&gt;</div>  \n</BaseLayout>");
    EXPECT_EQ(
        f.read("src/layouts/Wide.astro"),
        "---\nimport Footer from \"../components/Footer.astro\";\n---\n<div><Footer /></div>\n"
        "<slot />\n");
}

TEST(AstroExporter, DefaultIncludesMoveChromeIntoTheBaseLayout) {
    AstroFixture f;
    f.exporter.write_partial("nav", "<nav></nav>");
    f.exporter.write_partial("footer", "<footer></footer>");
    // This page brings its own menu and footer, in self-closing and paired form. Both have to go
    // once the base layout shows them, together with their imports and the blank lines they leave.
    f.exporter.write_template(
        "src/pages/index.astro",
        "---\nimport BaseLayout from \"__MOXAL_ASTRO_BASE_LAYOUT__\";\n---\n"
        "<BaseLayout>\n&lt;Nav /&gt;\n\n\n<p>x</p>\n&lt;Footer&gt;&lt;/Footer&gt;"
        "\n</BaseLayout>\n");
    f.exporter.write_template("src/pages/blog/about.astro", "<p>no chrome</p>\n\n\n\n<p>y</p>");
    // Replaces the skeleton's layout by one with a capital BODY tag and an attribute, since the
    // insertion point has to be found in that form too.
    write_file_bytes(f.theme / "src/layouts/BaseLayout.astro",
                     "<html><BODY class=\"x\"><slot /></body></html>");
    // Names are trimmed and matched without regard to case. The menu goes right after the opening
    // body tag, the footer and scripts go before the closing one, and sidebar adds nothing.
    f.exporter.ensure_default_includes({" Nav", "footer", "scripts", "sidebar"});
    EXPECT_EQ(f.read("src/layouts/BaseLayout.astro"),
              "---\nimport Footer from \"../components/Footer.astro\";\n"
              "import Nav from \"../components/Nav.astro\";\n---\n"
              "<html><BODY class=\"x\">\n<Nav /><slot /><Footer />\n<Scripts />\n</body></html>");
    EXPECT_EQ(f.read("src/pages/index.astro"),
              "---\nimport BaseLayout from \"../layouts/BaseLayout.astro\";\n---\n<BaseLayout>\n"
              "<p>x</p>\n</BaseLayout>\n");
    // Runs of blank lines shrink to one even in a page that had nothing to remove: three empty
    // lines become one.
    EXPECT_EQ(f.read("src/pages/blog/about.astro"), "<p>no chrome</p>\n\n<p>y</p>");

    // Without a base layout nothing happens, pages included.
    fs::remove(f.theme / "src/layouts/BaseLayout.astro");
    // With no layout to take over the menu, removing it from the page would lose it, so the page
    // has to stay exactly as written, blank lines included.
    write_file_bytes(f.theme / "src/pages/x.astro", "<Nav />\n\n\n");
    f.exporter.ensure_default_includes({"nav"});
    EXPECT_EQ(f.read("src/pages/x.astro"), "<Nav />\n\n\n");
    // Supplies a minimal layout when none exists, so that the pages' import of it can be resolved.
    f.exporter.ensure_fallbacks();
    EXPECT_EQ(f.read("src/layouts/BaseLayout.astro"),
              "---\n---\n<!doctype html>\n<html lang=\"en\">\n"
              "  <head><meta charset=\"utf-8\" /></head>\n  <body><slot /></body>\n</html>\n");
}

// The base layout is prepared once: adding the default includes must neither
// decode the template's references again nor read its quoted braces as code.
TEST(AstroExporter, DefaultIncludesKeepTheLayoutsTemplateText) {
    AstroFixture f;
    f.exporter.write_partial("nav", "<nav></nav>");
    // The two markers enclose template text that has to reach the output character for character.
    // They do not appear in the written file themselves.
    const std::string open(astro::kLiteralOpen);
    const std::string close(astro::kLiteralClose);
    // Both values would show a second pass. Decoding again would turn `&amp;amp;` into `&amp;` and
    // end the first attribute at its inner quotes; unquoting would make `{x}` an expression.
    const std::string values = "data-b=\"say &quot;hi&quot; &amp;amp;\" title=\"{x}\"";
    f.exporter.write_layout(
        "base", "<html><body data-b=\"" + open + "say &quot;hi&quot; &amp;amp;" + close +
                    "\" title=\"" + open + "{x}" + close + "\">\n{{ content }}\n</body></html>");
    // The first check covers the writing of the layout, the second one the includes added later,
    // so a failure tells which step changed the values.
    EXPECT_THAT(f.read("src/layouts/BaseLayout.astro"), testing::HasSubstr(values));
    f.exporter.ensure_default_includes({"nav"});
    std::string layout = f.read("src/layouts/BaseLayout.astro");
    EXPECT_THAT(layout, testing::HasSubstr("<body " + values + ">\n<Nav />"));
    EXPECT_THAT(layout, testing::HasSubstr("import Nav from \"../components/Nav.astro\";"));
}

TEST(AstroExporter, DefaultIncludesWithoutABody) {
    // With no body tag there is no place for the menu, and it is left out. The footer and scripts
    // go to the end, after the trailing line breaks are cut down to one.
    EXPECT_EQ(astro_add_default_includes("<div><slot /></div>\n\n",
                                         {{"nav", "Nav"}, {"footer", "Foot"}, {"scripts", "S"}}),
              "<div><slot /></div>\n<Foot />\n<S />\n");
    // A component that the layout already uses is not inserted a second time, even when it is
    // spelled without the blank.
    EXPECT_EQ(astro_add_default_includes("<body><Nav/></body>", {{"nav", "Nav"}}),
              "<body><Nav/></body>");
    // The import goes with the tag, attributes on the tag do not prevent a match, and the empty
    // lower-case pair is removed as well. Lines left empty disappear, so only the outer div
    // remains.
    EXPECT_EQ(astro_remove_components("import Nav from '../components/Nav.astro';\n"
                                      "<div>\n  <Nav class=\"a\" />\n  <nav></nav>\n</div>",
                                      {"Nav"}),
              "<div>\n</div>");
}

TEST(AstroExporter, StaticFoldersUnderPublicAssets) {
    AstroFixture f;
    fs::path src = f.dir.path() / "input";
    // The stylesheet lies in css, so "../img/bg.png" leads to the img folder beside it and becomes
    // /assets/img/bg.png. The rewritten file ends in a plain line feed, while plain.css, which has
    // no address to change, keeps its original line ending.
    write_file_bytes(src / "assets" / "css" / "main.css", "a{background:url(../img/bg.png)}\r\n");
    write_file_bytes(src / "assets" / "img" / "bg.png", "png");
    write_file_bytes(src / "styles" / "site.css", "b{src:url('fonts/f.woff?v=2#x')}");
    write_file_bytes(src / "styles" / "plain.css", "c{color:red}\r\n");
    write_file_bytes(f.theme / "public" / "assets" / "other.txt", "stays");
    // The assets folder is merged into public/assets itself, so the file already there stays.
    // Another folder goes into a sub-folder of its own name, and a missing one is passed over
    // without an error.
    f.exporter.copy_static_folder(src / "assets");
    f.exporter.copy_static_folder(src / "styles");
    f.exporter.copy_static_folder(src / "missing");
    EXPECT_EQ(f.read("public/assets/css/main.css"), "a{background:url(/assets/img/bg.png)}\n");
    EXPECT_EQ(f.read("public/assets/img/bg.png"), "png");
    EXPECT_EQ(f.read("public/assets/other.txt"), "stays");
    EXPECT_EQ(f.read("public/assets/styles/site.css"),
              "b{src:url('/assets/styles/fonts/f.woff?v=2#x')}");
    EXPECT_EQ(f.read("public/assets/styles/plain.css"), "c{color:red}\r\n");
    // A folder copied under its own name replaces the folder of that name.
    write_file_bytes(src / "img" / "new.png", "new");
    f.exporter.copy_static_folder(src / "img");
    EXPECT_FALSE(fs::exists(f.theme / "public/assets/img/bg.png"));
    EXPECT_EQ(f.read("public/assets/img/new.png"), "new");
}

TEST(AstroExporter, StylesheetAddressesStayInsideTheCopiedFolder) {
    struct Case {
        const char* url;
        // The stylesheet's folder within the copied folder, where "." is its top. The next two
        // fields are the copied folder's name and the address it is served from.
        const char* css_folder;
        const char* folder;
        const char* prefix;
        const char* expected;  // nullptr: unchanged
    };
    // In the third case "../img/bg.png" seen from css gives img/bg.png, so the address is
    // /assets/img/bg.png. Steps above the top are dropped, which is how the fourth ends at
    // /assets/etc/x.png. A path that names the copied folder again does not repeat it: "css/a.png"
    // gives /assets/css/a.png. Rooted addresses are only tidied, and queries and fragments are
    // kept. A full address, a data address, a lone fragment and an empty text give no value.
    const Case cases[] = {
        {"img/a.png", ".", "css", "/assets/css", "/assets/css/img/a.png"},
        {"../css/fonts/f.woff?v=2#x", ".", "css", "/assets/css", "/assets/css/fonts/f.woff?v=2#x"},
        {"../img/bg.png", "css", "assets", "/assets", "/assets/img/bg.png"},
        {"../../../etc/x.png", "css", "assets", "/assets", "/assets/etc/x.png"},
        {"../css", ".", "css", "/assets/css", "/assets/css/"},
        {"css/a.png", ".", "css", "/assets/css", "/assets/css/a.png"},
        {"/img//./x/../y.png", ".", "css", "/assets/css", "/img/y.png"},
        {"?#iefix", "fonts", "assets", "/assets", "/assets/fonts?#iefix"},
        {" https://cdn.example/x.png", ".", "css", "/assets/css", nullptr},
        {"data:image/png;base64,AA", ".", "css", "/assets/css", nullptr},
        {"#frag", ".", "css", "/assets/css", nullptr},
        {"", ".", "css", "/assets/css", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<std::string> url =
            astro::astro_css_url(c.url, c.css_folder, c.folder, c.prefix);
        EXPECT_EQ(url, c.expected ? std::optional<std::string>(c.expected) : std::nullopt) << c.url;
    }
    // The url() form is reduced to a plain string and the media condition after it stays. Each
    // import keeps the kind of quotes it had.
    EXPECT_EQ(astro::rewrite_stylesheet("@import url(\"reset.css\") screen;\n@import 'x.css';",
                                        "css", "assets", "/assets"),
              "@import \"/assets/css/reset.css\" screen;\n@import '/assets/css/x.css';");
}

TEST(AstroExporter, ReadMe) {
    AstroFixture f;
    f.exporter.write_theme_metadata("  Northlight ");
    EXPECT_EQ(f.read("README.md"),
              "# Northlight\n\nGenerated by Moxal as an Astro theme bundle.\n\n"
              "Copy `src/` and `public/` into a fresh Astro project.\n"
              "The generated `src/pages/index.astro` replaces the Astro starter default home "
              "page.\n"
              "Project-level files (`package.json`, `astro.config.mjs`) are intentionally not "
              "generated.\n\n"
              "Content collections read Markdown (`.md`) entries, in sub-folders too "
              "(`posts/2024/old.md` is built at `/posts/2024/old/`).\n"
              "`.mdx` entries need the MDX integration: run `npx astro add mdx`. Without it "
              "Astro skips them with the warning \"No entry type found\".\n");
    // A blank project name falls back to a fixed heading instead of leaving the title empty.
    EXPECT_TRUE(astro_readme(" ").starts_with("# Moxal Astro Theme Bundle\n"));
}

TEST(AstroExporter, FinishingWritesNavigationAndCollections) {
    AstroFixture f;
    fs::path src = f.dir.path() / "input";
    write_file_bytes(src / "Blog" / "one.md", "---\ntitle: One\n---\n");
    write_file_bytes(src / "cases" / "a.mdx", "x");
    // The copied folder is remembered with its spelling, which finalize_project needs later for
    // the collection's base folder.
    EXPECT_TRUE(f.exporter.copy_section_content(src, "Blog"));
    EXPECT_TRUE(f.exporter.copy_section_content(src, "cases"));
    // A section without a folder is not an error, as it may simply have no entries. A name that
    // leads out of the input is refused with an exception.
    EXPECT_TRUE(f.exporter.copy_section_content(src, "missing"));
    EXPECT_THROW(f.exporter.copy_section_content(src, ".."), Error);
    f.exporter.write_partial("nav", "<nav><ul><li><a href=\"/\">Start</a></li></ul></nav>");
    Manifest manifest = Manifest::from_json(
        parse_json(R"({"engine": "astro", "folders": [{"path": "Blog", "role": "section"}]})"));
    // The manifest lists only Blog, yet the menu also gets news from the exporter's section list
    // and cases from the copied content. The entry found in the nav partial is kept beside them.
    EXPECT_TRUE(f.exporter.finalize_project(manifest));

    std::string navigation = f.read("src/config/navigation.ts");
    EXPECT_NE(navigation.find("\"title\": \"Start\",\n    \"url\": \"/\""), std::string::npos);
    EXPECT_NE(navigation.find("\"url\": \"/blog/\""), std::string::npos);
    EXPECT_NE(navigation.find("\"url\": \"/news/\""), std::string::npos);
    EXPECT_NE(navigation.find("\"url\": \"/cases/\""), std::string::npos);
    EXPECT_TRUE(f.read("src/components/Nav.astro")
                    .starts_with("---\nimport { navigation } from \"../config/navigation\";\n"));

    std::string config = f.read("src/content.config.ts");
    // The content base keeps the capital of the copied folder although the collection is called
    // blog. For news nothing was copied, so the section's own name serves as the folder.
    EXPECT_NE(config.find("base: \"./src/content/Blog\""), std::string::npos) << config;
    EXPECT_NE(config.find("base: \"./src/content/news\""), std::string::npos);
    // Sections given to the exporter come first, followed by the one that only copying made known.
    EXPECT_TRUE(
        config.ends_with("export const collections = { \"blog\": blogCollection, \"news\": "
                         "newsCollection, \"cases\": casesCollection };\n"))
        << config;

    // An existing configuration is the site's own.
    write_file_bytes(f.theme / "src/content.config.ts", "mine");
    // Finishing a second time must not overwrite a configuration file that is already present,
    // whatever it contains.
    f.exporter.finalize_project(manifest);
    EXPECT_EQ(f.read("src/content.config.ts"), "mine");
}

}  // namespace
}  // namespace moxal
