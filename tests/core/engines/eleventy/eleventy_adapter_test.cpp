/*
 * Checks the Liquid text and the output paths that the Eleventy adapter produces, by comparing
 * whole strings. Bind keys become expressions on a loop entry or on the page, loops become a
 * reversed collection with a limit, and template names become files under the layouts folder. The
 * adapters here need no files on disk and no calls in a set order; the only setting passed in is
 * the layouts folder. Members for which the adapter has nothing to offer return an empty optional.
 */
#include "core/engines/eleventy/eleventy_adapter.h"

#include <gtest/gtest.h>

namespace moxal {
namespace {

// One key with its two expected expressions: in_loop is for the loop variable "item", outside for
// a call without a loop variable.
struct BindCase {
    const char* key;
    const char* in_loop;
    const char* outside;
};

TEST(EleventyAdapter, BindKeysReadPageDataOrTheLoopEntry) {
    // Keys are trimmed and lower-cased first, so "Hero_Subtitle" gives hero_subtitle even though
    // it is no known key. Several spellings share a field: "description" reads summary, and
    // "image" and "featuredImage" read featured_image. Dates and addresses skip the data level
    // because Eleventy keeps them on the entry itself, which is why they become page.date and
    // page.url outside a loop.
    const BindCase cases[] = {
        {"title", "item.data.title", "title"},
        {" Title ", "item.data.title", "title"},
        {"author", "item.data.author", "author"},
        {"date", "item.date", "page.date"},
        {"Publish_Date", "item.date", "page.date"},
        {"publishdate", "item.date", "page.date"},
        {"summary", "item.data.summary", "summary"},
        {"description", "item.data.summary", "summary"},
        {"category", "item.data.category", "category"},
        {"featured_image", "item.data.featured_image", "featured_image"},
        {"featuredImage", "item.data.featured_image", "featured_image"},
        {"image", "item.data.featured_image", "featured_image"},
        {"url", "item.url", "page.url"},
        {"permalink", "item.url", "page.url"},
        {"link", "item.url", "page.url"},
        {"reading_time", "item.data.reading_time", "reading_time"},
        {"Hero_Subtitle", "item.data.hero_subtitle", "hero_subtitle"},
    };
    EleventyAdapter adapter;
    for (const auto& c : cases) {
        // Adds the key to a failure message, since the three checks below look the same for each
        // case.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(adapter.expr_for_bind(c.key, std::string("item")), c.in_loop);
        EXPECT_EQ(adapter.expr_for_bind(c.key, std::nullopt), c.outside);
        // A blank loop variable counts as outside a loop.
        EXPECT_EQ(adapter.expr_for_bind(c.key, std::string("  ")), c.outside);
    }
    // Another loop variable takes the place of `item`.
    EXPECT_EQ(adapter.expr_for_bind("title", std::string("post")), "post.data.title");
    EXPECT_EQ(adapter.expr_for_bind("url", std::string("post")), "post.url");
}

TEST(EleventyAdapter, LoopsIterateCollections) {
    // Eleventy sorts a collection from oldest to newest, so it is reversed before the loop and the
    // limit then keeps the newest entries. In the names, "_posts" loses its underscore and " blog
    // " its blanks, while "Blog" keeps its capital letter.
    const struct {
        const char* section;
        int count;
        const char* open;
    } cases[] = {
        {"posts", 3,
         "{% assign item_newest = collections.posts | reverse %}"
         "{% for item in item_newest limit: 3 %}"},
        {"_posts", 2,
         "{% assign item_newest = collections.posts | reverse %}"
         "{% for item in item_newest limit: 2 %}"},
        {"Blog", 4,
         "{% assign item_newest = collections.Blog | reverse %}"
         "{% for item in item_newest limit: 4 %}"},
        {" blog ", 1,
         "{% assign item_newest = collections.blog | reverse %}"
         "{% for item in item_newest limit: 1 %}"},
    };
    EleventyAdapter adapter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(adapter.loop_open_close(c.section, c.count, std::string("item")),
                  TextPair(c.open, "{% endfor %}"));
    }
    // The helper variable takes its name from the loop variable, entry_newest here, so loops with
    // different variables do not overwrite each other's list.
    EXPECT_EQ(adapter.loop_open_close("blog", 2, std::string("entry")).first,
              "{% assign entry_newest = collections.blog | reverse %}"
              "{% for entry in entry_newest limit: 2 %}");
}

TEST(EleventyAdapter, IncludesAssetsAndTitle) {
    EleventyAdapter adapter;
    EXPECT_EQ(adapter.name(), "eleventy");
    EXPECT_EQ(adapter.include_partial("nav"), "{% include \"nav.liquid\" %}");
    EXPECT_EQ(adapter.asset_url_expr("assets/css/style.css"),
              "{{ \"/assets/css/style.css\" | url }}");
    // A static folder goes below assets, except when it is itself called assets in any letter
    // case: "Assets" gives assets/img/a.jpg and not assets/assets/img/a.jpg.
    EXPECT_EQ(adapter.static_asset_path("vendor", "x.js"), "assets/vendor/x.js");
    EXPECT_EQ(adapter.static_asset_path("Assets", "img/a.jpg"), "assets/img/a.jpg");
    // The order of the branches matters: the home page shows the site title alone even if it has a
    // title of its own.
    EXPECT_EQ(adapter.head_title_template(),
              "{% if page.url == '/' %}{{ site.title }}{% elsif title %}{{ title }} | "
              "{{ site.title }}{% else %}{{ site.title }}{% endif %}");
}

TEST(EleventyAdapter, TemplatesGoUnderTheLayoutsFolder) {
    EleventyAdapter defaults;
    EXPECT_EQ(defaults.out_home_template(), "_layouts/home.liquid");
    // Section names are trimmed and lower-cased for the file name. An empty one is replaced by
    // "section", which explains the doubled word two lines below. A landing slug keeps its case.
    EXPECT_EQ(defaults.out_section_list_template(" Blog "), "_layouts/blog_section_list.liquid");
    EXPECT_EQ(defaults.out_section_single_template("Blog"), "_layouts/blog_section_single.liquid");
    EXPECT_EQ(defaults.out_section_list_template(""), "_layouts/section_section_list.liquid");
    EXPECT_EQ(defaults.out_landing_template("Spring-Sale"), "_layouts/Spring-Sale.liquid");
    EleventyAdapter custom("theme-layouts");
    EXPECT_EQ(custom.out_home_template(), "theme-layouts/home.liquid");
    EXPECT_EQ(custom.out_section_single_template("docs"),
              "theme-layouts/docs_section_single.liquid");
}

TEST(EleventyAdapter, WrapMainNamesTheBaseLayout) {
    EleventyAdapter adapter;
    // Blanks outside the markup are dropped, so the front matter starts at the first character, as
    // Eleventy requires. The content placeholder is replaced at both places, with and without
    // inner spaces.
    EXPECT_EQ(adapter.wrap_main("\n <main>{{ .Content }}{{.Content}}</main> \n"),
              "---\nlayout: base.liquid\n---\n<main>{{ content }}{{ content }}</main>\n");
}

TEST(EleventyAdapter, OffersNoOptionalMembers) {
    EleventyAdapter adapter;
    // An empty optional means that the adapter makes no replacement of its own, which differs from
    // returning an empty text.
    EXPECT_FALSE(adapter.rewrite_asset_urls());
    EXPECT_FALSE(adapter.layout_placeholder());
    EXPECT_FALSE(adapter.content_placeholder());
    // Bound text is printed escaped.
    EXPECT_EQ(adapter.format_bind_expr("title", false), "{{ title | escape }}");
    EXPECT_FALSE(adapter.condition_open_close("featured"));
    EXPECT_FALSE(adapter.moxal_link_url_expr("about.html"));
    EXPECT_FALSE(adapter.postprocess_output("x"));
}

TEST(EleventyAdapter, CollectionNames) {
    // One name serves both spellings of the posts folder. The result is trimmed but not
    // lower-cased, the same rule that the loop test relies on.
    EXPECT_EQ(eleventy_collection_name("_posts"), "posts");
    EXPECT_EQ(eleventy_collection_name("posts"), "posts");
    EXPECT_EQ(eleventy_collection_name(" News "), "News");
}

}  // namespace
}  // namespace moxal
