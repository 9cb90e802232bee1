/*
 * Drives the exporter that writes a WordPress theme folder, from copying the skeleton to the last
 * corrections. Layouts, templates and partials come first, then ensure_fallbacks fills in what is
 * still absent, and finalize_project adjusts the result. The later steps work from the files on
 * disk, so a test can prepare a state by writing into the theme directly. That also makes the
 * order count: a fallback written too early or too late changes what the next step finds.
 */
#include "core/engines/wordpress/wordpress_exporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engines/layout_main.h"
#include "core/engines/wordpress/wp_theme_text.h"
#include "core/project/manifest.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"
#include "support/test_paths.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;
using fs_utils::read_file_bytes;
using fs_utils::TempDir;
using fs_utils::write_file_bytes;

// Non-raw files are written with the platform's line ends.
std::string native(std::string_view s) {
    return text::replace_all(s, "\n", fs_utils::native_line_end());
}

fs::path repo_templates_root() {
    return test::source_dir() / "data" / "templates" / "wordpress";
}

// Gives each test an empty temporary folder and an exporter aimed at its "theme" subfolder, with
// the repository's templates as the source. The theme folder does not exist until something writes
// into it.
class WordPressExporterTest : public ::testing::Test {
  protected:
    fs::path theme() const { return dir_.path() / "theme"; }
    // Line ends are brought to "\n" here. Tests that are about exact bytes call read_file_bytes
    // themselves.
    std::string read(const std::string& rel) const {
        return text::replace_all(read_file_bytes(theme() / rel), "\r\n", "\n");
    }
    bool has(const std::string& rel) const { return fs::exists(theme() / rel); }
    Manifest manifest(const std::string& json) const {
        return Manifest::from_json(parse_json(json));
    }

    // Must stay above exporter_: members are initialised in the order of declaration, and the
    // exporter's initialiser already calls dir_.path().
    TempDir dir_;
    WordPressExporter exporter_{dir_.path() / "theme", repo_templates_root()};
};

// Bytes are compared, so the copy may not convert line ends. The folder is emptied rather than
// overlaid, which is why stale.php is gone afterwards.
TEST_F(WordPressExporterTest, InitCopiesTheSkeletonOverAnyEarlierTheme) {
    write_file_bytes(theme() / "stale.php", "from an earlier conversion");
    exporter_.init_from_skeleton();
    for (const char* file :
         {"footer.php", "functions.php", "header.php", "index.php", "style.css"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(read_file_bytes(theme() / file),
                  read_file_bytes(repo_templates_root() / "theme_skeleton" / file));
    }
    EXPECT_FALSE(has("stale.php"));
}

// The skeleton has to be looked for before the old theme is removed, or a wrong templates path
// would cost the user the earlier result. The message names the absolute path that was tried.
TEST_F(WordPressExporterTest, MissingSkeletonFailsAndLeavesTheOldThemeAlone) {
    write_file_bytes(theme() / "style.css", "old");
    fs::path templates = dir_.path() / "templates" / "wordpress";
    WordPressExporter exporter(theme(), templates);
    try {
        exporter.init_from_skeleton();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "WordPress theme skeleton not found at: " +
                                             fs::absolute(templates / "theme_skeleton").string() +
                                             "\nExpected: <templates_root>/theme_skeleton");
    }
    EXPECT_EQ(read_file_bytes(theme() / "style.css"), "old");
}

