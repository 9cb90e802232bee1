/*
 * Checks the PHP that the WordPress adapter produces for bound fields, loops, includes, asset
 * URLs, template file names and page frames. A bind key first becomes a bare PHP expression, and
 * format_bind_expr then wraps it in an escaped echo. Blocks meant to pass through an HTML tree are
 * handed out as tokens, and postprocess_output turns them back into PHP. The tokens belong to the
 * adapter that made them, so a test builds and restores with the same object. Template headers and
 * the page frame are compared directly, as they are finished PHP text.
 */
#include "core/engines/wordpress/wordpress_adapter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/html/node.h"

namespace moxal {
namespace {

// The PHP a text of the adapter stands for: its blocks are tokens until
// post-processing brings them back.
std::string code(WordPressAdapter& adapter, const std::optional<std::string>& text) {
    // A missing value becomes a visible word, so a failed comparison shows it instead of
    // dereferencing an empty optional. The adapter passed in must be the one that made the text.
    return text ? *adapter.postprocess_output(*text) : "<none>";
}

// Keys are trimmed and matched without regard to case, and several names share one template tag. A
// key outside the known names is read as a custom field under its trimmed, lowercased name:
// "Price" asks for 'price'.
TEST(WordPressAdapter, BindKeysMapToTemplateTagsOrCustomFields) {
    struct Case {
        const char* key;
        const char* expr;
    };
    const Case cases[] = {
        {"title", "get_the_title()"},
        {"  Title ", "get_the_title()"},
        {"author", "get_the_author_meta('display_name')"},
        {"date", "get_the_date()"},
        {"publish_date", "get_the_date()"},
        {"PublishDate", "get_the_date()"},
        {"summary", "get_the_excerpt()"},
        {"description", "get_the_excerpt()"},
        {"category", "get_the_category_list(', ')"},
        {"Featured_Image", "get_the_post_thumbnail_url(null, 'full')"},
        {"featuredimage", "get_the_post_thumbnail_url(null, 'full')"},
        {"image", "get_the_post_thumbnail_url(null, 'full')"},
        {"url", "get_permalink()"},
        {"permalink", "get_permalink()"},
        {"LINK", "get_permalink()"},
        {"Price", "get_post_meta(get_the_ID(), 'price', true)"},
        // A key is text inside a single-quoted literal, never code.
        {"it's", "get_post_meta(get_the_ID(), 'it\\'s', true)"},
        {"a\\'); evil(); //", "get_post_meta(get_the_ID(), 'a\\\\\\'); evil(); //', true)"},
    };
    WordPressAdapter adapter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(adapter.expr_for_bind(c.key, std::nullopt), c.expr);
        // A loop variable changes nothing: WordPress template tags read the current post from
        // global state, which the_post() sets, so the expression is the same inside and outside a
        // loop.
        EXPECT_EQ(adapter.expr_for_bind(c.key, std::string("item")), c.expr);
    }
}

// The excerpt and the category list are echoed as they are, because esc_html would show their
// markup as text. In an attribute the expression goes through esc_url instead, also for a custom
// field such as "website".
TEST(WordPressAdapter, BoundFieldsAreEchoedEscapedUnlessTheyHoldHtml) {
    struct Case {
        const char* key;
        bool in_attr;
        const char* php;
    };
    const Case cases[] = {
        {"title", false, "<?php echo esc_html(get_the_title()); ?>"},
        {"price", false, "<?php echo esc_html(get_post_meta(get_the_ID(), 'price', true)); ?>"},
        {"date", false, "<?php echo esc_html(get_the_date()); ?>"},
        {"summary", false, "<?php echo get_the_excerpt(); ?>"},
        {"category", false, "<?php echo get_the_category_list(', '); ?>"},
        // Bound attributes are URLs (src, href, data-src, data-bg).
        {"image", true, "<?php echo esc_url(get_the_post_thumbnail_url(null, 'full')); ?>"},
        {"website", true, "<?php echo esc_url(get_post_meta(get_the_ID(), 'website', true)); ?>"},
    };
    WordPressAdapter adapter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string expr = adapter.expr_for_bind(c.key, std::nullopt);
        EXPECT_EQ(code(adapter, adapter.format_bind_expr(expr, c.in_attr)), c.php);
    }
}

