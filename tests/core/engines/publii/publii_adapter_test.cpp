/*
 * Pins the Handlebars text that PubliiAdapter produces from neutral names, paths and links, and
 * the repairs it makes to finished template text. Binding works in two steps that are tested
 * apart: a key is first mapped to a Publii context path, and that path is then put into braces to
 * suit text or an attribute. Loops and conditions come back as an opening and a closing text that
 * must be used as a pair. Each test builds one adapter and uses it for all its calls, which is
 * sound as long as the calls leave no state behind; the asset renames are the exception and have a
 * test of their own.
 */
#include "core/engines/publii/publii_adapter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace moxal {
namespace {

// Keys are trimmed and lower-cased before the lookup, so " Title " and "AUTHOR_NAME" find their
// entries. A key outside the table is passed through in that cleaned form: " Subtitle " becomes
// "subtitle", and "reading-time" keeps its hyphen.
TEST(PubliiAdapter, BindKeysMapToPubliiContextPaths) {
    struct Case {
        const char* key;
        const char* path;
    } cases[] = {
        {"title", "title"},
        {" Title ", "title"},
        {"author", "author.name"},
        {"author.name", "author.name"},
        {"AUTHOR_NAME", "author.name"},
        {"author.url", "author.url"},
        {"author_url", "author.url"},
        {"author.description", "author.description"},
        {"author.bio", "author.description"},
        {"author_bio", "author.description"},
        {"author.avatar", "author.avatarImage.url"},
        {"author.image", "author.avatarImage.url"},
        {"author_avatar", "author.avatarImage.url"},
        {"date", "createdAt"},
        {"publish_date", "createdAt"},
        {"PublishDate", "createdAt"},
        {"summary", "excerpt"},
        {"description", "excerpt"},
        {"category", "mainTag.name"},
        {"tag", "mainTag.name"},
        {"tags", "mainTag.name"},
        {"featured_image", "featuredImage.url"},
        {"featuredimage", "featuredImage.url"},
        {"image", "featuredImage.url"},
        {"url", "url"},
        {"permalink", "url"},
        {"link", "url"},
        {"content", "text"},
        {"body", "text"},
        {"text", "text"},
        {" Subtitle ", "subtitle"},
        {"reading-time", "reading-time"},
    };
    PubliiAdapter adapter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(adapter.expr_for_bind(c.key, std::nullopt), c.path);
        // A loop variable makes no difference: inside a Handlebars each block the item itself is
        // the context, so its fields need no prefix.
        EXPECT_EQ(adapter.expr_for_bind(c.key, std::string("item")), c.path);
    }
}

// Body text, excerpt and author description use triple braces in text, since Handlebars would
// otherwise escape their HTML. In an attribute they use double braces, because an unescaped quote
// would end the attribute. A date is printed in numeric year-month-day form in attributes and in a
// readable form in text.
TEST(PubliiAdapter, BindExpressionsInTextAndAttributes) {
    struct Case {
        const char* expr;
        bool in_attr;
        const char* formatted;
    } cases[] = {
        {"createdAt", true, "{{date createdAt 'YYYY-MM-DD'}}"},
        {"createdAt", false, "{{date createdAt 'MMMM D, YYYY'}}"},
        {"text", false, "{{{text}}}"},
        {"text", true, "{{text}}"},
        {"excerpt", false, "{{{excerpt}}}"},
        {"author.description", false, "{{{author.description}}}"},
        {"author.description", true, "{{author.description}}"},
        {"title", false, "{{title}}"},
        {"url", true, "{{url}}"},
    };
    PubliiAdapter adapter;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expr) + (c.in_attr ? " in attribute" : " in text"));
        EXPECT_EQ(adapter.format_bind_expr(c.expr, c.in_attr), c.formatted);
    }
}

