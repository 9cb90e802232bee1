// Page links and asset URLs.
#include <gtest/gtest.h>

#include "core/util/fs_utils.h"
#include "test_engine.h"

namespace moxal::test {
namespace {

// One table row: the engine handed to Rig, a label for failure output, the markup given and the
// markup wanted. Results are compared as whole strings, so the expected text also spells out the
// serialiser's habits, such as void elements coming back as `<img .../>`.
struct EngineCase {
    const char* engine;
    const char* name;
    std::string input;
    std::string expected;
};

// The value of data-moxal-link is trimmed and moved to a real attribute, and the marker itself is
// gone in each row. Anchors take href, replacing an old one; img, iframe and script take src.
// Another element gets the value only where it already has href or src, href first: with href="a"
// src="c" and target "b", href becomes "b" and "c" stays. A blank target drops the marker but
// keeps the old href="k".
TEST(RewriteMoxalLinks, SetsHrefOrSrc) {
    // The hugo rows insert the target as plain text. The astro row shows the other path: a marked
    // target becomes a `{{ link "..." }}` expression, and an ordinary anchor's href goes through
    // normalisation, seen as the "norm:" prefix. An anchor with a blank href or with none is left
    // as it is. A value that contains double quotes is written between single quotes, or it would
    // end its own attribute.
    const EngineCase cases[] = {
        {"hugo", "a gets href", R"(<a data-moxal-link=" about.html ">A</a>)",
         R"(<a href="about.html">A</a>)"},
        {"hugo", "a href replaced", R"(<a href="x" data-moxal-link="about.html">A</a>)",
         R"(<a href="about.html">A</a>)"},
        {"hugo", "img src", R"(<img data-moxal-link="i.png">)", R"(<img src="i.png"/>)"},
        {"hugo", "iframe src", R"(<iframe data-moxal-link="v.html"></iframe>)",
         R"(<iframe src="v.html"></iframe>)"},
        {"hugo", "script src", R"(<script data-moxal-link="s.js"></script>)",
         R"(<script src="s.js"></script>)"},
        {"hugo", "button without href or src", R"(<button data-moxal-link="x">B</button>)",
         "<button>B</button>"},
        {"hugo", "other element with src", R"(<div src="a" data-moxal-link="b"></div>)",
         R"(<div src="b"></div>)"},
        {"hugo", "other element with href first", R"(<link href="a" src="c" data-moxal-link="b">)",
         R"(<link href="b" src="c"/>)"},
        {"hugo", "empty target removed", R"(<a href="k" data-moxal-link=" ">A</a>)",
         R"(<a href="k">A</a>)"},
        {"hugo", "empty text", "", ""},
        {"astro", "formatted targets and every anchor normalised",
         R"(<a data-moxal-link="about.html">A</a><a href="contact.html">C</a><a href=" ">E</a>)"
         R"(<a>N</a><img data-moxal-link="i.png">)",
         R"(<a href='norm:{{ link "about.html" }}'>A</a><a href="norm:contact.html">C</a>)"
         R"(<a href=" ">E</a><a>N</a><img src='{{ link "i.png" }}'/>)"},
    };
    for (const EngineCase& c : cases) {
        Rig rig(c.engine);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
        // label tells which row failed.
        EXPECT_EQ(rig.rewriter.rewrite_moxal_links(c.input), c.expected) << c.name;
    }
}

// True means the URL must be left alone. Schemes match in upper case and after leading spaces, and
// one half of a template expression is enough, as in "a}}". Only the truly empty string counts as
// empty here: three spaces are not skipped.
TEST(AssetUrls, SkipRules) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"  HTTPS://cdn.example/a.js", true},
        {"http://x", true},
        {"//cdn/x.css", true},
        {"data:image/png;base64,AA", true},
        {"mailto:a@b", true},
        {"tel:1", true},
        {"#top", true},
        {"assets/{{ x }}", true},
        {"a}}", true},
        {"   ", false},
        {"assets/a.css", false},
    };
    for (const auto& [url, skip] : cases) {
        EXPECT_EQ(should_skip_url(url), skip) << url;
    }
}