// "search" and " Results " walk the main query and ignore the count, so 3 and 1 give the same
// opening. Other sections get a WP_Query with the count as posts_per_page. "Blog" and "_posts"
// take posts of any category, while the remaining names also filter by category_name.
TEST(WordPressAdapter, LoopsPickTheMainQueryOrANewQuery) {
    struct Case {
        const char* section;
        int count;
        const char* open;
        const char* close;
    };
    // A loop over its own query moves the global post, so wp_reset_postdata() must follow it, or
    // template tags further down the page would still read the teaser's last post.
    const char* kReset = "<?php endwhile; endif; wp_reset_postdata(); ?>";
    const Case cases[] = {
        {"search", 3, "<?php if ( have_posts() ) : while ( have_posts() ) : the_post(); ?>",
         "<?php endwhile; endif; ?><?php wp_reset_postdata(); ?>"},
        {" Results ", 1, "<?php if ( have_posts() ) : while ( have_posts() ) : the_post(); ?>",
         "<?php endwhile; endif; ?><?php wp_reset_postdata(); ?>"},
        // A teaser runs its own query wherever it stands (the main query
        // holds the site's page size, not the template's).
        {"Blog", 4,
         "<?php $moxal_query_blog = new WP_Query(array('posts_per_page' => 4)); if ( "
         "$moxal_query_blog->have_posts() ) : while ( $moxal_query_blog->have_posts() ) : "
         "$moxal_query_blog->the_post(); ?>",
         kReset},
        {"_posts", 2,
         "<?php $moxal_query_posts = new WP_Query(array('posts_per_page' => 2)); if ( "
         "$moxal_query_posts->have_posts() ) : while ( $moxal_query_posts->have_posts() ) : "
         "$moxal_query_posts->the_post(); ?>",
         kReset},
        {"featured", 3,
         "<?php $moxal_query_featured = new WP_Query(array('posts_per_page' => 3, "
         "'category_name' => 'featured')); if ( $moxal_query_featured->have_posts() ) : while ( "
         "$moxal_query_featured->have_posts() ) : $moxal_query_featured->the_post(); ?>",
         kReset},
        // The variable keeps only word characters; the category name is a
        // single-quoted literal.
        {"Case Studies", 6,
         "<?php $moxal_query_case_studies = new WP_Query(array('posts_per_page' => 6, "
         "'category_name' => 'case studies')); if ( $moxal_query_case_studies->have_posts() ) : "
         "while ( $moxal_query_case_studies->have_posts() ) : "
         "$moxal_query_case_studies->the_post(); "
         "?>",
         kReset},
        {"it's'); evil(", 1,
         "<?php $moxal_query_it_s_evil = new WP_Query(array('posts_per_page' => 1, "
         "'category_name' => 'it\\'s\\'); evil(')); if ( $moxal_query_it_s_evil->have_posts() ) : "
         "while ( $moxal_query_it_s_evil->have_posts() ) : $moxal_query_it_s_evil->the_post(); ?>",
         kReset},
    };
    WordPressAdapter adapter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        // The two halves are separate tokens, because the repeated markup stands between them in
        // the page.
        TextPair pair = adapter.loop_open_close(c.section, c.count, std::string("item"));
        EXPECT_EQ(code(adapter, pair.first), c.open);
        EXPECT_EQ(code(adapter, pair.second), c.close);
    }
}