// The layout is cut at the content placeholder: what stands before it becomes header.php and what
// follows becomes footer.php. wp_head() goes before </head> and wp_footer() before </body>, unless
// the call is there already. In the first row the title element is removed too, although it is in
// capitals, has an attribute and spans two lines.
TEST_F(WordPressExporterTest, ScaffoldSplitsIntoHeaderAndFooter) {
    struct Case {
        const char* name;
        const char* layout;
        const char* header;
        const char* footer;
    };
    const Case cases[] = {
        // The theme declares 'title-tag': wp_head() prints each page's title.
        {"inline head, plain placeholder",
         "<html><head>\n  <TITLE lang=\"en\">T\n</title>\n</head><body>\n<main>\n"
         "<!-- MOXAL_CONTENT -->\n</main>\n</body></html>",
         "<html><head>\n  <?php wp_head(); ?>\n</head><body>\n<main>\n",
         "\n</main>\n  <?php wp_footer(); ?>\n</body></html>"},
        {"escaped placeholder, calls already there",
         "<head><?php wp_head(); ?></head><main>&lt;!-- MOXAL_CONTENT --&gt;</main>"
         "<?php wp_footer(); ?></body>",
         "<head><?php wp_head(); ?></head><main>", "</main><?php wp_footer(); ?></body>"},
        {"head as a partial: no </head> in the header",
         "<html><?php get_template_part('template-parts/head'); ?><body><main>"
         "<!-- MOXAL_CONTENT --></main></body></html>",
         "<html><?php get_template_part('template-parts/head'); ?><body><main>",
         "</main>  <?php wp_footer(); ?>\n</body></html>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restoring the skeleton for each row makes sure that the files read below were written by
        // this row's layout.
        exporter_.init_from_skeleton();
        exporter_.write_layout("base", c.layout);
        EXPECT_EQ(read("header.php"), c.header);
        EXPECT_EQ(read("footer.php"), c.footer);
    }
}

// Without a placeholder there is no place to cut, so neither half is written and the skeleton's
// files stay.
TEST_F(WordPressExporterTest, ScaffoldWithoutPlaceholderKeepsTheSkeletonFiles) {
    exporter_.init_from_skeleton();
    exporter_.write_layout("base", "<html><body><main>no placeholder</main></body></html>");
    EXPECT_EQ(read_file_bytes(theme() / "header.php"),
              read_file_bytes(repo_templates_root() / "theme_skeleton" / "header.php"));
    // Empty halves are not written either.
    exporter_.write_layout("base", "<!-- MOXAL_CONTENT --><footer></footer>");
    EXPECT_EQ(read_file_bytes(theme() / "header.php"),
              read_file_bytes(repo_templates_root() / "theme_skeleton" / "header.php"));
    EXPECT_EQ(read("footer.php"), "<footer></footer>");
}

// The "single" and "page" layouts both land in page.php, so the later one wins. Another name such
// as "archive-x" becomes a file of that name.
TEST_F(WordPressExporterTest, LayoutsTemplatesAndPartialsLandAtTheirPaths) {
    exporter_.write_layout("single", "S");
    EXPECT_EQ(read("page.php"), "S");
    exporter_.write_layout("page", "P");
    EXPECT_EQ(read("page.php"), "P");
    exporter_.write_layout("archive-x", "A");
    EXPECT_EQ(read("archive-x.php"), "A");
    exporter_.write_template("blog/wide.html", "line\nend\n");
    EXPECT_EQ(read_file_bytes(theme() / "blog" / "wide.html"), native("line\nend\n"));
    // The third argument asks for raw output: "\n" stays "\n" on any platform, while the call
    // above converts it to the platform's line end.
    exporter_.write_template("template-x.php", "raw\nend\n", true);
    EXPECT_EQ(read_file_bytes(theme() / "template-x.php"), "raw\nend\n");
    exporter_.write_partial("nav", "<nav></nav>");
    EXPECT_EQ(read("template-parts/nav.php"), "<nav></nav>");
    // A path that climbs out of the theme folder is refused with an error.
    EXPECT_THROW(exporter_.write_template("../outside.php", "x"), Error);
}

// A head partial loses its title and gains wp_head() before </head>, which matters for layouts
// that include the head as a partial and so have no </head> in header.php.
TEST_F(WordPressExporterTest, HeadAndPaginationPartialsAreCompleted) {
    exporter_.write_partial("head", "<head><title>T</title><meta charset=\"utf-8\"/></head>");
    EXPECT_EQ(read("template-parts/head.php"),
              "<head><meta charset=\"utf-8\"/>  <?php wp_head(); ?>\n</head>");
    // The name is recognised in spite of its capital, and the file keeps that capital. The outer
    // nav stays with its class and gains a label, while the links inside come from
    // paginate_links().
    exporter_.write_partial("Pagination", "<nav class=\"pager\"><a class=\"pl\">1</a></nav>");
    std::string pager = read("template-parts/Pagination.php");
    EXPECT_NE(pager.find("paginate_links(array("), std::string::npos);
    EXPECT_NE(pager.find("<nav class=\"pager\" aria-label=\"Pagination\">"), std::string::npos);
}

// The contents of "assets" go straight into the theme's assets folder, while another folder lands
// below it under its own name. A source folder that does not exist is passed over without an
// error. The url() in the stylesheet is compared unchanged, as the copy keeps relative positions
// within assets.
TEST_F(WordPressExporterTest, StaticFoldersMergeAssetsAndCopyOthersUnchanged) {
    fs::path src = dir_.path() / "src";
    const std::string css = "body { background: url(../img/bg.png); }\n";
    write_file_bytes(src / "assets" / "css" / "site.css", css);
    write_file_bytes(src / "assets" / "js" / "main.js", "js");
    write_file_bytes(src / "Fonts" / "a.woff2", "font");
    write_file_bytes(theme() / "assets" / "css" / "stale.css", "stale");
    write_file_bytes(theme() / "assets" / "keep.txt", "kept");
    exporter_.copy_static_folder(src / "assets");
    exporter_.copy_static_folder(src / "Fonts");
    exporter_.copy_static_folder(src / "missing");
    EXPECT_EQ(read_file_bytes(theme() / "assets" / "css" / "site.css"), css);
    EXPECT_FALSE(has("assets/css/stale.css"));  // a merged folder replaces its namesake
    EXPECT_EQ(read_file_bytes(theme() / "assets" / "keep.txt"), "kept");
    EXPECT_EQ(read_file_bytes(theme() / "assets" / "js" / "main.js"), "js");
    EXPECT_EQ(read_file_bytes(theme() / "assets" / "Fonts" / "a.woff2"), "font");
}

// Starting from no theme at all, the step writes the files a theme needs, with page.php and
// single.php sharing one text.
TEST_F(WordPressExporterTest, FallbacksCompleteTheTemplateHierarchy) {
    exporter_.ensure_fallbacks();
    EXPECT_EQ(read("header.php"), wordpress::kFallbackHeader);
    EXPECT_EQ(read("footer.php"), wordpress::kFallbackFooter);
    EXPECT_EQ(read("index.php"), wordpress::kFallbackIndex);
    EXPECT_EQ(read("page.php"), wordpress::kFallbackPage);
    EXPECT_EQ(read("single.php"), wordpress::kFallbackPage);
    EXPECT_EQ(read("style.css"), wordpress::style_css_header("Moxal Theme"));
    EXPECT_EQ(read("functions.php").substr(0, 6), "<?php\n");
    for (const char* file : {"category.php", "tag.php", "archive.php"}) {
        EXPECT_FALSE(has(file)) << file;  // only with a posts list
    }
}

// home.php is the posts list, so it is copied to category.php and archive.php, which were absent.
// tag.php and single.php were written before and keep their own text.
TEST_F(WordPressExporterTest, FallbacksCopyTheBlogIndexAndKeepWrittenTemplates) {
    exporter_.write_template("home.php", "HOME");
    exporter_.write_template("tag.php", "TAG");
    exporter_.write_template("single.php", "SINGLE");
    exporter_.ensure_fallbacks();
    EXPECT_EQ(read("category.php"), "HOME");
    EXPECT_EQ(read("archive.php"), "HOME");
    EXPECT_EQ(read("tag.php"), "TAG");
    EXPECT_EQ(read("single.php"), "SINGLE");
}

// nav goes directly after <body>, footer and scripts go before </body> in that order. The sidebar
// gets a file of its own and no include in either half. With no id given, that file uses
// primary-sidebar.
TEST_F(WordPressExporterTest, DefaultIncludesAddNavFooterScriptsAndTheSidebarShim) {
    exporter_.write_template("header.php", "<html><body>\n<main>");
    exporter_.write_template("footer.php", "</main>\n</body></html>");
    exporter_.ensure_default_includes({"nav", "footer", "scripts", "sidebar"});
    EXPECT_EQ(read("header.php"),
              "<html><body>\n  <?php get_template_part('template-parts/nav'); ?>\n<main>");
    EXPECT_EQ(read("footer.php"),
              "</main>\n  <?php get_template_part('template-parts/footer'); ?>\n"
              "  <?php get_template_part('template-parts/scripts'); ?>\n</body></html>");
    EXPECT_NE(read("sidebar.php").find("is_active_sidebar('primary-sidebar')"), std::string::npos);
    // A second run adds nothing.
    exporter_.ensure_default_includes({"nav", "footer", "scripts"});
    EXPECT_EQ(read("header.php"),
              "<html><body>\n  <?php get_template_part('template-parts/nav'); ?>\n<main>");
}

// Only a plain <body> tag is taken as the place for nav, so a header whose body has a class is
// left as it is. A footer without </body> still gets its include, added at the end.
TEST_F(WordPressExporterTest, DefaultIncludesNeedABareBodyTagAndAppendWithoutOne) {
    exporter_.write_template("header.php", "<body class=\"home\">");
    exporter_.write_template("footer.php", "<footer></footer>");
    exporter_.ensure_default_includes({"nav", "footer"});
    EXPECT_EQ(read("header.php"), "<body class=\"home\">");
    EXPECT_EQ(read("footer.php"),
              "<footer></footer>\n<?php get_template_part('template-parts/footer'); ?>\n");
    EXPECT_FALSE(has("sidebar.php"));
}

// A leading comment is replaced together with the blank lines around it, and the rules below it
// stay. The theme name is trimmed before use.
TEST_F(WordPressExporterTest, ThemeMetadataReplacesTheStyleHeaderAndWritesTheReadme) {
    exporter_.write_template("style.css", "\n/* old header */\n\nbody { color: red; }\n");
    exporter_.write_theme_metadata("  Northlight  ");
    EXPECT_EQ(read("style.css"),
              wordpress::style_css_header("Northlight") + "body { color: red; }\n");
    std::string readme = read("README.md");
    EXPECT_EQ(readme.substr(0, readme.find("## ")),
              "# Moxal WordPress Theme\n\nTheme: Northlight\n\n");

    // Here there is no old header to replace, so the new one is put in front, and the empty name
    // falls back to "Moxal Theme".
    exporter_.write_template("style.css", "body {}\n");
    exporter_.write_theme_metadata("");
    EXPECT_EQ(read("style.css"), wordpress::style_css_header("Moxal Theme") + "body {}\n");
    // A comment end in the name cannot end the header early.
    EXPECT_EQ(wordpress::style_css_header("A */ b").substr(0, 22), "/*\nTheme Name: A * / b");
}

// Only the last part of the wanted name is used, so "../../evil.png" stays in the theme as
// evil.png. Its extension must match that of the source, ignoring case: cover.jpg for a PNG file
// gives way to screenshot.png, but cover.PNG is kept. A missing name also gives screenshot.png.
TEST_F(WordPressExporterTest, ScreenshotNameFollowsTheManifest) {
    fs::path src = dir_.path() / "src";
    write_file_bytes(src / "shots" / "cover.png", "PNG");
    struct Case {
        const char* screenshot;
        const char* written;  // nullptr: nothing written
    };
    const Case cases[] = {
        {R"({"path": "shots/cover.png", "name": "cover.jpg"})", "screenshot.png"},
        {R"({"path": "shots/cover.png", "name": "shots/cover.PNG"})", "cover.PNG"},
        {R"({"path": "shots/cover.png", "name": "../../evil.png"})", "evil.png"},
        {R"({"path": " shots/cover.png "})", "screenshot.png"},
        {R"({"path": "shots/missing.png"})", nullptr},
        {R"({"path": ""})", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenshot);
        // Removed for each row, so that the check for "nothing written" can test the theme folder
        // itself: a missing or empty path must not even create it.
        fs::remove_all(theme());
        exporter_.ensure_theme_screenshot(
            manifest(std::string(R"({"engine": "wp", "themeScreenshot": )") + c.screenshot + "}"),
            src);
        if (c.written == nullptr) {
            EXPECT_FALSE(fs::exists(theme()));
        } else {
            EXPECT_EQ(read_file_bytes(theme() / c.written), "PNG");
        }
    }
    fs::path absolute = dir_.path() / "abs.png";
    write_file_bytes(absolute, "ABS");
    // An absolute path is used as it stands and not looked up below src. generic_string() writes
    // forward slashes, which need no escaping inside the JSON text.
    exporter_.ensure_theme_screenshot(manifest(R"({"engine": "wp", "themeScreenshot": {"path": ")" +
                                               absolute.generic_string() + "\"}}"),
                                      src);
    EXPECT_EQ(read_file_bytes(theme() / "screenshot.png"), "ABS");
}

