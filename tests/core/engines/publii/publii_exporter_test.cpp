// The Publii theme writer: skeleton, partials, templates and layouts with
// their page frame, static folders with the stylesheet rename, and the
// fallbacks.
#include "core/engines/publii/publii_exporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "publii_test_util.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;
using test::read;
using test::write;

// A theme made from a small skeleton written by the test.
struct PubliiExporterTest : ::testing::Test {
    // The order of these members matters: C++ initializes them as declared, the two paths read
    // tmp, and the exporter reads both paths. Destruction runs the other way, so the exporter is
    // gone before its folder object.
    fs_utils::TempDir tmp;
    fs::path templates = tmp.path() / "templates";
    fs::path theme = tmp.path() / "out/theme";
    // The theme comes first and the templates root second. Both are paths, so swapping them would
    // still compile.
    PubliiExporter exporter{theme, templates};

    // Creates the folder even for an empty list, because init_from_skeleton fails when
    // theme_skeleton is missing. The files have to be on disk before the init call, which copies
    // them into the theme.
    void skeleton(const std::vector<std::pair<std::string, std::string>>& files) {
        fs::create_directories(templates / "theme_skeleton");
        test::write_files(templates / "theme_skeleton", files);
        exporter.init_from_skeleton();
    }
    std::string file(const std::string& relative) { return read(theme / relative); }
};

// The check for the skeleton has to run before the theme folder is cleared, otherwise a wrong
// templates root would cost the user the old theme. The surviving keep.txt proves that order.
TEST_F(PubliiExporterTest, MissingSkeletonFailsBeforeTouchingTheTheme) {
    write(theme / "keep.txt", "x");
    // error_of gives the message of the error thrown, so the whole text is compared, including the
    // path made absolute.
    EXPECT_EQ(test::error_of([&] { exporter.init_from_skeleton(); }),
              "Publii theme skeleton not found at: " +
                  fs::absolute(templates / "theme_skeleton").string() +
                  "\nExpected: <templates_root>/theme_skeleton");
    EXPECT_TRUE(fs::exists(theme / "keep.txt"));
}

TEST_F(PubliiExporterTest, SkeletonReplacesAnOldThemeAndBaseTemplateDoesNotSurvive) {
    write(theme / "old.hbs", "old");
    skeleton({{"base.hbs", "{{> head}}"}, {"config.json", "{}"}});
    // old.hbs is gone, so the init empties the theme instead of merging into it. base.hbs is still
    // copied at this point; it is the fallback step below that removes it.
    EXPECT_THAT(test::tree(theme), ::testing::ElementsAre("base.hbs", "config.json"));
    exporter.ensure_fallbacks();
    EXPECT_FALSE(fs::exists(theme / "base.hbs"));
}

