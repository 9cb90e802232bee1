// What each engine's loop walks: a teaser the newest N entries, a section's
// own list every entry, a paginated list the engine's page of entries; every
// one newest first. The page links made from the template's pagination
// partial keep its list markup in every engine that renders them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/engines/astro/astro_adapter.h"
#include "core/engines/astro/astro_pagination.h"
#include "core/engines/eleventy/eleventy_adapter.h"
#include "core/engines/eleventy/eleventy_page_links.h"
#include "core/engines/hugo/hugo_adapter.h"
#include "core/engines/hugo/hugo_page_links.h"
#include "core/engines/jekyll/jekyll_adapter.h"
#include "core/engines/jekyll/jekyll_page_links.h"
#include "core/engines/page_links/page_links.h"
#include "core/engines/pelican/pelican_adapter.h"
#include "core/engines/pelican/pelican_page_links.h"
#include "core/engines/publii/publii_adapter.h"
#include "core/engines/wordpress/wordpress_adapter.h"
#include "core/html/node.h"

namespace moxal {
namespace {

// Builds the adapter for an engine name, set up so that all three loop scopes can be asked of it.
// A name that matches none of the tests gets the WordPress adapter, so a misspelt row would be
// compared with WordPress output.
std::unique_ptr<EngineAdapter> adapter_for(const std::string& engine) {
    if (engine == "hugo")
        return std::make_unique<HugoAdapter>();
    if (engine == "jekyll")
        return std::make_unique<JekyllAdapter>();
    if (engine == "eleventy")
        return std::make_unique<EleventyAdapter>();
    if (engine == "astro") {
        // Astro has to be told that a paginated section has begun before a paginated loop is
        // opened. The teaser and full list rows show that this state leaves their loops on
        // postsItems.
        auto astro = std::make_unique<AstroAdapter>();
        astro->begin_paginated_section("posts");
        return astro;
    }
    if (engine == "pelican")
        return std::make_unique<PelicanAdapter>("assets", std::nullopt);
    if (engine == "publii")
        return std::make_unique<PubliiAdapter>();
    return std::make_unique<WordPressAdapter>();
}

// The same call with the count 3 is made for each engine and scope, and only the scope changes
// what the count means: a limit for a teaser, nothing for a full list, and at most a page size for
// a paginated list.
TEST(LoopScope, EachEngineLimitsOnlyTeasersAndRunsNewestFirst) {
    struct Case {
        const char* engine;
        LoopScope scope;
        const char* opening;
    };
    // Some paginated openings carry the page size themselves, as Hugo's does with 3 inside
    // .Paginate; Jekyll and Eleventy take it from configuration or front matter. Jekyll and
    // Pelican fall back to the plain list where no paginator is defined. Eleventy's paginated loop
    // has no reverse, because its front matter already asks for that order. In WordPress, -1 posts
    // per page means no limit.
    const Case cases[] = {
        {"hugo", LoopScope::teaser,
         "{{ range first 3 (where site.RegularPages \"Section\" \"posts\").ByDate.Reverse }}"},
        {"hugo", LoopScope::full_list,
         "{{ range (where site.RegularPages \"Section\" \"posts\").ByDate.Reverse }}"},
        {"hugo", LoopScope::paginated,
         "{{ range (.Paginate (where site.RegularPages \"Section\" \"posts\").ByDate.Reverse "
         "3).Pages }}"},
        {"jekyll", LoopScope::teaser, "{% for page in site.posts limit: 3 %}"},
        {"jekyll", LoopScope::full_list, "{% for page in site.posts %}"},
        {"jekyll", LoopScope::paginated,
         "{% if paginator.posts %}{% assign items = paginator.posts %}{% else %}"
         "{% assign items = site.posts %}{% endif %}\n{% for page in items %}"},
        {"eleventy", LoopScope::teaser,
         "{% assign item_newest = collections.posts | reverse %}"
         "{% for item in item_newest limit: 3 %}"},
        {"eleventy", LoopScope::full_list,
         "{% assign item_newest = collections.posts | reverse %}{% for item in item_newest %}"},
        {"eleventy", LoopScope::paginated, "{% for item in pagination.items %}"},
        {"astro", LoopScope::teaser, "{postsItems.slice(0, 3).map((item) => ("},
        {"astro", LoopScope::full_list, "{postsItems.map((item) => ("},
        {"astro", LoopScope::paginated, "{Astro.props.page.data.map((item) => ("},
        {"pelican", LoopScope::teaser, "{% for article in articles[:3] %}"},
        {"pelican", LoopScope::full_list, "{% for article in articles %}"},
        {"pelican", LoopScope::paginated,
         "{% for article in (articles_page.object_list if articles_page is defined else "
         "articles) %}"},
        {"publii", LoopScope::teaser, "{{#each posts}}\n{{#checkIf @index 'lesser' 3}}"},
        {"publii", LoopScope::full_list, "{{#each posts}}"},
        {"publii", LoopScope::paginated, "{{#each posts}}"},
        {"wordpress", LoopScope::teaser,
         "<?php $moxal_query_posts = new WP_Query(array('posts_per_page' => 3)); "
         "if ( $moxal_query_posts->have_posts() ) : while ( $moxal_query_posts->have_posts() ) "
         ": $moxal_query_posts->the_post(); ?>"},
        {"wordpress", LoopScope::full_list,
         "<?php $moxal_query_posts = new WP_Query(array('posts_per_page' => -1)); "
         "if ( $moxal_query_posts->have_posts() ) : while ( $moxal_query_posts->have_posts() ) "
         ": $moxal_query_posts->the_post(); ?>"},
        {"wordpress", LoopScope::paginated,
         "<?php global $wp_query; $moxal_query_posts = $wp_query; "
         "if ( $moxal_query_posts->have_posts() ) : while ( $moxal_query_posts->have_posts() ) "
         ": $moxal_query_posts->the_post(); ?>"},
    };
    for (const Case& c : cases) {
        // The scope is printed as a number because a scoped enumeration has no stream output of
        // its own.
        SCOPED_TRACE(std::string(c.engine) + " scope " + std::to_string(static_cast<int>(c.scope)));
        // A new adapter for each row keeps what a paginated loop records from reaching the next
        // row.
        std::unique_ptr<EngineAdapter> adapter = adapter_for(c.engine);
        // Only the opening half of the pair is compared here.
        std::string opening = adapter->loop_open_close("posts", 3, "item", c.scope).first;
        // WordPress writes its loop in an intermediate form that becomes PHP in the output step,
        // so the expected PHP can only be compared after that step. The result is read directly,
        // which relies on the step returning a value for this text.
        if (std::string(c.engine) == "wordpress") {
            opening = *adapter->postprocess_output(opening);
        }
        EXPECT_EQ(opening, c.opening);
    }
}

// Names other than posts take other paths through the adapters. Calls without a scope act as
// teasers, which is why the count shows up in their openings.
TEST(LoopScope, CollectionsOutsidePostsSortNewestFirstAndLimitOnlyTeasers) {
    JekyllAdapter jekyll;
    const std::string teaser = jekyll.loop_open_close("news", 2, "item").first;
    // The sort stands in the opening itself, before the for tag, so the limit of 2 is applied to
    // entries that are already newest first.
    EXPECT_NE(teaser.find("{% assign items = items | sort: \"date\" | reverse %}"),
              std::string::npos);
    EXPECT_TRUE(teaser.ends_with("{% for page in items limit: 2 %}"));
    // The count 2 is still passed but must leave no trace in a full list.
    EXPECT_TRUE(jekyll.loop_open_close("news", 2, "item", LoopScope::full_list)
                    .first.ends_with("{% for page in items %}"));

    PubliiAdapter publii;
    // The section name is lower-cased to match the key in the site's content structure, so "Work"
    // reads .work. The count 4 is ignored for a full list, and no check on the index is opened
    // that would need closing.
    EXPECT_EQ(publii.loop_open_close("Work", 4, "item", LoopScope::full_list),
              TextPair("{{#each @website.contentStructure.work}}", "{{/each}}"));
    // The related posts of a post are a teaser wherever they stand.
    EXPECT_NE(publii.loop_open_close("related", 2, "item").first.find("'lesser' 2"),
              std::string::npos);

    PelicanAdapter pelican("assets", std::nullopt);
    // Pelican's tags come as pairs, so the loop takes two variables, and the slice [:5] sets the
    // limit.
    EXPECT_EQ(pelican.loop_open_close("tags", 5, "item").first,
              "{% for tag, articles in tags[:5] %}");
    // A paginated scope does not bring in articles_page here, since that object holds articles and
    // not tags. The loop just loses its slice and walks all tags.
    EXPECT_EQ(pelican.loop_open_close("tags", 5, "item", LoopScope::paginated).first,
              "{% for tag, articles in tags %}");
}

// Eleventy and Jekyll keep the page size outside the loop tag, so these checks look at the front
// matter and the configuration text instead.
TEST(LoopScope, PaginatedListsDeclareTheirPageSize) {
    EleventyAdapter eleventy;
    // Called for its effect: the adapter remembers the collection and the size 4 until the page is
    // wrapped. Wrapping first would give front matter without pagination.
    eleventy.loop_open_close("posts", 4, "item", LoopScope::paginated);
    // The reverse setting makes the pages run newest first, which the loop over pagination.items
    // relies on. With generatePageOnEmptyData the list page is still made when there are no posts.
    // Wrapping also uses up the remembered values.
    EXPECT_EQ(eleventy.wrap_main("<p>x</p>"),
              "---\nlayout: base.liquid\npagination:\n  data: collections.posts\n  size: 4\n"
              "  reverse: true\n  generatePageOnEmptyData: true\n---\n<p>x</p>\n");
    // The next page declares no pagination.
    EXPECT_EQ(eleventy.wrap_main("<p>y</p>"), "---\nlayout: base.liquid\n---\n<p>y</p>\n");

    // The list's address becomes the start of paginate_path, and jekyll-paginate puts the page
    // number where :num stands. The size 4 must agree with the design's list, as the Jekyll loop
    // itself has no number.
    EXPECT_EQ(jekyll_pagination_config("/blog/", 4),
              "# Generated by Moxal: the posts list pages through the posts with\n"
              "# jekyll-paginate (the pagination plugin of GitHub Pages).\n"
              "plugins:\n  - jekyll-paginate\npaginate: 4\npaginate_path: \"/blog/page:num/\"\n");
}

// Every engine's page links keep the partial's nav > ul.pagination >
// li.page-item > a.page-link, mark the current page with the partial's class
// and keep its labels.
TEST(PageLinks, KeepTheTemplatesListMarkupInEveryEngine) {
    // A typical partial with the four kinds of item that matter: a disabled previous link, the
    // current page, another page and a next link. Labels use entities so that their decoding is
    // tested too.
    const std::string partial =
        "<nav aria-label=\"Blog pages\" data-moxal-partial=\"pagination\">"
        "<ul class=\"pagination justify-content-center\">"
        "<li class=\"page-item disabled\"><a class=\"page-link\" href=\"#\">&laquo; Newer</a></li>"
        "<li class=\"page-item active\"><a class=\"page-link\" href=\"#\">1</a></li>"
        "<li class=\"page-item\"><a class=\"page-link\" href=\"#\">2</a></li>"
        "<li class=\"page-item\"><a class=\"page-link\" href=\"#\">Older &raquo;</a></li>"
        "</ul></nav>";
    // The markup is made while the table is filled, so the loop below only compares text.
    struct Case {
        const char* engine;
        std::string markup;
        const char* current_page;  // the class test of the page loop
    };
    // The class tests differ in how pages are counted. Eleventy's pageNumber starts at 0 and is
    // compared with forloop.index0, while Jekyll's and Pelican's page numbers start at 1 and are
    // compared with the number itself.
    const Case cases[] = {
        {"hugo", hugo_page_links(partial),
         "class=\"page-item{{ if eq .PageNumber $pager.PageNumber }} active{{ end }}\""},
        {"jekyll", jekyll_page_links(partial),
         "class=\"page-item{% if number == paginator.page %} active{% endif %}\""},
        {"eleventy", eleventy_page_links(partial),
         "class=\"page-item{% if forloop.index0 == pagination.pageNumber %} active{% endif %}\""},
        {"pelican", pelican_page_links(partial),
         "class=\"page-item{% if number == articles_page.number %} active{% endif %}\""},
        {"astro", astro::list_pagination_markup(partial),
         "class:list={[\"page-item\", pageNumber === Astro.props.page.currentPage && "
         "\"active\"]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        const std::string& m = c.markup;
        EXPECT_NE(m.find("<nav aria-label=\"Blog pages\">"), std::string::npos) << m;
        EXPECT_NE(m.find("<ul class=\"pagination justify-content-center\">"), std::string::npos);
        EXPECT_NE(m.find(c.current_page), std::string::npos) << m;
        // The disabled state becomes a span without an href, so there is nothing to follow. The
        // entity &laquo; comes out as the character itself.
        EXPECT_NE(m.find("<li class=\"page-item disabled\"><span class=\"page-link\" "
                         "aria-disabled=\"true\">\u00ab Newer</span></li>"),
                  std::string::npos)
            << m;
        // The next label is looked for inside a link, the form it has when there is a following
        // page.
        EXPECT_NE(m.find(">Older \u00bb</a></li>"), std::string::npos) << m;
        // The partial's marker attribute is for the converter and must be gone from the finished
        // markup.
        EXPECT_EQ(m.find("data-moxal"), std::string::npos);
        // One previous item, one item in the page loop, one next item.
        size_t items = 0;
        // Searching from one past the last hit keeps the loop from finding the same item again.
        for (size_t at = m.find("<li"); at != std::string::npos; at = m.find("<li", at + 1)) {
            ++items;
        }
        // The count is of template text and not of a rendered page, so both branches of a
        // condition are in it: two for previous, one for the page loop and two for next.
        EXPECT_EQ(items, 5u);  // previous and next each as a link and a disabled label
    }
}

// Reads the tags, classes and labels out of partials of different build. These are the values from
// which page links can be written again in the partial's own style.
TEST(PageLinks, ShapeFollowsThePartial) {
    struct Case {
        const char* name;
        const char* html;
        const char* list_tag;
        const char* item_class;
        const char* link_class;
        const char* active_class;
        const char* previous;
        const char* next;
    };
    // An empty partial gives the default list shape and labels. In the second row "pg is-on" next
    // to "pg" leaves is-on as the class of the current page; the link class stays empty although a
    // later link has lnk, and the labels are defaults because all texts are numbers. In the third
    // row there is no list, so the tag and item class are empty, the current class is found on the
    // link, and the texts around the number become the labels.
    const Case cases[] = {
        {"no partial", "", "ul", "page-item", "page-link", "active", "Previous", "Next"},
        {"numbers only, current by another class",
         "<ul class=\"pager\"><li class=\"pg is-on\"><a>1</a></li><li class=\"pg\"><a "
         "class=\"lnk\">2</a></li></ul>",
         "ul", "pg", "", "is-on", "Previous", "Next"},
        {"links standing in the wrapper",
         "<div class=\"pages\"><a class=\"btn\">Back</a><a class=\"btn current\">1</a>"
         "<a class=\"btn\">On</a></div>",
         "", "", "btn", "current", "Back", "On"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page_links::Shape shape = page_links::read_shape(c.html);
        // An empty list tag stands for links placed directly in the wrapper, so it is a valid
        // result and not a failed read.
        EXPECT_EQ(shape.list_tag, c.list_tag);
        EXPECT_EQ(shape.item_class, c.item_class);
        EXPECT_EQ(shape.link_class, c.link_class);
        EXPECT_EQ(shape.active_class, c.active_class);
        EXPECT_EQ(shape.previous_label, c.previous);
        EXPECT_EQ(shape.next_label, c.next);
    }
}

}  // namespace
}  // namespace moxal