// Three shapes occur. Related posts are guarded by an if around the each, so nothing is printed
// without them. The previous and next post are single objects, entered with a plain block that
// ignores the count. Other sections loop over posts or, for an unknown name such as "Featured",
// over a collection under @website.contentStructure. The "../" steps out of the post context that
// surrounds these blocks in a post template.
TEST(PubliiAdapter, LoopsIterateTheirPubliiCollectionUpToTheSourceCount) {
    struct Case {
        const char* section;
        // The number of items to print. @index starts at 0, so 'lesser' 4 lets indexes 0 to 3
        // through. A count of 0 is raised to 1, as the "posts" row shows.
        int count;
        const char* opening;
        const char* closing;
    } cases[] = {
        {"Related", 4,
         "{{#if ../relatedPosts}}\n{{#each ../relatedPosts}}\n{{#checkIf @index 'lesser' 4}}",
         "{{/checkIf}}\n{{/each}}\n{{/if}}"},
        {"related_posts", 2,
         "{{#if ../relatedPosts}}\n{{#each ../relatedPosts}}\n{{#checkIf @index 'lesser' 2}}",
         "{{/checkIf}}\n{{/each}}\n{{/if}}"},
        {"relatedposts", 1,
         "{{#if ../relatedPosts}}\n{{#each ../relatedPosts}}\n{{#checkIf @index 'lesser' 1}}",
         "{{/checkIf}}\n{{/each}}\n{{/if}}"},
        {"previous", 1, "{{#../previousPost}}", "{{/../previousPost}}"},
        {"prev_post", 1, "{{#../previousPost}}", "{{/../previousPost}}"},
        {"PrevPost", 1, "{{#../previousPost}}", "{{/../previousPost}}"},
        {"previouspost", 1, "{{#../previousPost}}", "{{/../previousPost}}"},
        {"previous_post", 1, "{{#../previousPost}}", "{{/../previousPost}}"},
        {"next", 1, "{{#../nextPost}}", "{{/../nextPost}}"},
        {"next_post", 1, "{{#../nextPost}}", "{{/../nextPost}}"},
        {"NextPost", 1, "{{#../nextPost}}", "{{/../nextPost}}"},
        {"", 3, "{{#each posts}}\n{{#checkIf @index 'lesser' 3}}", "{{/checkIf}}\n{{/each}}"},
        {" Blog ", 3, "{{#each posts}}\n{{#checkIf @index 'lesser' 3}}", "{{/checkIf}}\n{{/each}}"},
        {"posts", 0, "{{#each posts}}\n{{#checkIf @index 'lesser' 1}}", "{{/checkIf}}\n{{/each}}"},
        {"_posts", 5, "{{#each posts}}\n{{#checkIf @index 'lesser' 5}}", "{{/checkIf}}\n{{/each}}"},
        {"Featured", 6,
         "{{#each @website.contentStructure.featured}}\n{{#checkIf @index 'lesser' 6}}",
         "{{/checkIf}}\n{{/each}}"},
    };
    PubliiAdapter adapter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        // Both halves are compared together because the closing tags have to mirror the opening
        // ones in reverse order: checkIf, then each, then if.
        EXPECT_EQ(adapter.loop_open_close(c.section, c.count, std::string("item")),
                  TextPair(c.opening, c.closing));
    }
}