// Both templates are written when the manifest asks for them as a whole, or when a single page
// sets generatePageBuilderPage. An explicit false counts the same as no entry.
TEST_F(WordPressExporterTest, PageBuilderTemplatesOnlyWhenAsked) {
    struct Case {
        const char* manifest;
        bool written;
    };
    const Case cases[] = {
        {R"({"engine": "wp"})", false},
        {R"({"engine": "wp", "pageBuilderTemplates": false})", false},
        {R"({"engine": "wp", "pageBuilderTemplates": true})", true},
        {R"({"engine": "wp", "pages": [{"path": "a.html", "role": "page",
             "generatePageBuilderPage": true}]})",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manifest);
        fs::remove_all(theme());
        exporter_.finalize_project(manifest(c.manifest));
        EXPECT_EQ(has("template-pagebuilder-blank.php"), c.written);
        EXPECT_EQ(has("template-pagebuilder.php"), c.written);
    }
    // Reads what the last row left behind, since the theme is removed only at the start of a row.
    EXPECT_EQ(read_file_bytes(theme() / "template-pagebuilder.php"), wordpress::kPageBuilderFramed);
}

// header.php leaves the template's main open: the templates it frames write
// theirs as a div, so that a built page holds one main.
TEST_F(WordPressExporterTest, PagesInsideTheHeadersMainHoldNoMainOfTheirOwn) {
    // The opening tag is in capitals and has an attribute, so the search for it cannot rely on a
    // plain "<main>".
    write_file_bytes(theme() / "header.php", "<body>\n<MAIN id=\"content\">\n");
    write_file_bytes(theme() / "footer.php", "</main>\n</body>\n");
    write_file_bytes(theme() / "search.php",
                     "<?php get_header(); ?>\n<main class=\"search\"><p>x</p></main >\n"
                     "<?php get_footer(); ?>\n");
    const std::string copied = "<html><body><main>x</main></body></html>\n";
    write_file_bytes(theme() / "template-launch.php", copied);
    // The fallbacks have to exist before finalize_project runs, because it rewrites templates that
    // are already on disk. index.php, page.php and single.php below are checked for exactly this.
    exporter_.ensure_fallbacks();
    exporter_.finalize_project(manifest(R"({"engine": "wp"})"));
    // Only the element's name changes: the class stays, and the closing tag with a space before
    // ">" is matched as well.
    EXPECT_EQ(read("search.php"),
              "<?php get_header(); ?>\n<div class=\"search\"><p>x</p></div>\n"
              "<?php get_footer(); ?>\n");
    for (const char* page : {"index.php", "page.php", "single.php"}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(read(page).find("<main"), std::string::npos);
        EXPECT_NE(read(page).find("<div>"), std::string::npos);
    }
    // This page calls no get_header(), so the open main is never around it and its own main must
    // stay.
    EXPECT_EQ(read("template-launch.php"), copied);  // no header of the theme
    EXPECT_NE(read("header.php").find("<MAIN id=\"content\">"), std::string::npos);

    // A main that is closed again does not count, and neither does <main-menu>, whose name merely
    // begins the same way. A line break after the tag name is accepted as the end of the name.
    EXPECT_FALSE(leaves_main_open("<main class=\"a\">x</main>"));
    EXPECT_FALSE(leaves_main_open("<main-menu>"));
    EXPECT_TRUE(leaves_main_open("<header></header>\n<main\n  id=\"c\">"));
}