// Leading "../" steps, leading "./" steps or a single "/" are removed, then the rest must begin
// with a known asset folder and a slash: "../../../assets/x" loses three steps and gives
// "assets/x". A mix such as "./../assets/x.css" gives no result, nor does "Assets/", since folder
// names are case-sensitive. Query and fragment stay attached.
TEST(AssetUrls, NormalisedPaths) {
    // std::nullopt says the URL is no asset path and is to be left as written. That is also the
    // answer for the empty string, so callers never receive an empty path.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"../assets/img/logo.png", "assets/img/logo.png"},
        {"../../../assets/x", "assets/x"},
        {"./././images/a.png", "images/a.png"},
        {" /img/a.png#frag ", "img/a.png#frag"},
        {"fonts/a.woff?v=1", "fonts/a.woff?v=1"},
        {"font/b.ttf", "font/b.ttf"},
        {"./../assets/x.css", std::nullopt},
        {"//assets/x.css", std::nullopt},
        {"Assets/x.css", std::nullopt},
        {"photos/a.png", std::nullopt},
        {"assets", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(normalize_rel_url(url), expected) << url;
    }
}

// Each url() in a text is judged on its own, so one can be rewritten beside another that stays. A
// rewritten one loses its quotes and inner spaces, because the expression brings its own double
// quotes, and its keyword comes out in lower case. Text whose opening and closing quotes differ is
// not taken for a URL and stays unchanged.
TEST(AssetUrls, RewritesStyleUrls) {
    const std::pair<std::string, std::string> cases[] = {
        {"background: url('img/hero.jpg')", R"(background: url({{ asset "img/hero.jpg" }}))"},
        {"a{b:URL( \"../fonts/a.woff\" )}", R"(a{b:url({{ asset "fonts/a.woff" }})})"},
        {"url(img/a.png) url(photos/b.png)", R"(url({{ asset "img/a.png" }}) url(photos/b.png))"},
        {"url(data:image/png;base64,AA)", "url(data:image/png;base64,AA)"},
        {"url('https://x/img/a.png')", "url('https://x/img/a.png')"},
        {"url('img/a.png\")", "url('img/a.png\")"},
        {"", ""},
    };
    for (const auto& [css, expected] : cases) {
        Rig rig;
        EXPECT_EQ(rig.rewriter.rewrite_urls_in_css(css), expected) << css;
    }
}