// Names of the post table match in any case and with hyphens or underscores, so
// "Post.Has-Previous" finds its entry. Some test a setting, some a field of the post, and some a
// neighbour outside the post context, reached with "../". Names outside that table are resolved
// much like bind keys: " Summary " tests excerpt.
TEST(PubliiAdapter, ConditionsUsePubliiValues) {
    struct Case {
        // A blank name gives two empty strings, so the enclosed content is printed without a
        // condition. The check for either neighbour needs checkIfAny, whose closing tag differs
        // from the usual one.
        const char* name;
        const char* opening;
        const char* closing;
    } cases[] = {
        {"post.show_author_bio", "{{#if @config.post.displayAuthorBio}}", "{{/if}}"},
        {"post.show-author-bio", "{{#if @config.post.displayAuthorBio}}", "{{/if}}"},
        {"post.author_bio", "{{#if @config.post.displayAuthorBio}}", "{{/if}}"},
        {"post.has_tags", "{{#if tags}}", "{{/if}}"},
        {"post.has-tags", "{{#if tags}}", "{{/if}}"},
        {"post.has_related", "{{#if ../relatedPosts}}", "{{/if}}"},
        {"post.has_previous_or_next", "{{#checkIfAny ../previousPost ../nextPost}}",
         "{{/checkIfAny}}"},
        {"Post.Has-Previous", "{{#if ../previousPost}}", "{{/if}}"},
        {"post.has_next", "{{#if ../nextPost}}", "{{/if}}"},
        {"author.avatar", "{{#if author.avatar}}", "{{/if}}"},
        {"author.description", "{{#if author.description}}", "{{/if}}"},
        {"author.bio", "{{#if author.description}}", "{{/if}}"},
        {"subtitle", "{{#if subtitle}}", "{{/if}}"},
        {" Summary ", "{{#if excerpt}}", "{{/if}}"},
        {"image", "{{#if featuredImage.url}}", "{{/if}}"},
        // Outside the table the hyphens stay.
        {"has-cover", "{{#if has-cover}}", "{{/if}}"},
        {"  ", "", ""},
    };
    PubliiAdapter adapter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(adapter.condition_open_close(c.name), TextPair(c.opening, c.closing));
    }
}

// Leading slashes and one "assets/" are removed, then the folder and the extension together choose
// the helper. "assets/css/site.css" becomes the css helper with "site.css", but
// "assets/css/fonts/icons.woff" is no stylesheet and goes to the asset helper with its folder
// kept. Only one "assets/" is dropped: "//assets/assets/x.png" still names "assets/x.png".
TEST(PubliiAdapter, AssetUrlsUseTheStylesheetScriptAndAssetHelpers) {
    struct Case {
        const char* path;
        const char* expr;
    } cases[] = {
        {"assets/css/site.css", "{{css \"site.css\"}}"},
        {"/assets/css/vendor/bootstrap.min.css", "{{css \"vendor/bootstrap.min.css\"}}"},
        {"assets/js/vendor/menu.js", "{{js \"vendor/menu.js\"}}"},
        {"images/hero.jpg", "{{asset \"images/hero.jpg\"}}"},
        {"assets/img/logo.svg", "{{asset \"img/logo.svg\"}}"},
        {"assets/css/fonts/icons.woff", "{{asset \"css/fonts/icons.woff\"}}"},
        // The query and fragment follow the helper: still a stylesheet or a
        // script, linked under the one name the frame knows it by.
        {"assets/css/site.css?v=2", "{{css \"site.css\"}}?v=2"},
        {"js/app.js?v=2#x", "{{js \"app.js\"}}?v=2#x"},
        {"assets/img/icons.svg#menu", "{{asset \"img/icons.svg\"}}#menu"},
        {"//assets/assets/x.png", "{{asset \"assets/x.png\"}}"},
    };
    PubliiAdapter adapter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(adapter.asset_url_expr(c.path), c.expr);
    }
}

TEST(PubliiAdapter, AssetRenamesRedirectTheRenamedStylesheet) {
    PubliiAdapter adapter;
    // The result before a rename is set, so the change below can be put down to the map.
    EXPECT_EQ(adapter.asset_url_expr("assets/css/style.css"), "{{css \"style.css\"}}");
    // Both sides of the map are paths below the assets folder. The lookup uses the path after
    // "assets/" has been removed, so both spellings tested next reach the same entry, and the css
    // helper then drops "css/" from the new name.
    EXPECT_TRUE(adapter.set_asset_renames({{"css/style.css", "css/my-site-style.css"}}));
    EXPECT_EQ(adapter.asset_url_expr("assets/css/style.css"), "{{css \"my-site-style.css\"}}");
    EXPECT_EQ(adapter.asset_url_expr("css/style.css"), "{{css \"my-site-style.css\"}}");
    EXPECT_EQ(adapter.asset_url_expr("assets/css/other.css"), "{{css \"other.css\"}}");
    // Setting a map replaces the earlier one instead of adding to it, so an empty map clears the
    // renames.
    adapter.set_asset_renames({});
    EXPECT_TRUE(adapter.asset_renames().empty());
}

