/*
 * Checks the site menu from its sources to the code that renders it. Entries come either from the
 * project (manifest, collection names, content directories) or from the links of a menu list found
 * in a component's markup. The same entry type then goes to navigation_ts, which writes a
 * TypeScript data module, while wire_navigation_component swaps a component's fixed links for
 * loops over the arrays such a module exports. Each step is tested apart from the others, so the
 * names navigation and navigationActions have to agree between the last two.
 */
#include "core/engines/astro/astro_navigation.h"

#include <gtest/gtest.h>

#include "core/html/node.h"
#include "core/project/manifest.h"
#include "core/util/fs_utils.h"

namespace moxal::astro {
namespace {

namespace fs = std::filesystem;

// Flattens each item to "title url", so one vector comparison covers count, order and both
// strings. Children and flags are left out and need their own checks.
std::vector<std::string> titles_and_urls(const std::vector<NavItem>& items) {
    std::vector<std::string> out;
    out.reserve(items.size());
    for (const NavItem& item : items) {
        out.push_back(item.title + " " + item.url);
    }
    return out;
}

// Mixes the ways an entry gets its label and URL. A name or title wins over the path, "our_work"
// becomes "Our Work", and the slug "/spring-sale/" replaces "promo" in both label and URL. The
// role " Page " still counts as a page despite its spaces and capital, while "drafts" with the
// role "post" yields no entry.
Manifest demo_manifest() {
    return Manifest::from_json(parse_json(R"({
      "engine": "astro.v5_plus",
      "folders": [
        {"path": "content/blog", "role": "section", "name": "Journal"},
        {"path": "work", "role": "posts", "title": "our_work"},
        {"path": "drafts", "role": "post"}
      ],
      "postTypes": [{"path": "case-studies", "role": "post_type"}],
      "pages": [
        {"path": "index.html", "role": "front_page"},
        {"path": "about-us.html", "role": "page"},
        {"path": "promo.html", "role": "landing_page", "slug": "/spring-sale/"},
        {"path": "x/contact.html", "role": " Page "}
      ]
    })"));
}

// The expected order is home, manifest folders, post types, collection names, content directories,
// then pages. A source adds just what earlier ones have not listed, so the manifest's label
// "Journal" survives when "blog" turns up again.
TEST(AstroNavigation, FallbackItemsFromTheProject) {
    fs_utils::TempDir dir;
    fs_utils::write_file_bytes(dir.path() / "content" / "news" / "a.md", "x");
    fs_utils::write_file_bytes(dir.path() / "content" / "blog" / "b.md", "x");
    fs_utils::write_file_bytes(dir.path() / "content" / "Work" / "c.md", "x");
    // Of the three collection names only "faq" is new, and of the three directories only "news"
    // is. With a single new directory, the result does not depend on the order in which the file
    // system lists them.
    std::vector<NavItem> items =
        fallback_nav_items(demo_manifest(), {"blog", "work", "faq"}, dir.path() / "content");
    // "Work" below is the folder "work" again, whatever its case.
    EXPECT_EQ(titles_and_urls(items),
              (std::vector<std::string>{"Home /", "Journal /blog/", "Our Work /work/",
                                        "Case Studies /case-studies/", "Faq /faq/", "News /news/",
                                        "About Us /about-us/", "Spring Sale /spring-sale/",
                                        "Contact /contact/"}));
    // With an empty manifest, no collections and a directory that does not exist, the home entry
    // remains and nothing is thrown.
    EXPECT_EQ(titles_and_urls(fallback_nav_items(Manifest{}, {}, dir.path() / "missing")),
              (std::vector<std::string>{"Home /"}));
}

// The list holds one case per rule. Whitespace inside "About us" collapses, "Services" with href
// "#" takes its first child's URL, and "Journal" with an empty href finds "/blog/" in the fallback
// by title. "Home again" repeats the URL "/" and is dropped, and the btn links are left for
// navigation_actions.
TEST(AstroNavigation, ItemsAndActionsFromTheMenuList) {
    const char* body = R"(<nav class="navbar"><ul class="navbar-nav">
      <li class="nav-item"><a class="nav-link" href="/">Home</a></li>
      <li class="nav-item"><a class="nav-link" href="/about/">  About
          us </a></li>
      <li class="nav-item dropdown"><a class="nav-link dropdown-toggle" href="#">Services</a>
        <ul class="dropdown-menu">
          <li><a class="dropdown-item" href="/design/">Design</a></li>
          <li hidden><a class="dropdown-item" href="/type/">Type</a></li>
          <li><a class="dropdown-item" href="/design/">Design again</a></li>
        </ul></li>
      <li class="nav-item"><a class="nav-link" href="">Journal</a></li>
      <li class="nav-item" hidden><a class="nav-link" href="mailto:hi@x.example">Mail</a></li>
      <li class="nav-item"><a class="nav-link" href="/">Home again</a></li>
      <li class="nav-item"><a href="https://x.example">Elsewhere</a></li>
      <li class="nav-item ms-2"><a class="btn btn-primary" href="/start/">Start</a></li>
      <li><a class="btn" href="/start/">Start</a></li>
    </ul></nav>)";
    auto doc = html::Document::parse(body);
    // A plain pointer into the parsed tree, so doc has to stay in scope for as long as menu is
    // used.
    const html::Node* menu = find_menu_list(*doc->root());
    ASSERT_NE(menu, nullptr);
    std::vector<NavItem> fallback{*make_nav_item("Home", "/"), *make_nav_item("Journal", "/blog/")};
    std::vector<NavItem> items = component_nav_items(*menu, fallback);
    EXPECT_EQ(titles_and_urls(items),
              (std::vector<std::string>{"Home /", "About us /about/", "Services /design/",
                                        "Journal /blog/", "Mail mailto:hi@x.example",
                                        "Elsewhere https://x.example"}));
    // Three links become two children because "Design again" repeats "/design/". The size is
    // asserted first since the next lines index into the vector.
    ASSERT_EQ(items[2].children.size(), 2u);
    EXPECT_FALSE(items[2].children[0].hidden);
    // The hidden attribute sits on the li, not on the link, and still reaches the item.
    EXPECT_TRUE(items[2].children[1].hidden);
    // A mailto: link counts as external just as an https: one does, and a hidden entry is kept
    // with its flag instead of being dropped.
    EXPECT_TRUE(items[4].hidden && items[4].external);
    EXPECT_TRUE(items[5].external);
    EXPECT_FALSE(items[1].external);