// Each run of characters outside the ASCII word set becomes one underscore and underscores at the
// ends are dropped: "__x--y__" gives x_y, and the two bytes of the accented letter vanish from the
// end of "caf". If nothing remains, "section" is used, so the PHP variable keeps a name of its
// own.
TEST(WordPressAdapter, QueryVariableNames) {
    struct Case {
        const char* section;
        const char* var;
    };
    const Case cases[] = {
        {"posts", "moxal_query_posts"},     {"case-studies", "moxal_query_case_studies"},
        {"__x--y__", "moxal_query_x_y"},    {"---", "moxal_query_section"},
        {"caf\xc3\xa9", "moxal_query_caf"}, {"", "moxal_query_section"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(wordpress_query_var(c.section), c.var);
    }
}

TEST(WordPressAdapter, IncludesAssetsTitleAndPlaceholders) {
    WordPressAdapter adapter;
    EXPECT_EQ(adapter.name(), "wordpress");
    EXPECT_EQ(code(adapter, adapter.include_partial("nav")),
              "<?php get_template_part('template-parts/nav'); ?>");
    EXPECT_EQ(code(adapter, adapter.include_partial("it's")),
              "<?php get_template_part('template-parts/it\\'s'); ?>");
    // Spaces and slashes around the folder are dropped. When that leaves nothing, as with " / ",
    // the default template-parts is used.
    WordPressAdapter parts(" /parts/ ");
    EXPECT_EQ(code(parts, parts.include_partial("nav")),
              "<?php get_template_part('parts/nav'); ?>");
    EXPECT_EQ(WordPressAdapter(" / ").partials_dir(), "template-parts");
    EXPECT_EQ(code(adapter, adapter.asset_url_expr("assets/css/style.css")),
              "<?php echo esc_url(get_template_directory_uri() . '/assets/css/style.css'); ?>");
    // A file type adds its own folder below assets, and the query string stays on the path. The
    // kind "assets" adds no second folder.
    EXPECT_EQ(adapter.static_asset_path("js", "app.js?v=2"), "assets/js/app.js?v=2");
    EXPECT_EQ(adapter.static_asset_path("assets", "img/a.jpg"), "assets/img/a.jpg");
    // The path lands in a single-quoted PHP literal, where a bare quote would end the string
    // early.
    EXPECT_EQ(code(adapter, adapter.asset_url_expr("img/o'neil.png")),
              "<?php echo esc_url(get_template_directory_uri() . '/img/o\\'neil.png'); ?>");
    EXPECT_EQ(code(adapter, adapter.head_title_template()),
              "<?php echo wp_get_document_title(); ?>");
    EXPECT_EQ(adapter.layout_placeholder(), "<!-- MOXAL_CONTENT -->");
    EXPECT_EQ(code(adapter, adapter.content_placeholder()),
              "<?php echo apply_filters('the_content', get_the_content()); ?>");
    // The adapter answers with no value for a condition or an internal link, which is not the same
    // as an empty string.
    EXPECT_EQ(adapter.condition_open_close("featured"), std::nullopt);
    EXPECT_EQ(adapter.moxal_link_url_expr("/about/"), std::nullopt);
}

// Names are trimmed and lowercased, inner slashes and backslashes become "-", and those at the
// ends are dropped: "/a/b/" gives single-a-b.php. An empty name falls back to "section", or to
// "page" for a landing template. An underscore is kept, as in template-pricing_table.php.
TEST(WordPressAdapter, TemplatePaths) {
    WordPressAdapter adapter;
    EXPECT_EQ(adapter.out_home_template(), "front-page.php");
    EXPECT_EQ(adapter.out_section_list_template(" Work "), "category-work.php");
    EXPECT_EQ(adapter.out_section_list_template(""), "category-section.php");
    EXPECT_EQ(adapter.out_section_single_template("Work"), "single-work.php");
    EXPECT_EQ(adapter.out_section_single_template(" "), "single-section.php");
    EXPECT_EQ(adapter.out_landing_template("pricing_table"), "template-pricing_table.php");
    EXPECT_EQ(adapter.out_landing_template(""), "template-page.php");
    // WordPress finds templates at the theme's root only: no name makes a folder.
    EXPECT_EQ(adapter.out_landing_template("about/Team"), "template-about-team.php");
    EXPECT_EQ(adapter.out_section_list_template("work\\2024"), "category-work-2024.php");
    EXPECT_EQ(adapter.out_section_single_template("/a/b/"), "single-a-b.php");
    EXPECT_EQ(adapter.out_search_template(), "search.php");
}

// The title is built from the slug: "-" and "_" become spaces and each word gets one leading
// capital, so " SPRING-sale " reads "Spring Sale". WordPress finds a page template by the
// "Template Name:" line in this comment, so an empty slug still needs a title.
TEST(WordPressAdapter, LandingHeaderNamesThePageTemplate) {
    struct Case {
        const char* slug;
        const char* title;
    };
    const Case cases[] = {
        {"pricing_table", "Pricing Table"},
        {"about-us", "About Us"},
        {" SPRING-sale ", "Spring Sale"},
        {"", "Landing Page"},
        // A comment end in the slug cannot close the header comment early.
        {"x*/ evil(); /*", "X* / Evil(); /*"},
    };
    WordPressAdapter adapter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slug);
        // The newline after the closing mark sends nothing to the browser, since PHP swallows a
        // single line break directly behind it.
        EXPECT_EQ(adapter.landing_template_header(c.slug),
                  std::string("<?php\n/*\nTemplate Name: ") + c.title + "\n*/\n?>\n");
    }
}