// Both functions treat root-relative, external and blank targets alike and differ for relative
// .html pages: a data-moxal-link target keeps its file name, any other href becomes a site route.
// The route comes from the last meaningful name, lower-cased: "pages/about.html" gives about/, and
// an index.html takes the name of its folder. Query and fragment follow the route, as in
// "../tags/index.html#x" to tags/#x.
TEST(PubliiAdapter, LinkTargetsBecomeSiteRoutes) {
    // Several rows mark the limits of routing. Two or more leading slashes are not root-relative,
    // so "///about" stays. "search" keeps its .html ending, blog list pages lead to blog/, and a
    // backslash counts as a separator. A PDF, a blog single page, a bare query and a file name
    // with a space are returned as written.
    struct Case {
        const char* target;
        const char* moxal_link;  // data-moxal-link targets
        const char* href;        // every other href
    } cases[] = {
        {"/", "{{@website.url}}", "{{@website.url}}"},
        {"/about/", "{{@website.url}}about/", "{{@website.url}}about/"},
        {"/./about", "{{@website.url}}./about", "{{@website.url}}./about"},
        {"///about", "///about", "///about"},
        {"https://example.com/x", "https://example.com/x", "https://example.com/x"},
        {"//cdn.example.com", "//cdn.example.com", "//cdn.example.com"},
        {"MAILTO:a@b.c", "MAILTO:a@b.c", "MAILTO:a@b.c"},
        {"tel:123", "tel:123", "tel:123"},
        {"#top", "#top", "#top"},
        {"{{url}}", "{{url}}", "{{url}}"},
        {"  ", "", ""},
        {"about.html", "about.html", "{{@website.url}}about/"},
        {"pages/about.html", "pages/about.html", "{{@website.url}}about/"},
        {"./search.html", "./search.html", "{{@website.url}}search.html"},
        {"search/index.html", "search/index.html", "{{@website.url}}search.html"},
        {"../tags/index.html#x", "../tags/index.html#x", "{{@website.url}}tags/#x"},
        {"Blog/List.html?page=2", "Blog/List.html?page=2", "{{@website.url}}blog/?page=2"},
        {"blog/list/index.html", "blog/list/index.html", "{{@website.url}}blog/"},
        {"..\\index.html", "..\\index.html", "{{@website.url}}"},
        {"index.html?x#y", "index.html?x#y", "{{@website.url}}?x#y"},
        {"files/report.pdf", "files/report.pdf", "files/report.pdf"},
        {"blog/single.html", "blog/single.html", "blog/single.html"},
        {"?page=2", "?page=2", "?page=2"},
        {"Read Me.html", "Read Me.html", "Read Me.html"},
    };
    PubliiAdapter adapter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(adapter.moxal_link_url_expr(c.target), c.moxal_link);
        EXPECT_EQ(adapter.normalize_href_url_expr(c.target), c.href);
    }
}