    // Reads the same list again for its button links. The two "Start" links share a URL and yield
    // one action.
    std::vector<NavItem> actions = navigation_actions(*menu);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].title + " " + actions[0].url, "Start /start/");
    EXPECT_TRUE(actions[0].button);

    // The component's items first, then the project's items not yet listed.
    std::vector<NavItem> more{*make_nav_item("Home", "/"), *make_nav_item("News", "/news/")};
    // "Home" is already listed, so "News" alone is appended, after the component's own items.
    EXPECT_EQ(titles_and_urls(merge_nav_items(items, more)).back(), "News /news/");
    EXPECT_EQ(titles_and_urls(merge_nav_items({}, more)), titles_and_urls(more));
}

// A navbar-nav list wins even when it comes last, then a list inside nav, then any other list. In
// the fourth row the nav has no list, and the ul after it is not taken in its place.
TEST(AstroNavigation, MenuListLookup) {
    const std::pair<const char*, const char*> cases[] = {
        {"<ul id=a></ul><nav><ul id=b></ul></nav><ul id=c class=navbar-nav></ul>", "c"},
        {"<ul id=a></ul><nav><div><ul id=b></ul></div></nav>", "b"},
        {"<div><ul id=a></ul></div>", "a"},
        {"<nav><a href=/>x</a></nav><ul id=a></ul>", ""},
        {"<header><a href=/>x</a></header>", ""},
    };
    for (const auto& [body, id] : cases) {
        auto doc = html::Document::parse(body);
        const html::Node* menu = find_menu_list(*doc->root());
        // Every ul in the table has an id, so an empty string can only mean that no list was
        // found.
        EXPECT_EQ(menu ? menu->attr_or("id") : std::string(), id) << body;
    }
}

TEST(AstroNavigation, DataFile) {
    NavItem services = *make_nav_item("Services \u00e9t\u00e9", "/design/");
    services.children.push_back(*make_nav_item("Design", "/design/"));
    services.children.back().hidden = true;
    NavItem mail = *make_nav_item("Mail", "mailto:a@b.example");
    mail.hidden = true;
    NavItem start = *make_nav_item("Start", "https://x.example/start");
    start.button = true;
    EXPECT_EQ(navigation_ts({services, mail}, {start}),
              "export type NavigationItem = {\n"
              "  title: string;\n"
              "  url: string;\n"
              "  children?: NavigationItem[];\n"
              "  external?: boolean;\n"
              "  variant?: \"link\" | \"button\";\n"
              "  hidden?: boolean;\n"
              "};\n\n"
              "export const navigation: NavigationItem[] = [\n"
              "  {\n"
              "    \"title\": \"Services \\u00e9t\\u00e9\",\n"
              "    \"url\": \"/design/\",\n"
              "    \"children\": [\n"
              "      {\n"
              "        \"title\": \"Design\",\n"
              "        \"url\": \"/design/\",\n"
              "        \"hidden\": true\n"
              "      }\n"
              "    ]\n"
              "  },\n"
              "  {\n"
              "    \"title\": \"Mail\",\n"
              "    \"url\": \"mailto:a@b.example\",\n"
              "    \"external\": true,\n"
              "    \"hidden\": true\n"
              "  }\n"
              "];\n\n"
              "export const navigationActions: NavigationItem[] = [\n"
              "  {\n"
              "    \"title\": \"Start\",\n"
              "    \"url\": \"https://x.example/start\",\n"
              "    \"variant\": \"button\",\n"
              "    \"external\": true\n"
              "  }\n"
              "];\n");
    // Both arrays are exported even when empty, so a component importing either name still
    // resolves.
    EXPECT_TRUE(navigation_ts({}, {}).ends_with("navigationActions: NavigationItem[] = [];\n"));
}

