/*
 * Covers the steps that turn serialised HTML into the source of an Astro component: decoding
 * references, taking quotes off expressions, setting style directives and importing the components
 * used. Each step is tested alone on small strings, and one test runs prepare_component, which
 * chains them and also fills in the slot and the pagination marker. The remaining tests cover the
 * import paths these steps rely on and the removal of repeated helper functions from the
 * frontmatter.
 */
#include "core/engines/astro/astro_component_text.h"

#include <gtest/gtest.h>

#include "core/engines/astro/astro_frontmatter.h"
#include "core/engines/astro/astro_names.h"

namespace moxal::astro {
namespace {

TEST(AstroComponentText, CharacterReferencesAreDecoded) {
    // A known reference is decoded even without its semicolon, as in `&copy 2025`, while a bare
    // ampersand and an unknown name stay as written. The number 0x80 gives the euro sign because
    // HTML maps that range to Windows-1252 characters. Percent-encoded braces are turned back as
    // well, since an expression inside an address would otherwise not be seen as one.
    const std::pair<const char*, const char*> cases[] = {
        {"&lt;Nav /&gt;", "<Nav />"},
        {"{a &amp;&amp; (", "{a && ("},
        {"(item) =&gt; (", "(item) => ("},
        {"&sect; &copy 2025", "\u00a7 \u00a9 2025"},
        {"&lt;br&gt;", "<br>"},
        {"&#x80;&#65;",
         "\u20ac"
         "A"},
        {"a & b &unknown;", "a & b &unknown;"},
        {"href=\"%7Bitem.url%7D\"", "href=\"{item.url}\""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(decode_character_references(in), out) << in;
    }
}

TEST(AstroComponentText, ExpressionAttributesLoseTheirQuotes) {
    // Astro reads a quoted value as plain text, so a value that is one whole expression has to
    // lose its quotes to be evaluated. The empty alt keeps them.
    EXPECT_EQ(unquote_expression_attributes(R"(<img src="{item.data.image}" alt="">)"),
              R"(<img src={item.data.image} alt="">)");
    EXPECT_EQ(unquote_expression_attributes(R"(<a class:list="{[a, b]}" href="/x/">)"),
              R"(<a class:list={[a, b]} href="/x/">)");
    // Braces in the middle of a text are not an expression, and without quotes the blanks would
    // split the value into several attributes.
    EXPECT_EQ(unquote_expression_attributes(R"(<p title="a {b} c">)"), R"(<p title="a {b} c">)");
}

TEST(AstroComponentText, StyleDirectives) {
    // Astro scopes a plain style element to its component, so the directive is what keeps rules
    // page-wide. It is placed first in the tag and takes the place of a global attribute, whether
    // bare or empty. The data-moxal-responsive-shim attribute selects is:inline instead, even next
    // to global. An element that already has a directive is not given a second one.
    const std::pair<const char*, const char*> cases[] = {
        {"<style global>", "<style is:global>"},
        {"<style global=\"\">", "<style is:global>"},
        {"<style media=\"all\" global>", "<style is:global media=\"all\">"},
        {"<style is:global>", "<style is:global>"},
        {"<style data-moxal-responsive-shim global>",
         "<style is:inline data-moxal-responsive-shim>"},
        {"<style data-moxal-responsive-shim=\"\">",
         "<style is:inline data-moxal-responsive-shim=\"\">"},
        // The template's styles apply to the whole page, as in the template.
        {"<style data-global=\"1\">", "<style is:global data-global=\"1\">"},
        {"<style>", "<style is:global>"},
        {"<style is:inline>", "<style is:inline>"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(apply_style_directives(in), out) << in;
    }
}

TEST(AstroComponentText, ImportsOfUsedComponentsJoinTheFrontmatter) {
    // Only names in this list can be imported, and only when the markup uses them: Card is listed
    // but unused, and `<Navbar />` is not mistaken for Nav.
    const std::vector<std::string> written{"Nav", "Head", "Footer", "Card"};
    // Sorted, relative to the owner, after the existing imports, no duplicates.
    EXPECT_EQ(add_component_imports("<html>\n<Head />\n<Nav/>\n<Footer></Footer><Navbar />",
                                    std::filesystem::path("src/layouts/BaseLayout.astro"), written),
              "---\nimport Footer from \"../components/Footer.astro\";\n"
              "import Head from \"../components/Head.astro\";\n"
              "import Nav from \"../components/Nav.astro\";\n---\n"
              "<html>\n<Head />\n<Nav/>\n<Footer></Footer><Navbar />");
    // The frontmatter is put in order on the way: the import found below a constant moves to the
    // top, the new import follows it, the repeated constant is kept once and blank lines go. The
    // owner lies in the components folder itself, hence the "./" path.
    EXPECT_EQ(add_component_imports("---\nconst a = 1;\n\nimport X from \"x\";\nconst a = 1;\n---\n"
                                    "\n  <Card />",
                                    std::filesystem::path("src/components/Header.astro"), written),
              "---\nimport X from \"x\";\nimport Card from \"./Card.astro\";\nconst a = 1;\n---\n"
              "<Card />");
    // Without an owner path the import is written as for a file in a folder directly under src.
    EXPECT_EQ(add_component_imports("<Card />", std::nullopt, written),
              "---\nimport Card from \"../components/Card.astro\";\n---\n<Card />");
    // Text that uses none of the components is returned without an empty frontmatter block.
    EXPECT_EQ(add_component_imports("<p>no components</p>", std::nullopt, written),
              "<p>no components</p>");
}

TEST(AstroComponentText, PreparationTurnsSerialisedTextIntoAstro) {
    // The context holds the owner's path, the components that can be imported and the pagination
    // partial. The partial is empty here, so the default wrapper appears in the result.
    ComponentContext context{std::filesystem::path("src/pages/index.astro"), {"Nav"}, ""};
    // The Nav tag arrives escaped, so decoding has to come before the search for used components,
    // or its import would be absent. The comparison stops at the start of the page list, whose
    // full text is pinned by the pagination tests.
    EXPECT_TRUE(
        prepare_component("<body>&lt;Nav /&gt;<main>{{ content }}</main>"
                          "<img src=\"{item.data.image}\"/>&lt;AstroPagination /&gt;"
                          "<style global>p{}</style></body>",
                          context)
            .starts_with(
                "---\nimport Nav from \"../components/Nav.astro\";\n---\n<body><Nav /><main><slot "
                "/>"
                "</main><img src={item.data.image}/>{Astro.props.page && Astro.props.page.lastPage "
                "> 1 && (\n  <div class=\"tmp-pagination-button\" aria-label=\"Pagination\">\n    "
                "{A"));
}

TEST(AstroComponentText, RelativeImportPaths) {
    // Paths are counted from the folder of the importing file: src/pages/blog is two levels below
    // src, which gives "../../". A file in the same folder needs the leading "./", because a bare
    // name would be looked up as a package. An owner outside src first climbs to the common root.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"src/pages/index.astro", "src/layouts/BaseLayout.astro", "../layouts/BaseLayout.astro"},
        {"src/pages/blog/[slug].astro", "src/layouts/BaseLayout.astro",
         "../../layouts/BaseLayout.astro"},
        {"src/components/Header.astro", "src/components/Nav.astro", "./Nav.astro"},
        {"blog/wide.html", "src/layouts/BaseLayout.astro", "../src/layouts/BaseLayout.astro"},
    };
    for (const auto& [from, to, expected] : cases) {
        EXPECT_EQ(relative_import_path(from, to), expected) << from;
    }
}

TEST(AstroFrontmatter, FormattingFunctionsAreKeptOnce) {
    std::string line_a(kFormatDateLine);
    std::string line_b(kTaxonomyValueLine);
    // Only the frontmatter is searched. The indented copy counts as a repeat and goes, while the
    // same text inside the paragraph is markup and stays.
    EXPECT_EQ(
        unique_frontmatter_functions("---\n" + line_a + "\n" + line_b + "\nconst x = 1;\n  " +
                                     line_a + "\n" + line_b + "\n---\n<p>" + line_a + "</p>\n"),
        "---\n" + line_a + "\n" + line_b + "\nconst x = 1;\n---\n<p>" + line_a + "</p>\n");
    EXPECT_EQ(unique_frontmatter_functions("<p>no frontmatter</p>"), "<p>no frontmatter</p>");
    // An opening fence without a closing one is not frontmatter, so the text comes back unchanged.
    EXPECT_EQ(unique_frontmatter_functions("--- only one"), "--- only one");
}

}  // namespace
}  // namespace moxal::astro
