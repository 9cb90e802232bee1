/*
 * Checks how addresses in stylesheet text are turned into public ones. The rewrite finds url() and
 * @import references, leaves those that the skip test names, and puts the public prefix and the
 * stylesheet's folder in front of the relative ones. The smaller functions for skipping, for
 * building one address and for recognising stylesheet names are also tested alone. Everything
 * works on strings and paths, so no file is created.
 */
#include "core/engines/static_assets/css_url_rewrite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace moxal::static_assets {
namespace {

namespace fs = std::filesystem;

// One stylesheet text before and after the rewrite. Where both texts are equal, the reference must
// be left exactly as written, including its quotes and blanks.
struct RewriteCase {
    const char* label;
    const char* css_file;  // relative to the destination folder
    const char* in;
    const char* out;
};

// A folder named "assets" served at "/assets", as under Hugo.
const std::vector<RewriteCase> kRewriteCases = {
    {"parent reference", "css/site.css", "a{background:url(../img/bg.png)}",
     "a{background:url(/assets/css/../img/bg.png)}"},
    {"quoted with spaces, query and fragment", "css/site.css", "url( \"fonts/a.woff2?v=3#f\" )",
     "url(\"/assets/css/fonts/a.woff2?v=3#f\")"},
    {"root-relative stays", "css/site.css", "url('/img/x.png')", "url('/img/x.png')"},
    {"data address stays", "css/site.css", "url(data:image/png;base64,iVBORw0KGgo=)",
     "url(data:image/png;base64,iVBORw0KGgo=)"},
    {"import with url wrapper loses the wrapper", "css/site.css",
     "@import url(\"reset.css\") screen;", "@import \"/assets/css/reset.css\" screen;"},
    {"blanks inside an import's url wrapper go with the wrapper", "css/site.css",
     "@import url( \"a.css\" ) screen; @import url( \") \");",
     "@import \"/assets/css/a.css\" screen; @import \"/assets/css/)\";"},
    {"stray parenthesis after a wrapped import stays", "css/site.css", "@import url(\"a.css\"));",
     "@import \"/assets/css/a.css\");"},
    {"stray parenthesis after a bare import stays", "css/site.css", "@import 'a.css');",
     "@import '/assets/css/a.css');"},
    {"blank before a trailing slash is not kept", "css/site.css", "url(fonts/x: //  )",
     "url(/assets/css/fonts/x:)"},
    {"quoted import", "css/site.css", "@import 'print.css' print;",
     "@import '/assets/css/print.css' print;"},
    {"unquoted import is handled as a url", "css/site.css", "@import url(reset.css);",
     "@import url(/assets/css/reset.css);"},
    {"absolute import stays", "css/site.css", "@import \"https://fonts.example.com/a.css\";",
     "@import \"https://fonts.example.com/a.css\";"},
    {"protocol-relative stays", "css/site.css", "url(//cdn.example.com/a.png)",
     "url(//cdn.example.com/a.png)"},
    {"upper-case function and scheme", "css/site.css", "URL(HTTPS://example.com/a.png)",
     "URL(HTTPS://example.com/a.png)"},
    {"fragment only stays", "css/site.css", "filter:url(#blur)", "filter:url(#blur)"},
    {"query and fragment only resolve to the folder", "css/site.css", "url(?#iefix)",
     "url(/assets/css?#iefix)"},
    {"legacy font declaration", "css/site.css", "url('font.eot?#iefix')",
     "url('/assets/css/font.eot?#iefix')"},
    {"dot segments and doubled slashes are cleaned", "css/site.css", "url(./img/.//a.png)",
     "url(/assets/css/img/a.png)"},
    {"trailing slash disappears", "css/site.css", "url(img/)", "url(/assets/css/img)"},
    {"address holding a quote is not matched", "css/site.css", "url(\"a'b.png\")",
     "url(\"a'b.png\")"},
    {"mismatched quotes are not matched", "css/site.css", "url(\"a.png')", "url(\"a.png')"},
    {"stylesheet at the top of the folder", "site.css", "url(img/a.png)", "url(/assets/img/a.png)"},
    {"deeper stylesheet", "css/themes/dark.css", "url(../../img/a.png)",
     "url(/assets/css/themes/../../img/a.png)"},
    {"blank url stays", "css/site.css", "url( )", "url( )"},
    {"url( inside a quoted import address is part of the address", "css/site.css",
     "@import 'url(// )'; @import \"url(http://x)\";",
     "@import '/assets/css/url(/ )'; @import \"/assets/css/url(http:/x)\";"},
    {"several references in one rule", "css/site.css",
     "src:url(a.woff2) format(\"woff2\"),url('b.woff') format(\"woff\");",
     "src:url(/assets/css/a.woff2) format(\"woff2\"),url('/assets/css/b.woff') format(\"woff\");"},
};

TEST(CssUrlRewrite, RewritesReferencesRelativeToTheStylesheet) {
    // The folder that the prefix stands for. The stylesheet's path relative to it supplies the
    // middle part of the new address: css/site.css gives "/assets" plus "/css".
    const fs::path dest = "/theme/static/assets";
    for (const auto& c : kRewriteCases) {
        SCOPED_TRACE(c.label);
        fs::path css = dest / c.css_file;
        // For "../img/bg.png" in css/site.css the result is "/assets/css/../img/bg.png": the ".."
        // is kept, not folded. Since new addresses start with "/", they count as root-relative
        // afterwards, which is why the text can go through the rewrite again.
        std::string once = _rewrite_css_urls_for_file(c.in, css, dest, "/assets");
        EXPECT_EQ(once, c.out);
        // A second pass over rewritten text changes nothing.
        EXPECT_EQ(_rewrite_css_urls_for_file(once, css, dest, "/assets"), once);
    }
}

TEST(CssUrlRewrite, UsesTheGivenPublicPrefix) {
    // The prefix is taken as given and not derived from the folder. Here the folder ends in
    // assets/vendor and the prefix is "/assets/vendor"; in the second call both are one level
    // shorter.
    const fs::path dest = "/site/assets/vendor";
    EXPECT_EQ(_rewrite_css_urls_for_file("url(x.png)", dest / "lib.css", dest, "/assets/vendor"),
              "url(/assets/vendor/x.png)");
    EXPECT_EQ(
        _rewrite_css_urls_for_file("url(x.png)", "/site/assets/lib.css", "/site/assets", "/assets"),
        "url(/assets/x.png)");
}

TEST(CssUrlRewrite, SkipsEmptyAbsoluteDataAndFragmentAddresses) {
    struct SkipCase {
        const char* url;
        bool skip;
    };
    // Blanks in front are ignored and schemes match in any case. Root-relative addresses are not
    // skipped at this stage: "/img/a.png" is expected to pass here and is kept unchanged later,
    // when the new address is built. "?#iefix" is not skipped either, because it starts with a
    // query and not with a fragment.
    const SkipCase cases[] = {
        {"", true},
        {"   ", true},
        {"http://a/b.png", true},
        {"HTTPS://a/b.png", true},
        {"  //cdn/b.png", true},
        {"Data:image/gif;base64,R0lG", true},
        {"#frag", true},
        {"img/a.png", false},
        {"/img/a.png", false},
        {"?#iefix", false},
        {"mailto:x@y", false},  // not an address stylesheets use; left to the rewrite
        {"../a.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(_should_skip_css_url(c.url), c.skip);
    }
}

TEST(CssUrlRewrite, NewUrlKeepsRootRelativePathsAndAttachesQueryAndFragment) {
    // Outer blanks are trimmed but the one inside the path stays. The path starts with "/", so
    // neither the folder "css" nor the prefix "/p" is added.
    EXPECT_EQ(new_css_url(" /a b.png?x#y ", "css", "/p"), "/a b.png?x#y");
    // The suffix begins at "#", so "?q" is part of the fragment and the whole "#f?q" is attached
    // again after the new path.
    EXPECT_EQ(new_css_url("a.png#f?q", "css", "/p"), "/p/css/a.png#f?q");
    // With no path and the stylesheet at the top, the prefix keeps a slash before the query. In
    // the table above, a stylesheet in css/ gets "/assets/css?#iefix" without one.
    EXPECT_EQ(new_css_url("?v=1", ".", "/p"), "/p/?v=1");
    // An empty optional says that there is nothing to replace. It differs from an empty string,
    // which would be an address.
    EXPECT_EQ(new_css_url("#only", "css", "/p"), std::nullopt);
}

TEST(CssUrlRewrite, StylesheetNamesFollowThePlatformsCaseRules) {
    // The extension has to come last, so a source map such as site.css.map is not taken for a
    // stylesheet although it contains ".css".
    EXPECT_TRUE(is_stylesheet_name("site.css"));
    EXPECT_FALSE(is_stylesheet_name("site.css.map"));
    EXPECT_FALSE(is_stylesheet_name("site.scss.txt"));
#if defined(_WIN32) || defined(__APPLE__)
    // The same name gives opposite answers by platform, so a test or caller that relies on
    // upper-case extensions needs both branches.
    EXPECT_TRUE(is_stylesheet_name("theme.CSS"));
#else
    EXPECT_FALSE(is_stylesheet_name("theme.CSS"));
#endif
}

}  // namespace
}  // namespace moxal::static_assets