// Fixes the output file names, which have to agree with the names that other templates and the
// framing step refer to. "blog", "posts" and "_posts" share posts.hbs and post.hbs; another
// section uses its own name, and a blank one falls back to "section".
TEST(PubliiAdapter, TemplatePathsAndPlaceholders) {
    PubliiAdapter adapter;
    EXPECT_EQ(adapter.name(), "publii");
    EXPECT_EQ(adapter.out_home_template(), "index.hbs");
    EXPECT_EQ(adapter.out_search_template(), "search.hbs");
    struct Case {
        const char* section;
        const char* list;
        const char* single;
    } sections[] = {
        {"blog", "posts.hbs", "post.hbs"},        {" Posts ", "posts.hbs", "post.hbs"},
        {"_posts", "posts.hbs", "post.hbs"},      {"Work", "work.hbs", "work-post.hbs"},
        {" ", "section.hbs", "section-post.hbs"},
    };
    for (const auto& c : sections) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(adapter.out_section_list_template(c.section), c.list);
        EXPECT_EQ(adapter.out_section_single_template(c.section), c.single);
    }
    EXPECT_EQ(adapter.out_landing_template(" Promo "), "page-promo.hbs");
    // The name is trimmed and lower-cased but not turned into a slug: the inner space stays.
    EXPECT_EQ(adapter.out_landing_template("Contact Us"), "page-contact us.hbs");
    EXPECT_EQ(adapter.out_landing_template(""), "page-landing.hbs");
    // The include names the file the exporter writes the partial to.
    EXPECT_EQ(adapter.include_partial("nav"), "{{> navbar}}");
    EXPECT_EQ(adapter.include_partial(" Nav "), "{{> navbar}}");
    // Only the navigation partial is renamed. Other partial names keep their letter case.
    EXPECT_EQ(adapter.include_partial("Hero"), "{{> Hero}}");
    // Triple braces, because the inserted value is HTML and would be printed as visible tags if
    // escaped.
    EXPECT_EQ(adapter.layout_placeholder(), "{{{text}}}");
    EXPECT_EQ(adapter.content_placeholder(), "{{{text}}}");
    // No main element is added here: the outer blank space is trimmed and one newline ends the
    // text.
    EXPECT_EQ(adapter.wrap_main("\n  <p>x</p>\n\n"), "<p>x</p>\n");
    // One title text serves pages, posts and listings. Handlebars takes the else branch when a
    // context is absent, so it tries the page, then the post, then a plain title, and ends with
    // the website name alone. The closing tags must undo the nesting in the order if, post, page.
    EXPECT_EQ(adapter.head_title_template(),
              "{{#page}}{{title}} | {{@website.name}}{{else}}{{#post}}{{title}} | "
              "{{@website.name}}{{else}}{{#if title}}{{title}} | {{@website.name}}{{else}}"
              "{{@website.name}}{{/if}}{{/post}}{{/page}}");
}

// Rules for the main element: only the first one gets flex-grow-1, it is appended after the
// existing classes, and a class attribute is added where there is none. If the class is already
// present the tag stays as written, double spaces and quotes included. vh-100 is replaced only as
// a whole class name, so vh-1000 and x-vh-100 survive. "{{&gt; footer}}" is an include whose ">"
// was escaped as HTML, which Handlebars would not read as a partial.
TEST(PubliiAdapter, PostprocessingFixesContentIncludesAndTheMainElement) {
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    } cases[] = {
        {"content placeholders", "<div>{{ .Content }}{{.Content}}</div>",
         "<div>{{{text}}}{{{text}}}</div>"},
        {"escaped partial include", "{{&gt; footer}}", "{{> footer}}"},
        {"vh-100 tokens", "<div class=\"vh-100 min-vh-100 vh-1000 x-vh-100\"></div>",
         "<div class=\"min-vh-100 min-vh-100 vh-1000 x-vh-100\"></div>"},
        {"main classes in order", "<main class=\"container vh-100\">a</main><main>b</main>",
         "<main class=\"container min-vh-100 flex-grow-1\">a</main><main>b</main>"},
        {"main without class", "<MAIN id=\"m\">a</MAIN>",
         "<MAIN id=\"m\" class=\"flex-grow-1\">a</MAIN>"},
        {"main with the class already", "<main class='flex-grow-1  x'>a</main>",
         "<main class='flex-grow-1  x'>a</main>"},
        {"single-quoted class kept as written", "<main class='a  b'>",
         "<main class='a  b flex-grow-1'>"},
        {"not a main tag", "<mainly>x</mainly>", "<mainly>x</mainly>"},
    };
    PubliiAdapter adapter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(adapter.postprocess_output(c.in), c.out);
    }
}

}  // namespace
}  // namespace moxal