// Letters are lowered and each run of other characters becomes one hyphen, with none left at the
// ends. In "Café 2" the é and the space form a single run, giving "caf-2". A name with nothing
// usable falls back to "moxal".
TEST_F(PubliiExporterTest, ProjectSlugFromTheProjectName) {
    struct Case {
        const char* name;
        const char* slug;
    } cases[] = {
        {"My Site!", "my-site"}, {"  Coffee  House  ", "coffee-house"},
        {"!!!", "moxal"},        {"", "moxal"},
        {"Café 2", "caf-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same exporter serves all rows, so each call must replace the slug of the row before.
        // An empty name is accepted too and returns true.
        EXPECT_TRUE(exporter.set_project_name(c.name));
        EXPECT_EQ(exporter.project_slug(), c.slug);
    }
}

TEST_F(PubliiExporterTest, StaticFoldersMergeIntoAssetsAndTheMainStylesheetIsRenamed) {
    skeleton({{"assets/css/style.css", "skeleton"}, {"assets/css/main.css", "main"}});
    // The name is set before the copy because its slug becomes part of the renamed stylesheet's
    // file name.
    exporter.set_project_name("My Site!");
    fs::path src = tmp.path() / "src";
    test::write_files(src, {{"Assets/css/style.css", "source"},
                            {"Assets/img/a.png", "png"},
                            {"vendor/css/style.css", "vendor"},
                            {"other/css/Style.css", "other"}});
    // A folder called Assets, in this spelling too, merges straight into assets, while vendor
    // keeps its name as a subfolder. That is why vendor/css/style.css lands at assets/vendor/css
    // and needs no rename.
    exporter.copy_static_folder(src / "Assets");
    exporter.copy_static_folder(src / "vendor");
    // A folder that does not exist is passed over without an error; a throw here would end the
    // test.
    exporter.copy_static_folder(src / "missing");
    // The rename exists for this case: the skeleton's own style.css stays, and the source's file
    // of the same name sits beside it as my-site-style.css.
    EXPECT_EQ(file("assets/css/style.css"), "skeleton");
    EXPECT_EQ(file("assets/css/main.css"), "main");
    EXPECT_EQ(file("assets/css/my-site-style.css"), "source");
    EXPECT_EQ(file("assets/img/a.png"), "png");
    EXPECT_EQ(file("assets/vendor/css/style.css"), "vendor");
    // Keys and values are relative to the assets folder, the same form the stylesheet links are
    // matched against. The vendor file is not listed, since it kept its name.
    EXPECT_EQ(exporter.asset_renames(), (AssetRenames{{"css/style.css", "css/my-site-style.css"}}));

    // A folder whose own name is css lands at assets/css: its style.css is the
    // main stylesheet too; another case of the name is not.
    exporter.copy_static_folder(src / "other/css");
    // The check on the skeleton's style.css stands above this copy on purpose of order: on a file
    // system that ignores case, Style.css and style.css are one file.
    EXPECT_EQ(file("assets/css/Style.css"), "other");
}

// The navigation is the partial whose file name changes, from NAV to navbar. Footer keeps its
// capital on disk, while the list of written partials holds lower-case names.
TEST_F(PubliiExporterTest, PartialsAreNamedForPublii) {
    skeleton({{"partials/pagination.hbs", "{{#if @pagination}}{{/if}}"}});
    exporter.write_partial("NAV", "<nav>n</nav>");
    exporter.write_partial("Footer", "<footer>f</footer>");
    exporter.write_partial("pagination", "<ul>p</ul>");
    exporter.write_partial("Sidebar", "<aside>s</aside>");
    EXPECT_EQ(file("partials/navbar.hbs"), "<nav>n</nav>");
    EXPECT_EQ(file("partials/Footer.hbs"), "<footer>f</footer>");
    // The source's pagination replaces the one that came with the skeleton.
    EXPECT_EQ(file("partials/pagination.hbs"), "<ul>p</ul>");
    // The names come back sorted, not in the order of the writes, which began with NAV.
    EXPECT_THAT(exporter.written_partials(),
                ::testing::ElementsAre("footer", "navbar", "pagination", "sidebar"));
    const std::string reserved =
        "' uses a Publii reserved partial name; Moxal normalized or augmented it for Publii.";
    // Warnings follow the order of the writes and give the name in lower case, so Sidebar is
    // reported as 'sidebar'. NAV and Footer raise none, although NAV is renamed.
    EXPECT_THAT(exporter.conversion_warnings(),
                ::testing::ElementsAre("Source partial 'pagination" + reserved,
                                       "Source partial 'sidebar" + reserved));
    // A name that leads out of the partials folder must be refused. Any message will do, since the
    // check asks only that there is one.
    EXPECT_NE(test::error_of([&] { exporter.write_partial("../x", "y"); }), "");
}

// The container is removed only if it is the single top-level element and holds scripts and white
// space alone. Blank space at its inner edges goes, while the blank line between two scripts
// stays. A paragraph, a second top-level element or the lack of any script keeps the text whole.
TEST_F(PubliiExporterTest, ScriptsPartialIsUnwrappedFromItsContainer) {
    struct Case {
        const char* name;
        const char* content;
        const char* written;
    } cases[] = {
        {"div of two scripts and blank lines",
         "<div>\n  <script src=\"a.js\"></script>\n\n  <script>go()</script>\n</div>",
         "<script src=\"a.js\"></script>\n\n  <script>go()</script>"},
        {"a script and a paragraph stay whole", "<div><script></script><p>x</p></div>",
         "<div><script></script><p>x</p></div>"},
        {"a bare script stays", "<script src=\"a.js\"></script>", "<script src=\"a.js\"></script>"},
        {"two top-level elements stay", "<div><script></script></div><div></div>",
         "<div><script></script></div><div></div>"},
        {"an empty container stays", "<div> </div>", "<div> </div>"},
    };
    skeleton({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row overwrites the same scripts.hbs, so it has to be read back before the next one
        // is written.
        exporter.write_partial("scripts", c.content);
        EXPECT_EQ(file("partials/scripts.hbs"), c.written);
    }
}

// The frame is built at the moment of the write from the partials found then, so the order of
// write_partial and write_template decides which includes a page gets.
TEST_F(PubliiExporterTest, TemplatesAreFramedWithThePartialsPresentAtTheWrite) {
    skeleton({});
    exporter.write_template("index.hbs", "<p>home</p>\n");
    // The head and footer includes appear although neither partial has been written; the
    // navigation and search includes wait until their files exist.
    EXPECT_EQ(file("index.hbs"), "{{> head}}\n<p>home</p>\n{{> footer}}\n");

    exporter.write_partial("nav", "<header>menu</header>");
    exporter.write_partial("search", "<form></form>");
    exporter.write_template("index.hbs", "\n<p>home</p>\n");
    // Both partials exist now, so the second write of the page includes them. The line breaks
    // around the content are trimmed, so no blank line appears.
    EXPECT_EQ(file("index.hbs"),
              "{{> head}}\n{{> navbar}}\n{{> search}}\n<p>home</p>\n{{> footer}}\n");
    exporter.write_template("search.hbs", "<p>s</p>");
    // The search page gets no search include, although the partial is there.
    EXPECT_EQ(file("search.hbs"), "{{> head}}\n{{> navbar}}\n<p>s</p>\n{{> footer}}\n");

    // The include a page holds and the partial's file agree.
    exporter.write_partial(" Nav ", "<nav>n</nav>");
    // The name is trimmed and matched without regard to case before nav turns into navbar.
    EXPECT_EQ(file("partials/navbar.hbs"), "<nav>n</nav>");
    EXPECT_FALSE(fs::exists(theme / "partials" / " Nav .hbs"));

    // A page whose content includes the navigation gets no second one from
    // the frame; a page that closes with a footer of its own shows that one
    // as its footer partial, while a footer inside an article is the article's.
    exporter.write_template("page-launch.hbs",
                            "{{> navbar}}\n<section>s</section>\n<footer>f</footer>\n"
                            "<script src=\"a.js\"></script>");
    // The page- prefix opens a page block. The content's navigation stays where it is and the
    // search include goes ahead of it inside the block. Cutting out the footer leaves an empty
    // line before the script, and the closing include names the new partial in place of the shared
    // footer.
    EXPECT_EQ(file("page-launch.hbs"),
              "{{> head}}\n{{#page}}\n{{> search}}\n{{> navbar}}\n<section>s</section>\n\n"
              "<script src=\"a.js\"></script>\n{{/page}}\n{{> footer-page-launch}}\n");
    EXPECT_EQ(file("partials/footer-page-launch.hbs"), "<footer>f</footer>");
    exporter.write_template("post.hbs", "<article><p>x</p><footer>meta</footer></article>");
    // Here the frame supplies the navigation, so it stands before the post block, while the search
    // include is inside it. The article's footer remains in the content and the shared footer
    // closes the page.
    EXPECT_EQ(file("post.hbs"),
              "{{> head}}\n{{> navbar}}\n{{#post}}\n{{> search}}\n<article><p>x</p>"
              "<footer>meta</footer></article>\n{{/post}}\n{{> footer}}\n");

    // A navigation that shows search already gets no search include.
    exporter.write_partial("nav", "<header>{{{@customSearchInput}}}</header>");
    exporter.write_template("index.hbs", "<p>home</p>");
    // The search partial still exists; it is the customSearchInput value in the navigation that
    // keeps its include out.
    EXPECT_EQ(file("index.hbs"), "{{> head}}\n{{> navbar}}\n<p>home</p>\n{{> footer}}\n");
}

// The rows show what stops the framing: a document of its own, even after leading spaces, a head
// include already in the text, an .html file in a subfolder, the raw flag, and blank text.
// page-doc.hbs does not even get the page block its name would otherwise bring.
TEST_F(PubliiExporterTest, CompleteDocumentsAndOtherFilesAreWrittenUnchanged) {
    skeleton({});
    struct Case {
        const char* path;
        const char* content;
        bool raw;
    } cases[] = {
        {"a.hbs", "<!DOCTYPE html><html><body>x</body></html>", false},
        {"page-doc.hbs", "  <html><body>x</body></html>", false},
        {"b.hbs", "{{> head}}<p>x</p>", false},
        {"blog/wide.html", "<p>x</p>", false},
        {"raw.hbs", "<p>x</p>\n", true},
        {"blank.hbs", "  \n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        exporter.write_template(c.path, c.content, c.raw);
        EXPECT_EQ(file(c.path), c.content);
    }
    // As with partials, a path that leads out of the theme is an error.
    EXPECT_NE(test::error_of([&] { exporter.write_template("../x.hbs", "y"); }), "");
}

TEST_F(PubliiExporterTest, LandingPageClosesWithItsFooterOverrideInsideThePageBlock) {
    skeleton({{"partials/navbar.hbs", "<nav>n</nav>"}});
    // The overrides are set before the write, which is when the frame looks them up. All three
    // arguments are trimmed and the slot is lowered, so " Footer " is stored as footer.
    exporter.set_template_partial_override(" page-promo.hbs ", " Footer ", " footer-promo ");
    exporter.set_template_partial_override("page-promo.hbs", "header", "header-promo");
    // An empty slot name is ignored and does not show up in the stored map.
    exporter.set_template_partial_override("page-promo.hbs", "", "x");
    exporter.write_template("page-promo.hbs", "<section>promo</section>\n");
    // The footer include stands after the end of the page block and uses the override's name. The
    // header override is stored but leaves this frame unchanged. The navigation comes from the
    // skeleton, so partials count whether copied or written.
    EXPECT_EQ(file("page-promo.hbs"),
              "{{> head}}\n{{> navbar}}\n{{#page}}\n<section>promo</section>\n{{/page}}\n"
              "{{> footer-promo}}\n");
    using Overrides = std::map<std::string, std::map<std::string, std::string>>;
    EXPECT_EQ(
        exporter.template_partial_overrides(),
        (Overrides{{"page-promo.hbs", {{"footer", "footer-promo"}, {"header", "header-promo"}}}}));
}

// single and page share page.hbs, so the later row overwrites the earlier one. post gets its
// context block, work gets the frame alone, and base writes no file, as it describes the frame
// itself.
TEST_F(PubliiExporterTest, LayoutsGoToPubliiTemplateNames) {
    skeleton({});
    struct Case {
        const char* name;
        const char* file;  // nullptr: nothing written
        const char* written;
    } cases[] = {
        {"base", nullptr, nullptr},
        {"single", "page.hbs", "{{> head}}\n{{#page}}\n<p>s</p>\n{{/page}}\n{{> footer}}\n"},
        {"page", "page.hbs", "{{> head}}\n{{#page}}\n<p>p</p>\n{{/page}}\n{{> footer}}\n"},
        {"post", "post.hbs", "{{> head}}\n{{#post}}\n<p>q</p>\n{{/post}}\n{{> footer}}\n"},
        {"work", "work.hbs", "{{> head}}\n<p>w</p>\n{{> footer}}\n"},
    };
    // Matched to the cases by index, so a new row needs an entry at the same place here.
    const char* contents[] = {"<p>b</p>", "<p>s</p>", "<p>p</p>", "<p>q</p>", "<p>w</p>"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        exporter.write_layout(cases[i].name, contents[i]);
        // The base row has nothing to read back; the listing of the theme after the loop shows
        // that it left no file.
        if (cases[i].file != nullptr) {
            EXPECT_EQ(file(cases[i].file), cases[i].written);
        }
    }
    EXPECT_THAT(test::tree(theme), ::testing::ElementsAre("page.hbs", "post.hbs", "work.hbs"));
}

// The scaffold layout comes after the home page: the home page is framed
// again with the template's frame, later templates at once; the template's
// body tag opens the body and its scripts close every footer partial.
TEST_F(PubliiExporterTest, TemplatesTakeTheFrameOfTheScaffoldLayout) {
    // Both partials must be in the theme, since the opening of the document ends up in head.hbs
    // and the closing in footer.hbs.
    skeleton({{"partials/head.hbs", "<head><title>t</title></head>"},
              {"partials/footer.hbs", "<footer>f</footer>"}});
    exporter.write_partial("nav", "<nav>n</nav>");
    exporter.write_template("index.hbs", "<h1>home</h1>");
    // The layout is taken apart: the markup around the text placeholder, here the main element,
    // goes into each page, the body tag goes to the head partial, and the script after the footer
    // include goes to the footer partial.
    exporter.write_layout("base",
                          "<html>{{> head}}<body id=\"top\">{{> nav}}\n<main id=\"m\">{{{text}}}"
                          "</main>\n{{> footer}}<script src=\"{{js \"a.js\"}}\"></script></body>"
                          "</html>");
    exporter.write_layout("post", "<h1>{{title}}</h1>");
    // The partials are read after this step, once the head and footer have been completed.
    exporter.ensure_fallbacks();
    EXPECT_EQ(file("index.hbs"),
              "{{> head}}\n{{> navbar}}\n<main id=\"m\">\n<h1>home</h1>\n</main>\n"
              "{{> footer}}\n");
    // The post block wraps the content alone and sits inside main, so the layout's own markup
    // stays outside the post's context.
    EXPECT_EQ(file("post.hbs"),
              "{{> head}}\n{{> navbar}}\n<main id=\"m\">\n{{#post}}\n<h1>{{title}}</h1>\n"
              "{{/post}}\n</main>\n{{> footer}}\n");
    EXPECT_THAT(file("partials/head.hbs"),
                ::testing::HasSubstr("<body id=\"top\" class=\"d-flex flex-column min-vh-100\">"));
    // There is no scripts include in the closing, because this theme has no scripts partial.
    EXPECT_EQ(file("partials/footer.hbs"),
              "<footer>f</footer>\n\n<script src=\"{{js \"a.js\"}}\"></script>\n"
              "{{{@footerCustomCode}}}\n{{{ publiiFooter }}}\n</body>\n</html>\n");
}

TEST_F(PubliiExporterTest, RecordedStylesheetsFollowTheSourceOrderAndTheRenames) {
    skeleton({});
    exporter.set_project_name("Shop");
    write(tmp.path() / "src/assets/css/style.css", "x");
    // The copy records the rename of css/style.css to css/shop-style.css, under which the first
    // link below is then listed.
    exporter.copy_static_folder(tmp.path() / "src/assets");
    // rel is read as a list of words without regard to case, so "Preload StyleSheet" counts. The
    // href is trimmed and loses its query and leading folders. The icon and the stylesheet on
    // another host are passed over.
    exporter.record_source_html(
        R"(<head><link rel="Preload StyleSheet" href=" ../assets/css/style.css?v=3 ">)"
        R"(<link rel="icon" href="assets/css/icon.css"><link rel="stylesheet" href="css/b.css">)"
        R"(<link rel="stylesheet" href="https://cdn.example.com/x.css"></head>)");
    exporter.record_source_html(
        R"(<link rel="stylesheet" href="css/a.css"><link rel="stylesheet" href="css/b.css">)");
    // The second page adds a.css at the end; its b.css is known from the first page and keeps that
    // place.
    EXPECT_THAT(exporter.source_stylesheet_order(),
                ::testing::ElementsAre("shop-style.css", "b.css", "a.css"));
}

// An existing index.hbs is left alone and does not get a second frame, since it already has its
// includes. The files made here are framed by the same rules as written templates: post.hbs gets
// its block, and no navigation appears because the theme has no such partial.
TEST_F(PubliiExporterTest, FallbacksFillOnlyMissingFilesAndAreFramed) {
    skeleton({{"index.hbs", "{{> head}}\n<p>mine</p>\n{{> footer}}\n"}});
    exporter.ensure_fallbacks();
    EXPECT_EQ(file("index.hbs"), "{{> head}}\n<p>mine</p>\n{{> footer}}\n");
    EXPECT_EQ(file("post.hbs"),
              "{{> head}}\n{{#post}}\n<article><h1>{{title}}</h1>{{{text}}}</article>\n{{/post}}\n"
              "{{> footer}}\n");
    EXPECT_EQ(file("404.hbs"),
              "{{> head}}\n<h1>404</h1><p>{{translate \"Page not found\"}}</p>\n{{> footer}}\n");
    EXPECT_EQ(file("search.hbs"),
              "{{> head}}\n{{{@customSearchInput}}}\n{{{@customSearchContent}}}\n{{> footer}}\n");
    EXPECT_EQ(file("tag.hbs"),
              "{{> head}}\n<h1>{{tag.name}}</h1>\n{{#each posts}}<article><h2><a href=\"{{url}}\">"
              "{{title}}</a></h2>{{{excerpt}}}</article>{{/each}}\n{{> footer}}\n");
    EXPECT_EQ(file("assets/css/main.css"), "body { font-family: system-ui, sans-serif; }\n");
}

TEST_F(PubliiExporterTest, BlankRootTemplatesAreFramedByTheFallbackStep) {
    skeleton({{"index.hbs", ""}, {"page.hbs", " \n"}});
    // A blank post written by the pipeline gets its context block at once.
    exporter.write_template("post.hbs", " ");
    // Blank text gets the post block but no head or footer yet, unlike blank.hbs above, whose name
    // calls for no block and which stays as it was.
    EXPECT_EQ(file("post.hbs"), "{{#post}}\n\n{{/post}}\n");
    exporter.ensure_fallbacks();
    // The fallback step adds the missing includes around the block that is already there, without
    // opening a second one.
    EXPECT_EQ(file("post.hbs"), "{{> head}}\n{{#post}}\n\n{{/post}}\n{{> footer}}\n");
    EXPECT_EQ(file("index.hbs"), "{{> head}}\n\n{{> footer}}\n");
    // Only includes: the whole text goes into the page block.
    EXPECT_EQ(file("page.hbs"), "{{#page}}\n{{> head}}\n\n{{> footer}}\n{{/page}}\n");
}

TEST_F(PubliiExporterTest, StyleSheetOfTheSkeletonIsRestoredWhenMissing) {
    skeleton({{"assets/css/style.css", "s"}});
    // The file is removed from the theme alone; the skeleton in the templates folder still has it
    // and serves as the source for the repair.
    fs::remove(theme / "assets/css/style.css");
    exporter.ensure_fallbacks();
    EXPECT_EQ(file("assets/css/style.css"), "s");
}

TEST_F(PubliiExporterTest, DefaultIncludesAreAddedToThePageTemplates) {
    // The three pages differ in their body tags: index has both, post has none, and page has an
    // opening tag without a closing one.
    skeleton({{"index.hbs", "<html><body>\n<p>x</p>\n</body></html>"},
              {"post.hbs", "<p>{{> navbar}}</p>"},
              {"page.hbs", "<body><p>{{> footer}}</p>"}});
    exporter.ensure_default_includes({"nav", "footer", "scripts"});
    // The navigation goes right after the opening body tag; footer and scripts go before the
    // closing one, in the order asked for. The name nav is written as navbar.
    EXPECT_EQ(file("index.hbs"),
              "<html><body>\n  {{> navbar}}\n<p>x</p>\n  {{> footer}}\n  {{> scripts}}\n"
              "</body></html>");
    // With no body tag to aim at, the missing includes are appended at the end of the text. The
    // navigation is found inside the paragraph and not added again.
    EXPECT_EQ(file("post.hbs"), "<p>{{> navbar}}</p>\n{{> footer}}\n\n{{> scripts}}\n");
    // The opening tag gives the navigation its place, but scripts has to go to the end for lack of
    // a closing tag. The footer include already inside the paragraph counts as present.
    EXPECT_EQ(file("page.hbs"), "<body>\n  {{> navbar}}<p>{{> footer}}</p>\n{{> scripts}}\n");
}

}  // namespace
}  // namespace moxal