// Each kind of entry in the sample lends its classes to the matching branch of the loop:
// menu__item to plain items, has-sub and sub to dropdowns, cta to actions. The "More" link has no
// class and gets the default toggle classes, while the child li without a class stays without one.
TEST(AstroNavigation, WiringKeepsTheTemplatesClasses) {
    const std::string component =
        "---\nconst a = 1;\n---\n<header><nav><ul class=\"menu\">"
        "<li class=\"menu__item\"><a class=\"menu__link\" href=\"/\">Home</a></li>"
        "<li class=\"has-sub\"><a href=\"#\">More</a><ul class=\"sub\"><li><a class=\"sub__link\" "
        "href=\"/x/\">X</a></li></ul></li>"
        "<li class=\"cta\"><a class=\"btn btn-primary\" href=\"/go/\">Go</a></li>"
        "</ul></nav></header>";
    std::optional<std::string> wired =
        wire_navigation_component(component, true, "../config/navigation");
    ASSERT_TRUE(wired);
    // The import goes first inside the existing frontmatter, ahead of "const a = 1;". Only the
    // contents of the outer ul are replaced; the markup around it stays as written.
    EXPECT_EQ(*wired,
              "---\nimport { navigation, navigationActions } from \"../config/navigation\";\n"
              "const a = 1;\n---\n<header><nav><ul class=\"menu\">\n"
              "{navigation.map((item) => (\n"
              "  item.children?.length ? (\n"
              "    <li class=\"has-sub\" hidden={item.hidden}>\n"
              "      <a class=\"nav-link dropdown-toggle\" href={item.url} role=\"button\" "
              "data-bs-toggle=\"dropdown\" aria-expanded=\"false\">{item.title}</a>\n"
              "      <ul class=\"sub\">\n"
              "        {item.children.map((child) => (\n"
              "          <li hidden={child.hidden}>\n"
              "            <a class=\"sub__link\" href={child.url}>{child.title}</a>\n"
              "          </li>\n"
              "        ))}\n"
              "      </ul>\n"
              "    </li>\n"
              "  ) : (\n"
              "    <li class=\"menu__item\" hidden={item.hidden}>\n"
              "      <a class=\"menu__link\" href={item.url}>{item.title}</a>\n"
              "    </li>\n"
              "  )\n"
              "))}\n"
              "{navigationActions.map((item) => (\n"
              "  <li class=\"cta\" hidden={item.hidden}>\n"
              "    <a class=\"btn btn-primary\" href={item.url}>{item.title}</a>\n"
              "  </li>\n"
              "))}\n"
              "</ul></nav></header>");
    // A wired component is left alone; one without a list is not changed.
    EXPECT_FALSE(wire_navigation_component(*wired, true, "../config/navigation"));
    EXPECT_FALSE(wire_navigation_component("<header><a href=\"/\">x</a></header>", false,
                                           "../config/navigation"));

    // Without frontmatter a new block is created, and the module path "p" is used verbatim. The
    // dropdown branch is generated although the sample has no submenu, because the data may
    // contain children; its classes then fall back to the defaults.
    std::optional<std::string> plain =
        wire_navigation_component("<ul><li><a href=\"/\">Home</a></li></ul>", false, "p");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->starts_with("---\nimport { navigation } from \"p\";\n---\n<ul>\n"));
    EXPECT_NE(plain->find("<li class=\"nav-item dropdown\" hidden={item.hidden}>"),
              std::string::npos);
    EXPECT_NE(plain->find("<a class=\"nav-link\" href={item.url}>"), std::string::npos);
    EXPECT_EQ(plain->find("navigationActions"), std::string::npos);
}

}  // namespace
}  // namespace moxal::astro
