// The page frame, the context block, the partial lookups, and the tag and
// author listings made from the posts listing.
#include "core/engines/publii/publii_page_frame.h"

#include <gtest/gtest.h>

#include "core/engines/publii/publii_fallbacks.h"
#include "publii_test_util.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;

// Includes at the start and the footer include at the end stay outside the block; what lies
// between is wrapped. With head, navbar, main and footer, the block opens after navbar and closes
// before the blank line above footer. An include of search ends the opening run, so it lands
// inside. A footer include that has text after it counts as content, and a template made only of
// includes is wrapped whole.
TEST(PubliiPageFrame, ContextBlocks) {
    struct Case {
        const char* name;
        // Only the file name decides: "blog/post.hbs" gets the post block, "page-promo.hbs" the
        // page block, and "index.hbs" comes back unchanged.
        const char* path;
        const char* text;
        const char* result;
    } cases[] = {
        {"post between includes", "post.hbs",
         "{{> head}}\n{{> navbar}}\n<main>x</main>\n\n  {{> footer}}\n",
         "{{> head}}\n{{> navbar}}\n{{#post}}\n<main>x</main>\n{{/post}}\n\n  {{> footer}}\n"},
        {"page override footer", "page-promo.hbs", "{{>head}}<p>x</p>\n{{> footer-promo }}",
         "{{>head}}{{#page}}\n<p>x</p>\n{{/page}}\n{{> footer-promo }}"},
        {"search include stays inside", "page.hbs",
         "{{> head}}\n{{> nav}}\n{{> search}}\n<p>x</p>\n{{> footer}}\n",
         "{{> head}}\n{{> nav}}\n{{#page}}\n{{> search}}\n<p>x</p>\n{{/page}}\n{{> footer}}\n"},
        {"no includes", "post.hbs", "  <p>x</p>  ", "{{#post}}\n<p>x</p>\n{{/post}}\n"},
        {"only includes", "post.hbs", "{{> head}}\n{{> footer}}\n",
         "{{#post}}\n{{> head}}\n{{> footer}}\n{{/post}}\n"},
        {"footer not at the end", "post.hbs", "{{> head}}\n{{> footer}}\n<p>x</p>",
         "{{> head}}\n{{#post}}\n{{> footer}}\n<p>x</p>\n{{/post}}\n"},
        {"already a block", "post.hbs", "{{#post}}x{{/post}}", "{{#post}}x{{/post}}"},
        {"other templates", "index.hbs", "<p>x</p>", "<p>x</p>"},
        {"nested path", "blog/post.hbs", "<p>x</p>", "{{#post}}\n<p>x</p>\n{{/post}}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Text that already has its block is returned as it is, so the step can run twice without
        // nesting blocks.
        EXPECT_EQ(publii::context_block(c.text, c.path), c.result);
    }
}

TEST(PubliiPageFrame, NavigationAndSearchPartialsOfTheFrame) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> partials;
        // Names, without extension, of the partials written by the current conversion. The last
        // two cases have the same files and differ only in this set.
        std::set<std::string> written;
        // The name of the partial without ".hbs", or empty when no candidate file exists.
        const char* navigation;
        bool search;
    } cases[] = {
        {"none", {}, {}, "", false},
        {"navbar with markup",
         {{"navbar.hbs", "<nav>x</nav>"}, {"nav.hbs", "<nav>y</nav>"}},
         {},
         "navbar",
         false},
        {"empty header navbar gives way to nav",
         {{"navbar.hbs", " <header></header> "}, {"nav.hbs", "<nav>y</nav>"}},
         {},
         "nav",
         false},
        {"only empty ones: nav first",
         {{"navbar.hbs", "<header>"}, {"nav.hbs", ""}, {"header.hbs", "h"}},
         {},
         "nav",
         false},
        {"header as the last resort", {{"header.hbs", ""}}, {}, "header", false},
        {"search partial", {{"search.hbs", "<form></form>"}}, {}, "", true},
        {"blank search partial", {{"search.hbs", "  \n"}}, {}, "", false},
        {"navigation of this conversion shows search",
         {{"navbar.hbs", "<div class='search__form'></div>"}, {"search.hbs", "s"}},
         {"navbar"},
         "navbar",
         false},
        {"the skeleton's navigation does not count",
         {{"navbar.hbs", "<div class='search__form'></div>"}, {"search.hbs", "s"}},
         {},
         "navbar",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs_utils::TempDir tmp;
        // The first case writes no files, so the folder is created here and not left to
        // write_files.
        fs::create_directories(tmp.path());
        test::write_files(tmp.path(), c.partials);
        // navbar is preferred, but an empty header element counts as no markup and lets nav win.
        // When both are empty, nav still comes before navbar, and even before a header partial
        // with text. header is used when neither of the others exists.
        publii::FrameIncludes includes = publii::frame_includes(tmp.path(), c.written);
        EXPECT_EQ(includes.navigation, c.navigation);
        // The search partial is wanted when it has more than blanks in it, unless the chosen
        // navigation was written by this conversion and already shows a search form. Otherwise the
        // page would show search twice.
        EXPECT_EQ(includes.search_partial, c.search);
    }
}