// The dispatcher tests the post's category for each folder that names a template part:
// content/Case-Studies gives 'case-studies' and the part "case", trimmed. "news" names no part, so
// its posts reach the general template-parts/single. The tests are separate ifs, so a post in both
// categories is shown through both parts.
TEST_F(WordPressExporterTest, GlobalSingleDispatchReplacesTheFallbackCopy) {
    const std::string folders =
        R"({"engine": "wp", "folders": [
            {"path": "content/Case-Studies", "role": "Section", "singleAsGlobal": true,
             "singleTemplatePart": " case "},
            {"path": "news", "role": "section", "singleAsGlobal": true},
            {"path": "o'brien", "role": "section", "singleAsGlobal": true,
             "singleTemplatePart": "it's"}]})";
    exporter_.write_template("index.php", "I");
    exporter_.ensure_fallbacks();  // single.php is now a copy of page.php
    exporter_.finalize_project(manifest(folders));
    // The general part is written as well, since the dispatcher falls back to it when $matched is
    // still false.
    EXPECT_EQ(read("template-parts/single.php"),
              "<?php echo apply_filters('the_content', get_the_content()); ?>\n");
    EXPECT_EQ(read("single.php"),
              "<?php get_header(); ?>\n<?php\n$matched = false;\n"
              "if ( has_category('case-studies') ) {\n"
              "  get_template_part('template-parts/single-case');\n  $matched = true;\n}\n"
              "if ( has_category('o\\'brien') ) {\n"
              "  get_template_part('template-parts/single-it\\'s');\n  $matched = true;\n}\n"
              "if ( ! $matched ) {\n  get_template_part('template-parts/single');\n}\n?>\n"
              "<?php get_footer(); ?>\n");

    // A single.php with a text of its own, here the one for posts, is not a fallback and must
    // survive, even though the manifest still asks for a global single.
    exporter_.write_template("single.php", "POSTS SINGLE");
    exporter_.finalize_project(manifest(folders));
    EXPECT_EQ(read("single.php"), "POSTS SINGLE");
}

}  // namespace
}  // namespace moxal