// White space around the content is trimmed and one line break is put on either side, so the
// indentation before the section is gone from the result.
TEST(WordPressAdapter, WrapMainPutsThePageBetweenHeaderAndFooter) {
    WordPressAdapter adapter;
    // Template text that looks like another engine's placeholder stays text.
    EXPECT_EQ(adapter.wrap_main("\n  <section>{{ .Content }}|{{.Content}}</section>\n"),
              "<?php get_header(); ?>\n<section>{{ .Content }}|{{.Content}}</section>\n"
              "<?php get_footer(); ?>\n");
}

TEST(WordPressAdapter, OnlyTheAdaptersOwnBlocksBecomeCode) {
    WordPressAdapter adapter;
    std::string image =
        *adapter.format_bind_expr(adapter.expr_for_bind("image", std::nullopt), true);
    std::string title =
        *adapter.format_bind_expr(adapter.expr_for_bind("title", std::nullopt), false);
    // This key puts a double quote inside a double-quoted attribute value. The tree only sees the
    // token, so the quote reaches the PHP code as it is and not as a character reference.
    std::string quoted =
        *adapter.format_bind_expr(adapter.expr_for_bind("a\"b", std::nullopt), true);
    std::string loop = adapter.loop_open_close("blog", 2, std::string("item")).first;
    // The blocks go through the tree as words: in text and attribute values
    // they come out of the tree unchanged.
    auto doc = html::Document::parse("<p></p>");
    html::Node* p = doc->root()->find_first_tag("p");
    p->set_attr("data-src", image);
    p->set_attr("class", quoted);
    // Two tokens side by side form one text node with no separator, so restoring must find where
    // one ends and the next begins.
    p->append_text(loop + title);
    // The template's own text equal to a block, escaped or not, stays text.
    p->append_text("<?php echo esc_html(get_the_title()); ?>");
    // The tree escapes what it is given as text, so an "&lt;" that is already written out comes
    // out as "&amp;lt;".
    p->append_text(" &lt;?php endwhile; endif; wp_reset_postdata(); ?&gt;");
    EXPECT_EQ(code(adapter, doc->html()),
              "<p data-src=\"<?php echo esc_url(get_the_post_thumbnail_url(null, 'full')); ?>\" "
              "class=\"<?php echo esc_url(get_post_meta(get_the_ID(), 'a\"b', true)); ?>\">"
              "<?php $moxal_query_blog = new WP_Query(array('posts_per_page' => 2)); if ( "
              "$moxal_query_blog->have_posts() ) : while ( $moxal_query_blog->have_posts() ) : "
              "$moxal_query_blog->the_post(); ?>"
              "<?php echo esc_html(get_the_title()); ?>"
              "&lt;?php echo esc_html(get_the_title()); ?&gt; "
              "&amp;lt;?php endwhile; endif; wp_reset_postdata(); ?&amp;gt;</p>");
    EXPECT_EQ(code(adapter, std::string("")), "");
}

// The key ends up inside a PHP string that contains a closing mark. Cutting the block at the first
// mark would leave half a string in the code and print the rest on the page.
TEST(WordPressAdapter, BlocksWithAClosingMarkInsideALiteralAreRestoredWhole) {
    WordPressAdapter adapter;
    std::string block =
        code(adapter, adapter.format_bind_expr(adapter.expr_for_bind("x?>y", std::nullopt), false));
    EXPECT_EQ(block, "<?php echo esc_html(get_post_meta(get_the_ID(), 'x?>y', true)); ?>");
}

}  // namespace
}  // namespace moxal