// Headings before the posts loop are all retitled, whatever their case, and keep their attributes;
// a heading inside the loop is then left alone. If none comes before the loop, the first one found
// is used, so "p" changes and "q" stays. With no heading at all, a new one is inserted after the
// main tag, or after the opening includes when there is no main.
TEST(PubliiListings, TitledCopiesOfThePostsListing) {
    struct Case {
        const char* name;
        const char* listing;
        const char* titled;
    } cases[] = {
        {"headings before the loop", "<h1 class='t'>Blog</h1><H1>x</H1>{{#each  posts}}<h1>p</h1>",
         "<h1 class='t'>T</h1><H1>T</H1>{{#each  posts}}<h1>p</h1>"},
        {"heading only after the loop", "{{#each posts}}<h1>p</h1>{{/each}}<h1>q</h1>",
         "{{#each posts}}<h1>T</h1>{{/each}}<h1>q</h1>"},
        {"no heading: after the main tag", "<main class='m'>{{#each posts}}{{/each}}</main>",
         "<main class='m'>\n<h1>T</h1>{{#each posts}}{{/each}}</main>"},
        {"no heading nor main: after the opening includes",
         "{{> head}}\n{{> navbar}}\n{{#each posts}}{{/each}}\n{{> footer}}\n",
         "{{> head}}\n{{> navbar}}\n<h1>T</h1>\n{{#each posts}}{{/each}}\n{{> footer}}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(publii::listing_with_title(c.listing, "T"), c.titled);
    }
}

TEST(PubliiListings, DefaultListingsAreTheUndesignedOnes) {
    // A listing counts as default when it loops over posts and shows no design classes. Extra
    // blanks inside the loop tag do not matter.
    EXPECT_TRUE(publii::is_default_listing("{{#each   posts}}\n<article>x</article>"));
    EXPECT_FALSE(publii::is_default_listing("{{#each posts}}<article class=\"a\">"));
    // The article itself is plain here; the grid row around the loop is enough to make the listing
    // designed, even with several blanks between its classes.
    EXPECT_FALSE(publii::is_default_listing(
        "<div class=\"row   g-4\">{{#each posts}}<article>x</article>{{/each}}</div>"));
    EXPECT_FALSE(publii::is_default_listing(
        "{{#each posts}}<article><div class=\"card h-100\"></div></article>"));
    // Without a posts loop it is not a default listing, however plain it looks.
    EXPECT_FALSE(publii::is_default_listing("<article>x</article>"));
}

TEST(PubliiListings, TaxonomyListingsFollowTheDesignedPostsListing) {
    fs_utils::TempDir tmp;
    const fs::path& theme = tmp.path();
    // The featured image appears twice on purpose: before the loop, where it belongs to the page,
    // and inside the loop, where it belongs to each post. The steps below must treat the two
    // differently.
    const std::string posts =
        "{{> head}}\n<main>\n{{#if featuredImage.url}}{{#featuredImage}}<img src=\"{{url}}\" "
        "alt=\"{{tag.name}}\">{{/featuredImage}}{{/if}}\n<h1>Journal</h1>\n<div class=\"row "
        "g-4\">{{#each posts}}{{#featuredImage}}{{responsiveImageAttributes 'featuredImage' "
        "srcset sizes}}{{/featuredImage}}{{/each}}</div>\n</main>\n{{> footer}}\n";
    // tag.hbs is a default listing and may be replaced, author.hbs has a card class and may not.
    // index.hbs uses the image helper outside any posts loop.
    test::write_files(theme, {{"posts.hbs", posts},
                              {"tag.hbs", "{{#each posts}}<article>x</article>{{/each}}"},
                              {"author.hbs", "<div class=\"card x\">{{#each posts}}{{/each}}"},
                              {"index.hbs",
                               "{{responsiveImageAttributes 'featuredImage' "
                               "srcset sizes}}"}});
    // The order matters: the copy replaces the whole of tag.hbs, so the tag's own image and the
    // feed sizes can only be put in afterwards.
    publii::update_taxonomy_listings(theme);
    publii::localize_taxonomy_featured_images(theme);
    publii::use_feed_image_sizes(theme);
    // Before the loop, featuredImage becomes tag.featuredImage. Its block changes the context, so
    // the name inside needs a step up: {{../tag.name}}. The heading "Journal" becomes
    // {{tag.name}}. In the loop the post's own featuredImage stays, and just its srcset and sizes
    // switch to the feed variants.
    EXPECT_EQ(test::read(theme / "tag.hbs"),
              "{{> head}}\n<main>\n{{#if tag.featuredImage.url}}{{#tag.featuredImage}}<img "
              "src=\"{{url}}\" alt=\"{{../tag.name}}\">{{/tag.featuredImage}}{{/if}}\n"
              "<h1>{{tag.name}}</h1>\n<div class=\"row g-4\">{{#each posts}}{{#featuredImage}}"
              "{{responsiveImageAttributes 'featuredImage' srcset.feed sizes.feed}}"
              "{{/featuredImage}}{{/each}}</div>\n</main>\n{{> footer}}\n");
    EXPECT_EQ(test::read(theme / "author.hbs"), "<div class=\"card x\">{{#each posts}}{{/each}}");
    // Outside a posts loop the image keeps its full sizes.
    EXPECT_EQ(test::read(theme / "index.hbs"),
              "{{responsiveImageAttributes 'featuredImage' srcset sizes}}");
}

}  // namespace
}  // namespace moxal
