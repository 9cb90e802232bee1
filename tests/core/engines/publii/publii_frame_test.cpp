// The document frame: stylesheet names, head completion with the stylesheet
// links, footer completion, and both steps on a theme folder.
#include "core/engines/publii/publii_frame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/engines/publii/publii_text.h"
#include "publii_test_util.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;
using test::read;
using test::write;

// Held as a std::string so that the expected texts can be joined to it with plus.
const std::string kTitle(publii::kTitleTemplate);

// The name is the path below assets/css, the form that the css helper and the stylesheet lists
// use. nullopt marks a link that is not matched to a stylesheet of the theme.
TEST(PubliiFrame, StylesheetNamesOfLinks) {
    // The keys are relative to the assets folder: "../assets/css/style.css?v=3" comes down to
    // css/style.css, is found here, and yields "shop-style.css" once css/ is taken off.
    const AssetRenames renames{{"css/style.css", "css/shop-style.css"}};
    struct Case {
        const char* href;
        std::optional<std::string> name;
    } cases[] = {
        {"../assets/css/style.css?v=3", "shop-style.css"},
        {"css/vendor/bootstrap.min.css", "vendor/bootstrap.min.css"},
        {"./././../../assets/css/a.css#x", "a.css"},
        {"assets\\css\\b.css", "b.css"},
        {"assets/assets/css/c.css", std::nullopt},
        {"/assets/css/d.css", std::nullopt},
        {"css/print.CSS", std::nullopt},
        {"img/a.css", std::nullopt},
        {"{{css \"x.css\"}}", std::nullopt},
        {"HTTPS://cdn.example.com/css/x.css", std::nullopt},
        {"//cdn.example.com/css/x.css", std::nullopt},
        {"data:text/css,x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.href);
        // Backslashes count as slashes, and any number of leading ./ and ../ steps is dropped, but
        // just one assets/ folder, so assets/assets/css/c.css has no name. Neither has a path from
        // the site root, an extension in capitals, a template helper, or an address with a scheme,
        // whose case does not matter.
        EXPECT_EQ(publii::stylesheet_name(c.href, renames), c.name);
    }
}

TEST(PubliiFrame, SourceHeadBecomesTheDocumentOpening) {
    // A shop's head: the pipeline already wrote the title template and the
    // stylesheet helper for the renamed main stylesheet.
    const std::string head = "<head>\n<meta charset=\"utf-8\"/>\n<title>" + kTitle +
                             "</title>\n<link rel=\"stylesheet\" href='{{css "
                             "\"shop-style.css\"}}'/>\n</head>";
    // shop-style.css is already linked through the css helper and is not repeated. main.css and
    // style.css are added in list order, before the hooks, so that code put in by the site's owner
    // comes after the theme's styles.
    EXPECT_EQ(publii::complete_head_text(
                  head, std::vector<std::string>{"shop-style.css", "main.css", "style.css"}),
              "<!DOCTYPE html>\n<html lang=\"{{@website.language}}\">\n<head>\n<meta "
              "charset=\"utf-8\"/>\n<title>" +
                  kTitle +
                  "</title>\n<link rel=\"stylesheet\" href='{{css \"shop-style.css\"}}'/>\n"
                  "<link rel=\"stylesheet\" href=\"{{css \"main.css\"}}\">\n"
                  "<link rel=\"stylesheet\" href=\"{{css \"style.css\"}}\">\n"
                  "{{{publiiHead}}}\n{{{@headCustomCode}}}\n</head>\n"
                  "<body class=\"d-flex flex-column min-vh-100\">\n{{{@bodyCustomCode}}}");
}

// Each addition depends on what the head already holds. A doctype keeps the html tag from being
// added as well, and the text publiiHead anywhere counts as the hooks being present, so
// headCustomCode is not added either. An existing body tag gets just the classes it lacks: "a
// d-flex" gains flex-column and min-vh-100. bodyCustomCode comes only with a body tag the function
// writes itself.
TEST(PubliiFrame, HeadCompletionCases) {
    struct Case {
        const char* name;
        std::string head;
        // nullopt stands for no list at all, in which case no links are added; a list names the
        // files that should be linked.
        std::optional<std::vector<std::string>> stylesheets;
        std::string completed;
        // Used only when the head has no body tag of its own. The default lets rows leave it out,
        // and the last row shows an id being kept next to the added classes.
        std::string body_tag = "<body>";
    } cases[] = {
        {"a source title gets the title template and an existing doctype stays",
         "<!doctype HTML><head><title>Shop</title></head><body class='page'>", std::nullopt,
         "<!doctype HTML><head><title>" + kTitle +
             "</title>{{{publiiHead}}}\n{{{@headCustomCode}}}\n</head><body class='page d-flex "
             "flex-column min-vh-100'>"},
        {"style.css linked directly: main.css gets no link",
         "<head><link rel=\"stylesheet\" href=\"assets/css/style.css\"></head>",
         std::vector<std::string>{"main.css", "style.css"},
         "<!DOCTYPE html>\n<html lang=\"{{@website.language}}\">\n<head><link "
         "rel=\"stylesheet\" href=\"assets/css/style.css\">{{{publiiHead}}}\n"
         "{{{@headCustomCode}}}\n</head>\n<body class=\"d-flex flex-column min-vh-100\">\n"
         "{{{@bodyCustomCode}}}"},
        {"asset helpers on stylesheets become css helpers; linked names are not repeated",
         "<head>{{ asset \"css/a.css\" }}{{asset 'css/b/c.css'}}<link href=\"/css&#x2F;d.css\">"
         "{{{publiiHead}}}</head>",
         std::vector<std::string>{"a.css", "b/c.css", "d.css", "e.css"},
         "<!DOCTYPE html>\n<html lang=\"{{@website.language}}\">\n<head>{{css \"a.css\"}}"
         "{{css \"b/c.css\"}}<link href=\"/css&#x2F;d.css\">{{{publiiHead}}}<link "
         "rel=\"stylesheet\" href=\"{{css \"e.css\"}}\">\n</head>\n<body class=\"d-flex "
         "flex-column min-vh-100\">\n{{{@bodyCustomCode}}}"},
        {"no </head>: the links are appended and no hooks or body are added",
         "<meta charset=\"utf-8\">  \n", std::vector<std::string>{"x.css"},
         "<!DOCTYPE html>\n<html lang=\"{{@website.language}}\">\n<meta charset=\"utf-8\">\n"
         "<link rel=\"stylesheet\" href=\"{{css \"x.css\"}}\">\n"},
        {"a body with class attribute spanning lines keeps its quotes",
         "<!DOCTYPE html><head>publiiHead</head><BODY data-x=\"1\" class=\"a\n  d-flex\">",
         std::nullopt,
         "<!DOCTYPE html><head>publiiHead</head><BODY data-x=\"1\" class=\"a d-flex flex-column "
         "min-vh-100\">"},
        {"the template's body tag opens the body", "<head>publiiHead</head>", std::nullopt,
         "<!DOCTYPE html>\n<html lang=\"{{@website.language}}\">\n<head>publiiHead</head>\n"
         "<body id=\"page-top\" class=\"d-flex flex-column min-vh-100\">\n{{{@bodyCustomCode}}}",
         "<body id=\"page-top\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the helper row, css/a.css under asset becomes "a.css" under css, and the entity in
        // "/css&#x2F;d.css" is decoded before comparing. Of the four names listed, that leaves
        // e.css as the one to add.
        EXPECT_EQ(publii::complete_head_text(c.head, c.stylesheets, c.body_tag), c.completed);
    }
}

// The parts are checked one by one and the missing ones follow in a fixed order: the template's
// scripts, the scripts include, footerCustomCode, publiiFooter, then the closing tags. The checks
// accept other spellings, such as a closing BODY in capitals or publiiFooter without inner spaces,
// so a complete footer comes back unchanged.
TEST(PubliiFrame, FooterCompletionAddsWhatIsMissing) {
    struct Case {
        const char* name;
        const char* footer;
        // Tells whether to include the scripts partial. Even when true, an include found in the
        // footer or in the tail is not added twice.
        bool scripts;
        const char* completed;
        // The template's own scripts from after its footer. They are trimmed before being added,
        // and skipped when the footer already contains them; the empty default adds nothing.
        const char* tail = "";
    } cases[] = {
        {"plain footer", "<footer>f</footer>\n\n", true,
         "<footer>f</footer>\n\n{{> scripts}}\n{{{@footerCustomCode}}}\n{{{ publiiFooter }}}\n"
         "</body>\n</html>\n"},
        {"already closed", "<footer>f</footer></BODY></html>", false,
         "<footer>f</footer></BODY></html>\n\n{{{@footerCustomCode}}}\n{{{ publiiFooter }}}\n"},
        {"complete", "{{> scripts}}{{{@footerCustomCode}}}{{{publiiFooter}}}</body></html>", true,
         "{{> scripts}}{{{@footerCustomCode}}}{{{publiiFooter}}}</body></html>"},
        {"the template's scripts after the footer come first", "<footer>f</footer>", true,
         "<footer>f</footer>\n\n<!-- JS -->\n<script src=\"a.js\"></script>\n{{> scripts}}\n"
         "{{{@footerCustomCode}}}\n{{{ publiiFooter }}}\n</body>\n</html>\n",
         "\n  <!-- JS -->\n<script src=\"a.js\"></script>  \n"},
        {"scripts include among them: not a second time", "<footer>f</footer>", true,
         "<footer>f</footer>\n\n<script src=\"a.js\"></script>{{> scripts}}\n"
         "{{{@footerCustomCode}}}\n{{{ publiiFooter }}}\n</body>\n</html>\n",
         "<script src=\"a.js\"></script>{{> scripts}}"},
        {"scripts there already: not repeated",
         "<footer>f</footer><script src=\"a.js\"></script>{{{@footerCustomCode}}}"
         "{{{publiiFooter}}}</body></html>",
         false,
         "<footer>f</footer><script src=\"a.js\"></script>{{{@footerCustomCode}}}"
         "{{{publiiFooter}}}</body></html>",
         "<script src=\"a.js\"></script>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(publii::complete_footer_text(c.footer, c.scripts, c.tail), c.completed);
    }
}

TEST(PubliiFrame, StylesheetsLinkedBySourcePagesComeFirst) {
    fs_utils::TempDir tmp;
    fs::path css = tmp.path() / "css";
    // m.css imports one file inside the folder and one outside it, in the url form and the plain
    // quoted form.
    test::write_files(css, {{"a.css", ""},
                            {"z.css", ""},
                            {"sub/b.css", ""},
                            {"notes.txt", ""},
                            {"m.css", "@import url('sub/b.css'); @import \"../x.css\";"}});
    // Linked names come first in the order given, then the rest sorted by path. gone.css has no
    // file and drops out, and notes.txt is no stylesheet.
    EXPECT_THAT(*publii::ordered_stylesheets(css, {"z.css", "gone.css", "m.css"}),
                ::testing::ElementsAre("z.css", "m.css", "a.css", "sub/b.css"));
    // The import of ../x.css leads out of the folder and is not reported. sub/b.css still appears
    // in the ordered list above, so leaving out imported files is a separate step for the caller.
    EXPECT_THAT(publii::imported_stylesheets(css), ::testing::ElementsAre("sub/b.css"));
    // A missing folder gives nullopt, not an empty list, which matches the no-list case of the
    // head completion.
    EXPECT_EQ(publii::ordered_stylesheets(tmp.path() / "none", {}), std::nullopt);
}

TEST(PubliiFrame, HeadAndFooterPartialsOfAThemeFolder) {
    fs_utils::TempDir tmp;
    // A reference to the path inside tmp, which therefore has to stay alive for the whole test.
    const fs::path& theme = tmp.path();
    test::write_files(theme, {{"partials/head.hbs", "<head><title>T</title></head>"},
                              {"partials/footer.hbs", "<footer>f</footer>"},
                              {"partials/footer-landing.hbs", "<footer>l</footer>"},
                              {"partials/footer-menu.hbs", "<li></li>"},
                              {"partials/scripts.hbs", "<script></script>"},
                              {"assets/css/site.css", "@import \"reset.css\";"},
                              {"assets/css/reset.css", ""},
                              {"assets/css/a.css", ""}});
    publii::complete_head_partial(theme, {"site.css"});
    publii::complete_footer_partials(theme);
    // site.css leads because the source linked it, and a.css follows from the folder. reset.css
    // gets no link: site.css imports it, so it is loaded already.
    EXPECT_EQ(read(theme / "partials/head.hbs"),
              "<!DOCTYPE html>\n<html lang=\"{{@website.language}}\">\n<head><title>" + kTitle +
                  "</title><link rel=\"stylesheet\" href=\"{{css \"site.css\"}}\">\n"
                  "<link rel=\"stylesheet\" href=\"{{css \"a.css\"}}\">\n"
                  "{{{publiiHead}}}\n{{{@headCustomCode}}}\n</head>\n"
                  "<body class=\"d-flex flex-column min-vh-100\">\n{{{@bodyCustomCode}}}");
    // The scripts include is expected here because the theme has a partials/scripts.hbs.
    const std::string closing =
        "\n\n{{> scripts}}\n{{{@footerCustomCode}}}\n{{{ publiiFooter }}}\n</body>\n</html>\n";
    EXPECT_EQ(read(theme / "partials/footer.hbs"), "<footer>f</footer>" + closing);
    EXPECT_EQ(read(theme / "partials/footer-landing.hbs"), "<footer>l</footer>" + closing);
    // The footer- prefix alone does not decide: this partial holds a mere list item, and closing
    // the document in it would end the page in the middle of a menu.
    EXPECT_EQ(read(theme / "partials/footer-menu.hbs"), "<li></li>");
}

}  // namespace
}  // namespace moxal