// Covers src, href, poster, srcset, the style attribute and the text of style elements. In srcset
// the descriptor stays outside the expression: "img/a.png 2x" becomes the asset expression
// followed by " 2x". The jekyll row has an unclosed paragraph on purpose: it comes back byte for
// byte, which shows the text did not pass through the parser and serialiser.
TEST(AssetUrls, RewritesTheTargetAttributesOfPages) {
    const EngineCase cases[] = {
        {"hugo", "img climbing out of a folder", R"(<img src="../assets/img/logo.png">)",
         R"(<img src='{{ asset "assets/img/logo.png" }}'/>)"},
        {"hugo", "root-relative image", R"(<img src="/images/a.png">)",
         R"(<img src='{{ asset "images/a.png" }}'/>)"},
        {"hugo", "path outside the asset roots", R"(<img src="photos/a.png">)",
         R"(<img src="photos/a.png"/>)"},
        {"hugo", "stylesheet with a query",
         R"(<link rel="stylesheet" href="assets/css/site.css?v=2">)",
         R"(<link rel="stylesheet" href='{{ asset "assets/css/site.css?v=2" }}'/>)"},
        {"hugo", "inline style", R"~(<div style="background: url('img/hero.jpg')">x</div>)~",
         R"(<div style='background: url({{ asset "img/hero.jpg" }})'>x</div>)"},
        {"hugo", "blank style left alone", R"(<div style=" ">x</div>)",
         R"(<div style=" ">x</div>)"},
        {"hugo", "style element", R"(<style>body{background:url("../img/bg.png")} a>b{}</style>)",
         R"(<style>body{background:url({{ asset "img/bg.png" }})} a>b{}</style>)"},
        {"hugo", "remote script and data image",
         R"(<script src="https://cdn.example/a.js"></script><img src="data:image/png;base64,AA">)",
         R"(<script src="https://cdn.example/a.js"></script><img src="data:image/png;base64,AA"/>)"},
        {"hugo", "anchors to files and srcset are asset targets too",
         R"(<a href="assets/brochure.pdf">B</a><img srcset="img/a.png 2x">)",
         R"(<a href='{{ asset "assets/brochure.pdf" }}'>B</a>)"
         R"(<img srcset='{{ asset "img/a.png" }} 2x'/>)"},
        {"hugo", "video poster, source, audio and script",
         R"(<video poster="./assets/p.jpg"><source src="assets/v.mp4"></video>)"
         R"(<audio src="./../assets/x.mp3"></audio><script src="assets/js/a.js"></script>)",
         R"(<video poster='{{ asset "assets/p.jpg" }}'><source src='{{ asset "assets/v.mp4" }}'/>)"
         R"(</video><audio src="./../assets/x.mp3"></audio>)"
         R"(<script src='{{ asset "assets/js/a.js" }}'></script>)"},
        {"jekyll", "jekyll switches rewriting off: text returned as given",
         "<img src=\"assets/a.png\"><p>unclosed", "<img src=\"assets/a.png\"><p>unclosed"},
        {"hugo", "empty text", "", ""},
    };
    for (const EngineCase& c : cases) {
        Rig rig(c.engine);
        EXPECT_EQ(rig.rewriter.rewrite_asset_urls(c.input), c.expected) << c.name;
    }
}

// A second pass meets values that already hold an expression. They contain "{{", which the skip
// rule accepts as a reason to leave them, so "img/b.png" is not wrapped in a second helper call.
TEST(AssetUrls, RewritingTwiceEqualsOnce) {
    Rig rig;
    const std::string page =
        R"~(<link href="assets/a.css"><img src="../img/b.png" style="background:url(img/c.png)">)~"
        R"(<style>x{y:url('fonts/d.woff')}</style>)";
    std::string once = rig.rewriter.rewrite_asset_urls(page);
    // The comparison is with the first result, not with the input, because the first pass also
    // changes how the markup is written.
    EXPECT_EQ(rig.rewriter.rewrite_asset_urls(once), once);
}

// A template whose static folders are css/, js/, assets/ and vendor/lib/,
// with a posts/ folder one level down.
struct StaticRig : Rig {
    explicit StaticRig(const std::string& engine = "hugo") : Rig(engine) {
        // The file photos/p.jpg exists on disk but its folder is not registered below, so the
        // tests can tell "the file exists" from "the file belongs to a static folder".
        for (const char* file :
             {"css/styles.css", "css/print.css", "js/app.js", "assets/img/a.jpg",
              "assets/img/b.jpg", "assets/img/full/1.jpg", "assets/img/my photo.jpg",
              "assets/favicon.ico", "assets/v.mp4", "vendor/lib/x.js", "photos/p.jpg"}) {
            // The content is a dummy: the expectations depend on paths alone.
            fs_utils::write_file_bytes(dir.path() / file, "x");
        }
        // Registered after the files exist, so nothing here depends on when the rewriter looks at
        // the disk. "./js/" is spelled with a prefix and a trailing slash to show that such a
        // spelling still matches js/app.js.
        rewriter.use_static_folders(dir.path(), {"css", "./js/", "assets", "vendor/lib"});
    }
    // Sets the page from which relative references are resolved. The path is relative to the
    // template root, and the page need not exist: the constructor writes no HTML file.
    void page(const std::string& path) { rewriter.set_source_page(dir.path() / path); }
    fs_utils::TempDir dir;
};

// A reference is resolved from the folder of its page and rewritten when it leads to an existing
// file in a registered folder. From posts/single.html, "../css/styles.css" gives "css/styles.css",
// while "img/a.jpg" would lie below posts/ and stays, although its prefix is one of the usual
// asset folders. A nested static folder is addressed by its last name: vendor/lib/x.js becomes
// "lib/x.js".
TEST(AssetUrls, FilesOfStaticFoldersWhateverTheirNames) {
    struct Case {
        const char* name;
        const char* page;
        std::string input;
        std::string expected;
    };
    // The part that finds the file and the part that is printed differ: "my%20photo.jpg" finds the
    // file with a space in its name, yet the expression keeps "%20", and "?v=3" or "#x" is carried
    // along without taking part in the search. In the inline style row 'Lora' turns into "Lora"
    // because the attribute is now delimited by single quotes.
    const Case cases[] = {
        {"stylesheet, script and image with query and fragment", "index.html",
         R"(<link href="css/styles.css?v=3" rel="stylesheet"><script src="js/app.js?v=2"></script>)"
         R"(<img src="./assets/img/a.jpg#x">)",
         R"(<link href='{{ asset "css/styles.css?v=3" }}' rel="stylesheet"/>)"
         R"(<script src='{{ asset "js/app.js?v=2" }}'></script><img src='{{ asset "assets/img/a.jpg#x" }}'/>)"},
        {"anchor to a file, anchor to a page", "index.html",
         R"(<a href="assets/img/full/1.jpg">1</a><a href="about.html">A</a>)",
         R"(<a href='{{ asset "assets/img/full/1.jpg" }}'>1</a><a href="about.html">A</a>)"},
        {"srcset, data-src, poster and a source", "index.html",
         R"(<img srcset="assets/img/a.jpg 1x, assets/img/b.jpg 2x" data-src="assets/img/b.jpg">)"
         R"(<video poster="assets/img/a.jpg"><source src="assets/v.mp4"></video>)",
         R"(<img srcset='{{ asset "assets/img/a.jpg" }} 1x, {{ asset "assets/img/b.jpg" }} 2x' )"
         R"(data-src='{{ asset "assets/img/b.jpg" }}'/><video poster='{{ asset "assets/img/a.jpg" }}'>)"
         R"(<source src='{{ asset "assets/v.mp4" }}'/></video>)"},
        {"a page one folder down", "posts/single.html",
         R"(<link href="../css/styles.css"><img src="../../assets/img/a.jpg"><img src="img/a.jpg">)",
         R"(<link href='{{ asset "css/styles.css" }}'/><img src='{{ asset "assets/img/a.jpg" }}'/>)"
         R"(<img src="img/a.jpg"/>)"},
        {"root-relative into a nested static folder", "posts/single.html",
         R"(<script src="/vendor/lib/x.js"></script>)",
         R"(<script src='{{ asset "lib/x.js" }}'></script>)"},
        {"encoded file name", "index.html", R"(<img src="assets/img/my%20photo.jpg">)",
         R"(<img src='{{ asset "assets/img/my%20photo.jpg" }}'/>)"},
        {"missing file, folder that is not static, the folder itself", "index.html",
         R"(<link href="css/missing.css"><img src="photos/p.jpg"><a href="assets/">x</a>)",
         R"(<link href="css/missing.css"/><img src="photos/p.jpg"/><a href="assets/">x</a>)"},
        {"inline style quotes evened out for the expression", "index.html",
         R"~(<header style="font-family: 'Lora'; background: url('assets/img/a.jpg')">h</header>)~",
         R"(<header style='font-family: "Lora"; background: url({{ asset "assets/img/a.jpg" }})'>)"
         R"(h</header>)"},
        {"style element", "posts/list.html",
         R"(<style>.m{background:url("../assets/img/b.jpg")}</style>)",
         R"(<style>.m{background:url({{ asset "assets/img/b.jpg" }})}</style>)"},
    };
    for (const Case& c : cases) {
        // A new rig for each row gives it its own directory and page, so no row sees the state of
        // the one before.
        StaticRig rig;
        rig.page(c.page);
        EXPECT_EQ(rig.rewriter.rewrite_asset_urls(c.input), c.expected) << c.name;
    }
}

// A page whose only assets lie in static folders named otherwise than the
// usual asset folders: the body pipeline rewrites them all the same.
TEST(AssetUrls, BodyPipelineRewritesFilesOfAnyStaticFolder) {
    StaticRig rig;
    // With a page one folder down, the stylesheet link has to be resolved from posts/, while the
    // script's leading slash makes it start at the template root.
    rig.page("posts/single.html");
    EXPECT_EQ(
        rig.rewriter.body_pipeline(
            R"(<link href="../css/styles.css"><script src="/vendor/lib/x.js"></script>)", false),
        R"(<link href='{{ asset "css/styles.css" }}'/>)"
        R"(<script src='{{ asset "lib/x.js" }}'></script>)");
}

TEST(AssetUrls, StaticFolderRewritingTwiceEqualsOnce) {
    StaticRig rig;
    rig.page("posts/list.html");
    const std::string page =
        R"~(<link href="../css/styles.css"><a href="../assets/img/full/1.jpg">1</a>)~"
        R"~(<img srcset="../assets/img/a.jpg 2x" style="background:url('../assets/img/b.jpg')">)~";
    std::string once = rig.rewriter.rewrite_asset_urls(page);
    // Shows that the first pass changed the page; had it done nothing, the equality below would
    // hold without testing anything.
    EXPECT_NE(once, page);
    EXPECT_EQ(rig.rewriter.rewrite_asset_urls(once), once);
}

// This engine normalises ordinary anchors as page links, which must not happen to an anchor that
// leads to a static file: that one is an asset target and keeps its path here. The second anchor,
// to about.html, shows that normalisation is still active.
TEST(AssetUrls, AnchorsToStaticFilesAreNotPageLinks) {
    StaticRig rig("astro");
    rig.page("index.html");
    EXPECT_EQ(rig.rewriter.rewrite_moxal_links(
                  R"(<a href="assets/img/full/1.jpg">1</a><a href="about.html">A</a>)"),
              R"(<a href="assets/img/full/1.jpg">1</a><a href="norm:about.html">A</a>)");
}

}  // namespace
}  // namespace moxal::test
