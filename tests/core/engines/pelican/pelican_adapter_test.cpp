/*
 * Checks the text that PelicanAdapter makes from bind keys, section names, asset paths and page
 * bodies: Jinja expressions, loop tags, URLs, template paths and the frame of a child template.
 * The tests build their adapters from a static root and an optional public root, then compare
 * whole strings, so that even a changed space or quote fails. Bind expressions and loops depend on
 * each other: an expression asks for names such as article or tag, and the loops define just those
 * names for their items.
 */
#include "core/engines/pelican/pelican_adapter.h"

#include <gtest/gtest.h>

namespace moxal {
namespace {

// A chain of Jinja conditionals is read from the left, so the first variable that is defined gives
// the title. The closing '' makes a template with none of them print nothing.
const std::string kTitleExpr =
    "article.title if article is defined else page.title if page is defined else tag.name if "
    "tag is defined else category.name if category is defined else author.name if author is "
    "defined else ''";
// Stops after page: where only a tag, category or author is defined, the date is empty.
const std::string kDateExpr =
    "article.date if article is defined else page.date if page is defined else ''";
const std::string kImageExpr =
    "article.featured_image if article is defined else page.featured_image if page is defined "
    "else ''";
// Joined to SITEURL, so that the links also work on the tag, category and
// author pages, which Pelican writes into subfolders.
const std::string kUrlExpr =
    "SITEURL ~ '/' ~ article.url if article is defined else SITEURL ~ '/' ~ page.url if page "
    "is defined else SITEURL ~ '/' ~ tag.url if tag is defined else SITEURL ~ '/' ~ category.url "
    "if category is defined else SITEURL ~ '/' ~ author.url if author is defined else ''";

// Keys are trimmed and compared without regard to case, and several spellings share one
// expression. The known keys end in '' while the metadata fallback ends in "", so the exact
// comparison also shows which of the two ways produced the text.
TEST(PelicanAdapter, BindKeysTryEveryPageKindInOrder) {
    PelicanAdapter adapter("assets", std::nullopt);
    struct Case {
        const char* key;
        std::string expr;
    } cases[] = {
        {"title", kTitleExpr},
        {"  Title ", kTitleExpr},
        {"author",
         "article.author.name if article is defined else page.author.name if page is defined "
         "else author.name if author is defined else ''"},
        {"date", kDateExpr},
        {"publish_date", kDateExpr},
        {"PublishDate", kDateExpr},
        {"summary",
         "article.summary if article is defined else page.summary if page is defined else ''"},
        {"description",
         "article.summary if article is defined else page.summary if page is defined else ''"},
        {"category",
         "article.category.name if article is defined else category.name if category is "
         "defined else ''"},
        {"featured_image", kImageExpr},
        {"FeaturedImage", kImageExpr},
        {"image", kImageExpr},
        {"url", kUrlExpr},
        {"permalink", kUrlExpr},
        {"link", kUrlExpr},
        // Any other key reads the metadata field of the same (lower-cased) name.
        {" Reading_Time ",
         "article.reading_time if article is defined else page.reading_time if page is "
         "defined else \"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(adapter.expr_for_bind(c.key, std::nullopt), c.expr) << c.key;
        // The loop variable changes nothing: the item variables carry the names.
        EXPECT_EQ(adapter.expr_for_bind(c.key, "item"), c.expr) << c.key;
    }
}

// Singular and plural names choose the same list, and "blog" stands for articles. Pelican's tags,
// categories and authors hold pairs of an object and its articles, so those loops unpack two
// names, while pages and articles give one. The count becomes a slice: tags[:3] yields at most
// three items and a shorter list is no error.
TEST(PelicanAdapter, LoopsIterateThePelicanListOfTheirName) {
    PelicanAdapter adapter("assets", std::nullopt);
    struct Case {
        const char* section;
        int count;
        const char* open;
    } cases[] = {
        {"tags", 3, "{% for tag, articles in tags[:3] %}"},
        {"  Tags  ", 3, "{% for tag, articles in tags[:3] %}"},
        {"tag", 1, "{% for tag, articles in tags[:1] %}"},
        {"categories", 2, "{% for category, articles in categories[:2] %}"},
        {"Category", 5, "{% for category, articles in categories[:5] %}"},
        {"authors", 4, "{% for author, articles in authors[:4] %}"},
        {"author", 4, "{% for author, articles in authors[:4] %}"},
        {"pages", 2, "{% for page in pages[:2] %}"},
        {"page", 12, "{% for page in pages[:12] %}"},
        {"blog", 3, "{% for article in articles[:3] %}"},
        {"articles", 6, "{% for article in articles[:6] %}"},
    };
    for (const auto& c : cases) {
        auto [open, close] = adapter.loop_open_close(c.section, c.count, "item");
        EXPECT_EQ(open, c.open) << c.section;
        EXPECT_EQ(close, "{% endfor %}") << c.section;
    }
}

// A leading static or public root is cut from the path, then "/" and the public root go in front.
// With the roots "assets" and "theme", "assets/css/style.css" shrinks to "css/style.css" and
// becomes "/theme/css/style.css". A query such as "?v=2" is kept.
TEST(PelicanAdapter, AssetUrlsAreRootRelativeUnderThePublicRoot) {
    struct Case {
        const char* static_root;
        // An absent root and an empty one differ: absent falls back to the static root, empty puts
        // the files directly under "/".
        std::optional<std::string> public_root;
        const char* path;
        const char* url;
    } cases[] = {
        {"assets", std::nullopt, "assets/css/style.css", "/assets/css/style.css"},
        {"assets", std::nullopt, "img/logo.png", "/assets/img/logo.png"},
        {"assets", std::nullopt, "/assets/css/main.css?v=2", "/assets/css/main.css?v=2"},
        {"assets", std::string("theme"), "assets/css/style.css", "/theme/css/style.css"},
        {"assets", std::string("theme"), "theme/css/style.css", "/theme/css/style.css"},
        {"assets", std::string(""), "assets/css/style.css", "/css/style.css"},
        {"assets", std::string(" / "), "fonts/a.woff2", "/fonts/a.woff2"},
        {" /assets/ ", std::nullopt, "assets/js/app.js", "/assets/js/app.js"},
        {"", std::nullopt, "images/x.png", "/assets/images/x.png"},
        {"static", std::nullopt, "assets/x.png", "/static/assets/x.png"},
        // Only the whole folder name counts as the static root's beginning.
        {"assets", std::nullopt, "assets2/x.png", "/assets/assets2/x.png"},
    };
    for (const auto& c : cases) {
        PelicanAdapter adapter(c.static_root, c.public_root);
        EXPECT_EQ(adapter.asset_url_expr(c.path), c.url)
            << c.static_root << " | " << c.public_root.value_or("<absent>") << " | " << c.path;
    }
}

// Spaces and slashes go from both ends, while inner slashes stay. A blank static root turns into
// "assets", but a blank public root stays empty because that is a valid setting.
TEST(PelicanAdapter, RootsAreCleaned) {
    PelicanAdapter defaults("", std::nullopt);
    EXPECT_EQ(defaults.static_root(), "assets");
    EXPECT_EQ(defaults.public_root(), "assets");
    PelicanAdapter slashes(" /static/files/ ", std::string("//pub/"));
    EXPECT_EQ(slashes.static_root(), "static/files");
    EXPECT_EQ(slashes.public_root(), "pub");
    PelicanAdapter blank_public("assets", std::string("  "));
    EXPECT_EQ(blank_public.public_root(), "");
}

TEST(PelicanAdapter, TemplatePathsAndIncludes) {
    PelicanAdapter adapter("assets", std::nullopt);
    EXPECT_EQ(adapter.name(), "pelican");
    EXPECT_EQ(adapter.out_home_template(), "index.html");
    EXPECT_EQ(adapter.out_section_list_template("blog"), "blog/list.html");
    EXPECT_EQ(adapter.out_section_single_template("blog"), "blog/single.html");
    EXPECT_EQ(adapter.out_landing_template("promo"), "promo.html");
    EXPECT_EQ(adapter.include_partial("nav"), "{% include \"nav.html\" %}");
    EXPECT_EQ(adapter.layout_placeholder(), "{% block content %}{% endblock %}");
    EXPECT_EQ(adapter.head_title_template(),
              "{% if article is defined %}{{ article.title }} | {{ SITENAME }}"
              "{% elif page is defined %}{{ page.title }} | {{ SITENAME }}"
              "{% else %}{{ SITENAME }}{% endif %}");
    // The pipeline's defaults hold for everything else.
    EXPECT_FALSE(adapter.content_placeholder());
    // The parentheses matter because a Jinja filter binds tighter than a conditional: in "a if c
    // else b | e" only b would be escaped.
    EXPECT_EQ(adapter.format_bind_expr("x", true), "{{ (x) | e }}");
    EXPECT_FALSE(adapter.condition_open_close("logged_in"));
    EXPECT_FALSE(adapter.postprocess_output("x"));
    EXPECT_FALSE(adapter.rewrite_asset_urls());
    EXPECT_FALSE(adapter.out_search_template());
}

TEST(PelicanAdapter, WrapMainExtendsTheBaseAndFillsTheContentPlaceholder) {
    PelicanAdapter adapter("assets", std::nullopt);
    // No escape filter follows, as the content is already HTML and its tags would otherwise show
    // as text.
    const std::string content =
        "{{ article.content if article is defined else page.content if page is defined else "
        "'' }}";
    // The body is trimmed at its ends only, so the newline between two placeholders survives. The
    // placeholder counts with or without inner spaces, and each occurrence is replaced.
    struct Case {
        const char* main;
        std::string body;
    } cases[] = {
        {"  <h1>x</h1>\n", "<h1>x</h1>"},
        {"<div>{{ .Content }}</div>", "<div>" + content + "</div>"},
        {"<p>{{.Content}}</p>\n{{ .Content }}", "<p>" + content + "</p>\n" + content},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Jinja prints what stands before extends and drops what a child template holds outside
        // its blocks, so the tag comes first and the whole body sits in the block. An empty body
        // still gets the full frame.
        EXPECT_EQ(adapter.wrap_main(c.main), "{% extends \"base.html\" %}\n{% block content %}\n" +
                                                 c.body + "\n{% endblock %}\n")
            << c.main;
    }
}

}  // namespace
}  // namespace moxal
