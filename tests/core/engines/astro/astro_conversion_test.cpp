// A small template converted end to end with the Astro entry: a posts folder
// with capitals, a paginated list, a single page with its own loop and a
// static category, Markdown content, a Bootstrap-style menu and a condition.
#include <gtest/gtest.h>

#include "core/engines/engine_entries.h"
#include "core/util/fs_utils.h"
#include "support/test_paths.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;
using fs_utils::read_file_bytes;
using fs_utils::write_file_bytes;

constexpr const char* kHead = R"(<head data-moxal-partial="head"><title>X</title></head>)";
// The menu covers a plain link, a dropdown and a button. Links to project files carry their site
// address in data-moxal-link beside the file path. The dropdown's own link is only "#", and the
// conversion gives it the address of the News entry below it.
constexpr const char* kNav = R"(<nav class="navbar" data-moxal-partial="nav">
  <ul class="navbar-nav">
    <li class="nav-item"><a class="nav-link" href="index.html" data-moxal-link="/">Home</a></li>
    <li class="nav-item dropdown"><a class="nav-link dropdown-toggle" href="#">More</a>
      <ul class="dropdown-menu"><li><a class="dropdown-item" href="News/list.html" data-moxal-link="/News/">News</a></li></ul>
    </li>
    <li class="nav-item"><a class="btn btn-primary" href="https://shop.example/">Shop</a></li>
  </ul>
</nav>)";

// Wraps the given main part in the same head, menu and footer for each page, so that the converter
// finds identical marked parts it can move into shared components.
std::string page(const std::string& main) {
    return std::string("<!doctype html><html>") + kHead + "<body>" + kNav + main +
           R"(<footer data-moxal-partial="footer">&copy; Us</footer></body></html>)";
}

struct Converted {
    // Has to stay the first member: theme is initialised from dir.path(), and members are
    // initialised in the order of their declaration.
    fs_utils::TempDir dir;
    fs::path theme = dir.path() / "out" / "site";

