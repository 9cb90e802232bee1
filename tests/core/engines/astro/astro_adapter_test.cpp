/*
 * Checks how template pieces are turned into Astro source: bound fields, partials, asset
 * addresses, titles, conditions, links and script tags become expressions or markup, and sections
 * become route files. Most tests are tables of input and exact expected text, run through one
 * AstroAdapter. The adapter carries state in two places, the site title and the section names.
 * Tests that depend on a fresh state therefore create another adapter, as a title once set is not
 * replaced by a later one. Links and output paths have to agree: both use a section's lower-cased
 * folder, or links would miss the generated pages.
 */
#include "core/engines/astro/astro_adapter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/engines/astro/astro_names.h"

namespace moxal {
namespace {

// The loop variable's name. With it, fields are read from the collection entry; without it, they
// come from the page's props.
const std::optional<std::string> kItem = std::string("item");

TEST(AstroAdapter, BoundFieldsInsideAndOutsideLoops) {
    struct Case {
        const char* key;
        const char* in_loop;
        const char* outside;
    };
    const Case cases[] = {
        {"title", "item.data.title", "Astro.props.title"},
        {"  Title ", "item.data.title", "Astro.props.title"},
        {"author", "item.data.author", "Astro.props.author"},
        {"Date", "formatDate(item.data.date ?? item.data.pubDate)",
         "formatDate(Astro.props.date ?? Astro.props.pubDate)"},
        {"publish_date", "formatDate(item.data.date ?? item.data.pubDate)",
         "formatDate(Astro.props.date ?? Astro.props.pubDate)"},
        {"publishdate", "formatDate(item.data.date ?? item.data.pubDate)",
         "formatDate(Astro.props.date ?? Astro.props.pubDate)"},
        {"summary", "item.data.summary ?? item.data.description",
         "Astro.props.summary ?? Astro.props.description"},
        {"description", "item.data.summary ?? item.data.description",
         "Astro.props.summary ?? Astro.props.description"},
        {"category", "taxonomyValue(item.data)", "taxonomyValue(Astro.props)"},
        {"Featured_Image", "item.data.featured_image ?? item.data.image ?? item.data.heroImage",
         "Astro.props.featured_image ?? Astro.props.image ?? Astro.props.heroImage"},
        {"featuredimage", "item.data.featured_image ?? item.data.image ?? item.data.heroImage",
         "Astro.props.featured_image ?? Astro.props.image ?? Astro.props.heroImage"},
        {"image", "item.data.featured_image ?? item.data.image ?? item.data.heroImage",
         "Astro.props.featured_image ?? Astro.props.image ?? Astro.props.heroImage"},
        {"url", "'/' + item.collection + '/' + (item.slug ?? item.id) + '/'", "Astro.url.pathname"},
        {"permalink", "'/' + item.collection + '/' + (item.slug ?? item.id) + '/'",
         "Astro.url.pathname"},
        {"LINK", "'/' + item.collection + '/' + (item.slug ?? item.id) + '/'",
         "Astro.url.pathname"},
        {"Subtitle", "item.data.subtitle", "Astro.props.subtitle"},
        // Keys that are no JavaScript names are read by index, not as a minus.
        {"reading-time", "item.data[\"reading-time\"]", "Astro.props[\"reading-time\"]"},
        {"2nd", "item.data[\"2nd\"]", "Astro.props[\"2nd\"]"},
    };
    AstroAdapter adapter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(adapter.expr_for_bind(c.key, kItem), c.in_loop);
        EXPECT_EQ(adapter.expr_for_bind(c.key, std::nullopt), c.outside);
        // A blank loop variable counts as none; used as it is, it would give an expression that
        // starts with a dot.
        EXPECT_EQ(adapter.expr_for_bind(c.key, std::string("  ")), c.outside);
    }
    // The second argument makes no difference to this result: both calls give the expression in
    // single braces, Astro's form for printing a value.
    EXPECT_EQ(adapter.format_bind_expr("item.data.title", true), "{item.data.title}");
    EXPECT_EQ(adapter.format_bind_expr("item.data.title", false), "{item.data.title}");
}

TEST(AstroAdapter, NamesOfComponentsAndCollections) {
    // A name is split at characters that are neither letters nor digits, and each part gets a
    // capital first letter. Capitals inside a part stay, so "mainMenu" becomes "MainMenu". The
    // capital at the start matters because Astro treats a lower-case tag as plain HTML. With no
    // part left, the name is "Partial".
    const std::pair<const char*, const char*> components[] = {
        {"nav", "Nav"},
        {"site-header", "SiteHeader"},
        {"footer_links", "FooterLinks"},
        {"head", "Head"},
        {"scripts", "Scripts"},
        {"  --  ", "Partial"},
        {"hero 2 alt", "Hero2Alt"},
        {"mainMenu", "MainMenu"},
    };
    AstroAdapter adapter;
    for (const auto& [partial, component] : components) {
        EXPECT_EQ(adapter.component_name(partial), component) << partial;
    }
    // Variables begin in lower case and join the parts in camel case: "Our Work" gives
    // "ourWorkItems". A section without usable characters gives "items", still a valid name.
    const std::pair<const char*, const char*> variables[] = {
        {"blog", "blogItems"},
        {"case-studies", "caseStudiesItems"},
        {"Our Work", "ourWorkItems"},
        {"--", "items"},
    };
    for (const auto& [section, variable] : variables) {
        EXPECT_EQ(astro::collection_variable(section), variable) << section;
    }
    // A name entirely in capitals is lowered as a whole, so "FAQ" gives "faqCollection" and not
    // "fAQCollection". An empty section uses "items" as its stem.
    const std::pair<const char*, const char*> constants[] = {
        {"blog", "blogCollection"},
        {"case-studies", "caseStudiesCollection"},
        {"FAQ", "faqCollection"},
        {"", "itemsCollection"},
    };
    for (const auto& [section, constant] : constants) {
        EXPECT_EQ(astro::collection_constant(section), constant) << section;
    }
}

TEST(AstroAdapter, IncludesAssetsTitleAndPaths) {
    AstroAdapter adapter;
    EXPECT_EQ(adapter.name(), "astro");
    EXPECT_EQ(adapter.include_partial("nav"), "<Nav />");
    EXPECT_EQ(adapter.include_partial("site-header"), "<SiteHeader />");
    // Pagination has a component name of its own. It is recognised after trimming and without
    // regard to case.
    EXPECT_EQ(adapter.include_partial(" Pagination "), "<AstroPagination />");
    // The head shows the title the page hands to the layout.
    EXPECT_EQ(adapter.include_partial("head"), "<Head title={Astro.props.title} />");
    // The leading slash makes the address independent of the page's depth: a relative one would
    // break on pages in sub-folders.
    EXPECT_EQ(adapter.asset_url_expr("assets/css/style.css"), "/assets/css/style.css");
    EXPECT_EQ(adapter.asset_url_expr("images/a.png"), "/images/a.png");
    EXPECT_EQ(adapter.head_title_template(),
              "{Astro.props.title ? `${Astro.props.title} | ${Astro.site?.hostname ?? 'Site'}` : "
              "Astro.site?.hostname ?? 'Site'}");
    // The home page's own title names the site; only the first one counts.
    adapter.set_site_title(" Clean \"Blog\" ");
    // This second title is ignored. The expected text below still has the first one, trimmed and
    // with its quotes escaped for a JavaScript string.
    adapter.set_site_title("Other");
    EXPECT_EQ(adapter.head_title_template(),
              "{Astro.props.title ? `${Astro.props.title} | ${Astro.site?.hostname ?? "
              "\"Clean \\\"Blog\\\"\"}` : Astro.site?.hostname ?? \"Clean \\\"Blog\\\"\"}");
    // A title holding the template's literal pieces ({"..."}, string literals
    // already) joins them to its plain text.
    AstroAdapter placeholder;
    placeholder.set_site_title("Literal __MOXAL_LITERAL_1__");
    // A title with an unresolved placeholder is not used, so the template keeps its default 'Site'
    // and the placeholder does not reach the page.
    EXPECT_NE(placeholder.head_title_template().find("?? 'Site'"), std::string::npos);
    AstroAdapter literal;
    literal.set_site_title(R"(A {"\u007B\u007Bx\u007D\u007D"} b)");
    EXPECT_EQ(literal.head_title_template(),
              R"({Astro.props.title ? `${Astro.props.title} | ${Astro.site?.hostname ?? )"
              R"(("A " + "\u007B\u007Bx\u007D\u007D" + " b")}` : Astro.site?.hostname ?? )"
              R"(("A " + "\u007B\u007Bx\u007D\u007D" + " b")})");
    EXPECT_EQ(adapter.layout_placeholder(), "<slot />");
    EXPECT_EQ(adapter.content_placeholder(), "<slot />");

    EXPECT_EQ(adapter.out_home_template(), "src/pages/index.astro");
    EXPECT_EQ(adapter.out_section_list_template("blog"), "src/pages/blog/index.astro");
    // Slashes around the section are dropped before the path is built; otherwise it would contain
    // empty folder names.
    EXPECT_EQ(adapter.out_paginated_section_list_template("/blog/"),
              "src/pages/blog/[...page].astro");
    // Routes stand in the collection's (lower-cased) folder, where entry links
    // point; a rest parameter takes entries of sub-folders.
    EXPECT_EQ(adapter.out_section_list_template("Blog"), "src/pages/blog/index.astro");
    EXPECT_EQ(adapter.out_section_single_template("Blog"), "src/pages/blog/[...slug].astro");
    // Nothing is left of " / " after trimming, so the folder is called "section". The landing page
    // below falls back to "page" in the same way, so neither route file lacks a name.
    EXPECT_EQ(adapter.out_section_single_template(" / "), "src/pages/section/[...slug].astro");
    EXPECT_EQ(adapter.out_landing_template("launch"), "src/pages/launch.astro");
    EXPECT_EQ(adapter.out_landing_template("/"), "src/pages/page.astro");
}

TEST(AstroAdapter, ConditionsWrapTheElement) {
    AstroAdapter adapter;
    // The pair is the text before and after the element. The condition is trimmed, and && leaves
    // the element out when the condition is false.
    EXPECT_EQ(adapter.condition_open_close(" user.loggedIn "),
              TextPair("{user.loggedIn && (", ")}"));
    // A blank condition adds nothing on either side, so the element is shown without a test. An
    // empty expression before && would be a syntax error.
    EXPECT_EQ(adapter.condition_open_close("   "), TextPair("", ""));
}

TEST(AstroAdapter, LinkTargets) {
    // A page path gets a leading and a trailing slash, while fragments and queries are set aside
    // first and put back afterwards. "page.html?x=1#y" loses .html, gains its slashes and becomes
    // "/page/?x=1#y". A file with another extension, such as guide.pdf, gets no trailing slash.
    // "/x/.html" stays because no page name would be left without the extension. A target that
    // starts with "//" names another host, but "///" names none and becomes "/".
    const std::pair<const char*, const char*> cases[] = {
        {"about", "/about/"},
        // Template pages are the routes Astro builds for them.
        {"about.html", "/about/"},
        {"index.html", "/"},
        {"../index.html", "/"},
        {"blog/index.htm", "/blog/"},
        {"blog/Post.HTML#c", "/blog/Post/#c"},
        {"/x/.html", "/x/.html"},
        {"/blog/", "/blog/"},
        {"blog/post-1", "/blog/post-1/"},
        {"docs/guide.pdf", "/docs/guide.pdf"},
        {"#top", "#top"},
        {"/#top", "/#top"},
        {"mailto:team", "mailto:team"},
        {"tel:123", "tel:123"},
        {"https://example.com/x", "https://example.com/x"},
        {"//cdn.example.com/x", "//cdn.example.com/x"},
        {"///", "/"},
        {"/", "/"},
        {"  ", ""},
        // Any scheme stays, and the trailing "/" follows the path, not the query.
        {"javascript:void(0)", "javascript:void(0)"},
        {"about#team", "/about/#team"},
        {"search?q=type", "/search/?q=type"},
        {"page.html?x=1#y", "/page/?x=1#y"},
        {"?page=2", "?page=2"},
        {"/?q=1", "/?q=1"},
    };
    AstroAdapter adapter;
    for (const auto& [target, url] : cases) {
        EXPECT_EQ(adapter.moxal_link_url_expr(target), url) << target;
    }
    // A section's routes stand in its lower-cased folder, whatever case a
    // link gives it.
    AstroAdapter sections;
    // Section names are state of the adapter, so this is a separate one: the table above expects
    // addresses to keep their case.
    sections.set_section_names({"news"});
    EXPECT_EQ(sections.moxal_link_url_expr("/News/"), "/news/");
    // The section's folder is lowered, the .html goes and the fragment stays at the end.
    EXPECT_EQ(sections.normalize_href_url_expr("NEWS/first.html#c"), "/news/first/#c");
    // The whole first folder name has to match a section. "Newsroom" merely begins with "news", so
    // its case is kept.
    EXPECT_EQ(sections.moxal_link_url_expr("/Newsroom/"), "/Newsroom/");
    EXPECT_EQ(adapter.normalize_href_url_expr("about"), "/about/");
    // An address that is already an expression in braces passes through; added slashes would
    // become part of the text around its value.
    EXPECT_EQ(adapter.normalize_href_url_expr("{item.url}"), "{item.url}");
}

TEST(AstroAdapter, ClassicScriptsStayClassic) {
    // Astro turns a plain script tag into a bundled module, where a top-level "let a" is no longer
    // visible to other scripts; is:inline leaves the tag as written. The attribute goes before the
    // closing > or />, and a tag that already has it is not changed. The > in data-x="a>b" is
    // inside quotes and must not be taken for the end of the tag. Names that merely contain
    // "script", such as noscript, are left alone.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<script src="/assets/js/app.js"></script>)",
         R"(<script src="/assets/js/app.js" is:inline></script>)"},
        {R"(<script defer="" src='/assets/js/app.js' />)",
         R"(<script defer="" src='/assets/js/app.js' is:inline />)"},
        {R"(<SCRIPT src="/assets/a.js" is:inline></SCRIPT>)",
         R"(<SCRIPT src="/assets/a.js" is:inline></SCRIPT>)"},
        {R"(<script src="https://cdn.example/bootstrap.bundle.min.js"></script>)",
         R"(<script src="https://cdn.example/bootstrap.bundle.min.js" is:inline></script>)"},
        {"<script>let a = 1;</script>", "<script is:inline>let a = 1;</script>"},
        {R"(<script type="text/javascript" data-x="a>b">f()</script>)",
         R"(<script type="text/javascript" data-x="a>b" is:inline>f()</script>)"},
        {R"(<script type="application/ld+json">{}</script>)",
         R"(<script type="application/ld+json" is:inline>{}</script>)"},
        // A module is bundled by Astro as the template meant it.
        {R"(<script type="module" src="/assets/m.js"></script>)",
         R"(<script type="module" src="/assets/m.js"></script>)"},
        {"<script type=module>import x from './x.js';</script>",
         "<script type=module>import x from './x.js';</script>"},
        {"<noscript>x</noscript><scripts></scripts>", "<noscript>x</noscript><scripts></scripts>"},
    };
    AstroAdapter adapter;
    for (const auto& [in, out] : cases) {
        // The output is compared whole, so a change to quotes, spacing or the letter case of a tag
        // would fail as well.
        EXPECT_EQ(adapter.postprocess_output(in), out) << in;
    }
}

TEST(AstroAdapter, StaticFoldersLiveUnderPublicAssets) {
    AstroAdapter adapter;
    EXPECT_EQ(adapter.static_asset_path("css", "styles.css?v=3"), "assets/css/styles.css?v=3");
    // The assets folder is not nested in itself: "assets" with "img/a.jpg" gives
    // "assets/img/a.jpg", while other folders such as css are put below assets.
    EXPECT_EQ(adapter.static_asset_path("assets", "img/a.jpg"), "assets/img/a.jpg");
    // Astro serves the public folder from the site's root, so the path made by static_asset_path
    // needs just a leading slash to become an address. The query string stays attached through
    // both steps.
    EXPECT_EQ(adapter.asset_url_expr("assets/css/styles.css?v=3"), "/assets/css/styles.css?v=3");
}

}  // namespace
}  // namespace moxal
