/*
 * Pins the exact text the Jekyll adapter returns for bind keys, loops, includes, asset URLs,
 * output paths and page wrapping. The tests build their own adapter, call it directly and compare
 * strings, with no files read or written. The pieces fit together: a loop opening names its entry
 * `page`, bind expressions then read from `page`, and format_bind_expr puts the result between
 * output braces. A change in one of these has to be matched in the others, or generated templates
 * would read a variable that the loop does not set.
 */
#include "core/engines/jekyll/jekyll_adapter.h"

#include <gtest/gtest.h>

namespace moxal {
namespace {

// One row of the bind table: the key as an author might type it, and the Liquid expression
// expected for it.
struct BindCase {
    const char* key;
    const char* expr;
};

// Keys are trimmed and lower-cased before they are matched, so "  Title " and "LINK" find the same
// entries as "title" and "link". Several spellings share one variable: "Publish_Date",
// "publishdate" and "date" all end at page.date.
TEST(JekyllAdapter, BindKeysMapToPageVariablesInAndOutOfLoops) {
    const BindCase cases[] = {
        {"title", "page.title"},
        {"  Title ", "page.title"},
        {"author", "page.author"},
        {"date", "page.date"},
        {"Publish_Date", "page.date"},
        {"publishdate", "page.date"},
        {"summary", "page.excerpt"},
        {"description", "page.excerpt"},
        {"category", "page.category"},
        {"featured_image", "page.featured_image"},
        {"FeaturedImage", "page.featured_image"},
        {"image", "page.featured_image"},
        {"url", "page.url"},
        {"permalink", "page.url"},
        {"LINK", "page.url"},
        // Other keys are read from the front matter under the lower-cased key.
        {"Hero_Subtitle", "page.hero_subtitle"},
        {" reading-time ", "page.reading-time"},
    };
    // One adapter answers for the whole table, so a lookup must not depend on the keys asked
    // before it.
    JekyllAdapter adapter;
    for (const auto& c : cases) {
        // Names the failing row. The checks below do not stop the test, so one run reports all
        // wrong rows.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(adapter.expr_for_bind(c.key, std::nullopt), c.expr);
        // Jekyll loops name their entry `page`: the same expression serves inside.
        EXPECT_EQ(adapter.expr_for_bind(c.key, std::string("item")), c.expr);
    }
}

TEST(JekyllAdapter, LoopsOverPostsOrCollectionWithCategoryFallback) {
    JekyllAdapter adapter;
    EXPECT_EQ(adapter.loop_open_close("posts", 4, std::string("item")),
              TextPair("{% for page in site.posts limit: 4 %}", "{% endfor %}"));
    EXPECT_EQ(adapter.loop_open_close("_posts", 1, std::string("item")),
              TextPair("{% for page in site.posts limit: 1 %}", "{% endfor %}"));
    // A name other than the two posts names gets the longer form. The site's collection is tried
    // first, and the category of that name is used when it is nil or empty. Sorting by date and
    // reversing comes before the loop's limit, so limit: 3 keeps the three newest; cutting first
    // would keep three arbitrary entries.
    EXPECT_EQ(adapter.loop_open_close("projects", 3, std::string("item")),
              TextPair("{% assign items = site[\"projects\"] %}\n"
                       "{% if items == nil or items == empty %}\n"
                       "{% assign items = site.categories[\"projects\"] %}\n"
                       "{% endif %}\n"
                       "{% assign items = items | sort: \"date\" | reverse %}\n"
                       "{% for page in items limit: 3 %}",
                       "{% endfor %}"));
    // Only the exact names count as posts.
    EXPECT_NE(adapter.loop_open_close("Posts", 2, std::nullopt).first.find("site[\"Posts\"]"),
              std::string::npos);
}

TEST(JekyllAdapter, IncludesAssetsTitleAndOutputPaths) {
    JekyllAdapter adapter;
    EXPECT_EQ(adapter.name(), "jekyll");
    EXPECT_EQ(adapter.include_partial("nav"), "{% include nav.html %}");
    // The path gets a leading slash before it goes to relative_url, and the query string stays
    // inside the quoted text.
    EXPECT_EQ(adapter.asset_url_expr("assets/css/site.css?v=2"),
              "{{ \"/assets/css/site.css?v=2\" | relative_url }}");
    // Static folders go under assets/; "assets" itself is merged into it.
    EXPECT_EQ(adapter.static_asset_path("css", "styles.css"), "assets/css/styles.css");
    EXPECT_EQ(adapter.static_asset_path("assets", "img/a.jpg"), "assets/img/a.jpg");
    // Landing pages are published without Liquid, one folder down or more.
    EXPECT_EQ(adapter.verbatim_page_asset_url("assets/css/styles.css?v=3", "about/index.html"),
              "../assets/css/styles.css?v=3");
    // One "../" is written for each folder in the page's path: a/b/index.html lies two folders
    // down, so the prefix is "../../".
    EXPECT_EQ(adapter.verbatim_page_asset_url("assets/a.png", "a/b/index.html"),
              "../../assets/a.png");
    // Only the home page prints the site title alone. The other branches all print the page title,
    // a bar and the site title.
    EXPECT_EQ(adapter.head_title_template(),
              "{% if page.url == '/' %}{{ site.title }}"
              "{% elsif page.layout == 'post' %}{{ page.title }} | {{ site.title }}"
              "{% elsif page.layout == 'page' %}{{ page.title }} | {{ site.title }}"
              "{% else %}{{ page.title }} | {{ site.title }}{% endif %}");
    EXPECT_EQ(adapter.out_home_template(), "index.html");
    EXPECT_EQ(adapter.out_section_list_template("news-and-events"), "news-and-events/index.html");
    EXPECT_EQ(adapter.out_section_single_template("blog"), "blog/page/index.html");
    EXPECT_EQ(adapter.out_landing_template("spring-sale"), "spring-sale/index.html");
}

TEST(JekyllAdapter, WrapMainAddsDefaultFrontMatterAndLiquidContent) {
    JekyllAdapter adapter;
    // Outer blank space is trimmed, the content placeholder becomes Liquid's and exactly one
    // newline ends the text.
    EXPECT_EQ(adapter.wrap_main("\n  <section>{{ .Content }}</section>\n\n"),
              "---\nlayout: default\n---\n<section>{{ content }}</section>\n");
    // The placeholder is found with or without inner spaces, and at each place it occurs.
    EXPECT_EQ(adapter.wrap_main("<p>{{.Content}}</p><p>{{ .Content }}</p>"),
              "---\nlayout: default\n---\n<p>{{ content }}</p><p>{{ content }}</p>\n");
    // An empty body still gets its front matter and final newline, which leaves one blank line
    // after the closing marker.
    EXPECT_EQ(adapter.wrap_main(""), "---\nlayout: default\n---\n\n");
}

TEST(JekyllAdapter, OffersOnlyAssetRewritingAmongOptionalMembers) {
    JekyllAdapter adapter;
    // Compared with a full optional because a plain truth check would also pass for an optional
    // that holds false.
    EXPECT_EQ(adapter.rewrite_asset_urls(), std::optional<bool>(true));
    EXPECT_FALSE(adapter.layout_placeholder());
    EXPECT_FALSE(adapter.content_placeholder());
    // Bound text is printed escaped; the excerpt is HTML made by Jekyll.
    EXPECT_EQ(adapter.format_bind_expr("page.title", true), "{{ page.title | escape }}");
    // The second argument alone decides on the escape filter; with false the expression is printed
    // as it is.
    EXPECT_EQ(adapter.format_bind_expr("page.excerpt", false), "{{ page.excerpt }}");
    EXPECT_FALSE(adapter.condition_open_close("featured"));
    EXPECT_FALSE(adapter.moxal_link_url_expr("about.html"));
    EXPECT_FALSE(adapter.normalize_href_url_expr("about.html"));
    EXPECT_FALSE(adapter.postprocess_output("x"));
    EXPECT_FALSE(adapter.out_search_template());
}

}  // namespace
}  // namespace moxal