    // Writes the project and its manifest, then runs the converter once, so that a test only has
    // to read the results. An error thrown by the conversion leaves the constructor and fails the
    // test.
    Converted() {
        fs::path in = dir.path() / "input";
        write_file_bytes(in / "index.html",
                         page(R"(<main data-moxal-block="main"><p data-moxal-if="promo">Sale</p>
<div data-moxal-loop="News"><a href="x" data-moxal-bind="url"><h3 data-moxal-bind="title">A</h3></a></div></main>)"));
        // The loop shows two sample items, and their number becomes the page size. The link class
        // pg and the active class on are taken from the sample pager in the same way.
        write_file_bytes(in / "News" / "list.html",
                         page(R"(<main><div data-moxal-block="content"><ul data-moxal-loop="News">
<li data-moxal-bind="title">1</li><li>2</li></ul>
<div class="pager" data-moxal-partial="pagination"><a class="pg">Prev</a><a class="pg on">1</a><a class="pg">Next</a></div>
</div></main>)"));
        // This page needs the collection twice, once for its own entry route and once for the loop
        // over other entries, so two sources of the same import meet here.
        write_file_bytes(in / "News" / "single.html",
                         page(R"(<main><article data-moxal-block="content"><p>Category: Design</p>
<div data-moxal-block="content-body"><p>Sample</p></div>
<ul data-moxal-loop="News"><li data-moxal-bind="title">Other</li></ul></article></main>)"));
        write_file_bytes(in / "News" / "first.md", "---\ntitle: First\n---\nHello\n");
        // Markdown below a folder named list belongs to the template's samples and must not reach
        // the collection.
        write_file_bytes(in / "News" / "list" / "sample.md", "not content");
        write_file_bytes(dir.path() / "manifest.json", R"({"engine": "astro.v5_plus",
          "folders": [{"path": "News", "role": "posts"}],
          "pages": [{"path": "index.html", "role": "home", "scaffold": true}]})");
        EngineRunArgs args;
        // Uses the templates from the source tree, so the test also depends on the real theme
        // skeleton.
        args.templates_root = test::source_dir() / "data" / "templates" / "astro";
        args.input_path = in;
        args.output_theme_path = theme;
        args.manifest_path = dir.path() / "manifest.json";
        args.project_name = "Site";
        convert_astro_project(args);
    }
    std::string read(const std::string& rel) const { return read_file_bytes(theme / rel); }
};

bool has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

TEST(AstroConversion, PagesRoutesAndContent) {
    Converted c;
    const std::string home = c.read("src/pages/index.astro");
    // The loop name News becomes the lower-cased collection news and the variable newsItems.
    EXPECT_TRUE(has(home, "const newsItems = (await getCollection(\"news\",")) << home;
    EXPECT_TRUE(has(home, "const promo = Astro.props.promo;\n")) << home;
    // The condition's attribute is gone from the paragraph, and the name it held is read from the
    // page's props, so the paragraph shows only when that prop is set.
    EXPECT_TRUE(has(home, "{promo && (\n<p>Sale</p>\n)}")) << home;
    // The menu has moved into the base layout. Left in the page, it would be shown twice.
    EXPECT_FALSE(has(home, "<Nav")) << home;

    const std::string list = c.read("src/pages/news/[...page].astro");
    // The value 2 is the number of sample items in the list template.
    EXPECT_TRUE(has(list, "return paginate(entries, { pageSize: 2 });")) << list;
    EXPECT_TRUE(has(list, "{Astro.props.page.data.map((item) => (")) << list;
    EXPECT_TRUE(has(list, "<div class=\"pager\" aria-label=\"Pagination\">")) << list;
    EXPECT_TRUE(has(list, "pageNumber === Astro.props.page.currentPage && \"on\"")) << list;
    // The rest parameter of the list route also matches the address without a page number, so no
    // separate index page is written for the section.
    EXPECT_FALSE(fs::exists(c.theme / "src/pages/News/index.astro"));
    // The pager is written into the list page itself and not kept as a component.
    EXPECT_FALSE(fs::exists(c.theme / "src/components/Pagination.astro"));

    const std::string single = c.read("src/pages/news/[...slug].astro");
    EXPECT_TRUE(has(single, "import { getCollection, render } from \"astro:content\";")) << single;
    // Two imports of getCollection in one module would declare the name twice, so the one for the
    // loop has to give way to the one for the route.
    EXPECT_FALSE(has(single, "import { getCollection } from")) << single;
    EXPECT_TRUE(has(single, "<p>Category: {taxonomyValue(Astro.props)}</p>")) << single;
    EXPECT_TRUE(has(single, "<Content />")) << single;
    EXPECT_TRUE(has(single, "const newsItems = ")) << single;

    // The content folder keeps its capitals while routes and the collection name are in lower
    // case. The configuration joins the two: the key is news and its base is the News folder.
    EXPECT_EQ(c.read("src/content/News/first.md"), "---\ntitle: First\n---\nHello\n");
    EXPECT_FALSE(fs::exists(c.theme / "src/content/News/list"));
    const std::string config = c.read("src/content.config.ts");
    EXPECT_TRUE(has(config, "base: \"./src/content/News\"")) << config;
    EXPECT_TRUE(has(config, "export const collections = { \"news\": newsCollection };")) << config;
}

TEST(AstroConversion, ChromeAndMenu) {
    Converted c;
    const std::string base = c.read("src/layouts/BaseLayout.astro");
    // The imports are sorted by name and stand in one block in front of the markup.
    EXPECT_TRUE(
        base.starts_with("---\nimport Footer from \"../components/Footer.astro\";\n"
                         "import Head from \"../components/Head.astro\";\n"
                         "import Nav from \"../components/Nav.astro\";\n---\n"))
        << base;
    EXPECT_TRUE(has(base, "<Nav />") && has(base, "<slot />") && has(base, "<Footer />")) << base;
    // Besides decoding the reference, this shows that the marking attribute does not reach the
    // finished component.
    EXPECT_EQ(c.read("src/components/Footer.astro"), "<footer>\u00a9 Us</footer>");

    const std::string nav = c.read("src/components/Nav.astro");
    // The second name, navigationActions, is imported because the menu has a button link; the
    // exporter test with a plain menu expects navigation alone.
    EXPECT_TRUE(nav.starts_with(
        "---\nimport { navigation, navigationActions } from \"../config/navigation\";\n---\n"))
        << nav;
    EXPECT_TRUE(has(nav, "<li class=\"nav-item dropdown\" hidden={item.hidden}>")) << nav;
    // The sample text and address are replaced by item fields, and only the classes of the
    // original button remain.
    EXPECT_TRUE(has(nav, "<a class=\"btn btn-primary\" href={item.url}>{item.title}</a>")) << nav;

    const std::string data = c.read("src/config/navigation.ts");
    // The section's routes stand in its lower-cased folder: links follow.
    EXPECT_TRUE(has(data, "\"title\": \"More\",\n    \"url\": \"/news/\",\n    \"children\""))
        << data;
    // The btn class leads to the button variant, and the absolute address to another host marks
    // the entry as external.
    EXPECT_TRUE(has(data,
                    "\"title\": \"Shop\",\n    \"url\": \"https://shop.example/\",\n"
                    "    \"variant\": \"button\",\n    \"external\": true"))
        << data;
    // The project's own entries for the folder are already listed.
    EXPECT_FALSE(has(data, "\"title\": \"News\",\n    \"url\": \"/news/\"")) << data;
    // Checks the whole data file, so that an address in the old spelling cannot remain at another
    // level of the menu.
    EXPECT_FALSE(has(data, "/News/")) << data;
}

}  // namespace
}  // namespace moxal
