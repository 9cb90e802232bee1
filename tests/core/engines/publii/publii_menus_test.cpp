// Menus and search: navigation wiring, menu partials, footer menus and tag
// lists, search forms and the search template, and the menu registration.
#include "core/engines/publii/publii_menus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/engines/publii/publii_config.h"
#include "core/engines/publii/publii_search.h"
#include "core/html/node.h"
#include "core/util/json_io.h"
#include "core/util/text.h"
#include "publii_test_util.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;
using test::read;
using test::write;

// Wired main menu lists hold exactly this text in place of their sample items. The newlines at
// both ends belong to the expected output, since the tests compare whole partials.
const std::string kMainMenu = "\n{{#if menus.mainMenu}}\n{{> menu menus.mainMenu}}\n{{/if}}\n";

// The label is made from the location, not from the marker. An empty marker falls back to
// mainMenu, and " primary " shows that blanks around an alias are ignored. Aliases are
// case-sensitive: "Main" stays "Main" as a location. For labels, capitals, hyphens and underscores
// split words, and "Menu" is added unless it is already the last word: "social-menu" gives "Social
// Menu", while "xMENU" splits at every capital into "X M E N U" and still gets the suffix.
TEST(PubliiMenus, LocationsAndLabels) {
    struct Case {
        const char* marker;
        const char* location;
        const char* label;
    } cases[] = {
        {"", "mainMenu", "Main Menu"},
        {" primary ", "mainMenu", "Main Menu"},
        {"main", "mainMenu", "Main Menu"},
        {"main-menu", "mainMenu", "Main Menu"},
        {"footer", "footerMenu", "Footer Menu"},
        {"footer-menu", "footerMenu", "Footer Menu"},
        {"Main", "Main", "Main Menu"},
        {"top", "top", "Top Menu"},
        {"sidebarLinks", "sidebarLinks", "Sidebar Links Menu"},
        {"social-menu", "social-menu", "Social Menu"},
        {"legal_links", "legal_links", "Legal Links Menu"},
        {"xMENU", "xMENU", "X M E N U Menu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        EXPECT_EQ(publii::menu_location(c.marker), c.location);
        EXPECT_EQ(publii::menu_label(publii::menu_location(c.marker)), c.label);
    }
}

// Members are initialised in declaration order, so tmp must stay above theme, and theme above
// partials. GoogleTest builds a new fixture for each test, so locations starts empty, but calls
// within one test add to the same vector.
struct MenusTest : ::testing::Test {
    fs_utils::TempDir tmp;
    fs::path theme = tmp.path();
    fs::path partials = theme / "partials";
    std::vector<std::string> locations;

    std::string partial(const std::string& name) { return read(partials / name); }
};

TEST_F(MenusTest, NavbarListDrawsTheMainMenuAndTheBrandLinksToTheSite) {
    // Neither list is marked here, so the classes decide: the list with navbar-nav is wired
    // although a plain "nav" list comes first. The brand's image gives way to the site name. The
    // search form becomes a div that keeps its class, label and plain button, but loses role,
    // action, search input and submit button, with the hook added as its last child.
    write(partials / "navbar.hbs",
          "<nav class=\"navbar\"><a class=\"navbar-brand\" href=\"index.html\"><img "
          "src=\"logo.png\"/></a><ul class=\"nav\"><li>x</li></ul><ul class=\"navbar-nav "
          "ms-auto\"><li><a href=\"a.html\">A</a></li></ul><form class=\"d-flex\" "
          "role=\"search\" action=\"s\"><label>Find</label><input type=\"search\"/><button "
          "type=\"submit\">Go</button><button type=\"button\">X</button></form></nav>");
    // One call rewrites navbar.hbs, writes the two menu partials beside it and adds the location
    // it used to the vector.
    publii::wire_navigation(partials, locations);
    EXPECT_EQ(partial("navbar.hbs"),
              "<nav class=\"navbar\"><a class=\"navbar-brand\" "
              "href=\"{{@website.url}}\">{{@website.name}}</a><ul class=\"nav\"><li>x</li></ul>"
              "<ul class=\"navbar-nav ms-auto\">" +
                  kMainMenu +
                  "</ul><div class=\"d-flex\"><label>Find</label><button "
                  "type=\"button\">X</button>{{{@customSearchInput}}}</div></nav>");
    EXPECT_THAT(locations, ::testing::ElementsAre("mainMenu"));
    EXPECT_TRUE(text::starts_with(partial("menu.hbs"), "{{#each items}}\n  <li class=\"nav-item"));
    // The partial includes itself for deeper levels. {{#with items}} makes the child list the
    // context, which is why the loop runs over "this" and not over "items". An entry with two
    // children draws one dropend item and then runs the partial once on those two. The recursion
    // ends at entries without items, because {{#if items}} is false there.
    EXPECT_EQ(partial("menu-children.hbs"),
              "{{#each this}}\n"
              "  <li{{#if items}} class=\"dropend\"{{/if}}>\n"
              "    {{#if link}}\n"
              "      <a class=\"dropdown-item{{#if items}} dropdown-toggle{{/if}}\" "
              "href=\"{{menuUrl}}\"{{#if title}} title=\"{{title}}\"{{/if}}{{#if target}} "
              "target=\"{{target}}\"{{/if}}{{#if rel}} rel=\"{{rel}}\"{{/if}}{{#if items}} "
              "aria-haspopup=\"true\"{{/if}}>{{label}}</a>\n"
              "    {{else}}\n"
              "      <span class=\"dropdown-item{{#if items}} dropdown-toggle{{/if}}\"{{#if "
              "title}} title=\"{{title}}\"{{/if}}{{#if items}} "
              "aria-haspopup=\"true\"{{/if}}>{{label}}</span>\n"
              "    {{/if}}\n"
              "    {{#if items}}\n"
              "      <ul class=\"dropdown-menu\">\n"
              "        {{#with items}}{{> menu-children}}{{/with}}\n"
              "      </ul>\n"
              "    {{/if}}\n"
              "  </li>\n"
              "{{/each}}\n");
}

// Handlebars inside a start tag comes back as it was written: the tree would
// read the expressions as attributes.
TEST_F(MenusTest, HandlebarsInsideTagsSurviveTheWiring) {
    // This start tag has line breaks, block expressions and a ">" inside a quoted attribute value.
    // Taking the first ">" as the end of the tag would cut it off in the middle of alt.
    const std::string image =
        "<img class=\"logo\"\n  {{#if @config.site.responsiveImages}}\n    "
        "{{responsiveImageAttributes 'featuredImage' srcset sizes}}\n  {{/if}}\n  "
        "src=\"{{url}}\" alt='{{alt}} > x'>";
    // The list is marked "main", so its marker must vanish and its items must be replaced, while
    // the expressions in the image before it and the link after it stay byte for byte the same.
    write(partials / "navbar.hbs",
          "<nav>" + image +
              "<ul data-moxal-menu=\"main\"><li>a</li></ul>"
              "<a {{#if target}}target=\"{{target}}\"{{/if}} href=\"/\">x</a></nav>");
    publii::wire_navigation(partials, locations);
    // The tree writes the void element self-closed.
    EXPECT_EQ(partial("navbar.hbs"),
              "<nav>" + image.substr(0, image.size() - 1) +
                  "/><ul>\n{{#if menus.mainMenu}}\n{{> menu menus.mainMenu}}\n{{/if}}\n</ul>"
                  "<a {{#if target}}target=\"{{target}}\"{{/if}} href=\"/\">x</a></nav>");

    // The footer goes through a different function, so the same guarantee is checked again, here
    // with a conditional src in a tag that is already self-closed.
    write(partials / "footer.hbs",
          "<footer><img {{#if a}}src=\"{{a}}\"{{/if}}/><ul class=\"footer-menu\"><li><a "
          "href=\"/x\">X</a></li></ul></footer>");
    publii::wire_footer_menus(partials, locations);
    // Only the start of the footer is compared, as the wired menu block itself is checked in full
    // in the footer list test below. The partial is streamed so that a failure shows the whole
    // text.
    EXPECT_TRUE(text::starts_with(partial("footer.hbs"),
                                  "<footer><img {{#if a}}src=\"{{a}}\"{{/if}}/><ul "
                                  "class=\"footer-menu\">"))
        << partial("footer.hbs");
}

TEST_F(MenusTest, MarkedListChoosesItsLocation) {
    // A marker beats position: the second list is wired because it is marked "top", and the first
    // keeps its items. Of the two brand links, the one inside nav gets the site address. Its text
    // already contains {{@website.name}}, so it stays, including the trailing " x". The brand
    // outside nav is untouched.
    write(partials / "navbar.hbs",
          "<header><a class=\"navbar-brand\" href=\"/\">Outside</a><nav><a class=\"navbar-brand\" "
          "href=\"/\">{{@website.name}} x</a><ul><li>a</li></ul><ul data-moxal-menu=\"top\" "
          "class=\"b\"><li>b</li></ul></nav></header>");
    publii::wire_navigation(partials, locations);
    EXPECT_EQ(partial("navbar.hbs"),
              "<header><a class=\"navbar-brand\" href=\"/\">Outside</a><nav><a "
              "class=\"navbar-brand\" href=\"{{@website.url}}\">{{@website.name}} x</a><ul><li>a"
              "</li></ul><ul class=\"b\">\n{{#if menus.top}}\n{{> menu menus.top}}\n{{/if}}\n"
              "</ul></nav></header>");
    // The unmarked first list must not add mainMenu here.
    EXPECT_THAT(locations, ::testing::ElementsAre("top"));
}

TEST_F(MenusTest, NavbarAlreadyUsingTheMainMenuOnlyLosesItsSearchForms) {
    // The form has no role and is recognised by its input alone, whose type "Search" is matched
    // regardless of case.
    const std::string navbar =
        "<nav>{{#if menus.mainMenu}}<ul>{{> menu menus.mainMenu}}</ul>"
        "{{/if}}<form><input type=\"Search\"/></form></nav>";
    write(partials / "navbar.hbs", navbar);
    publii::wire_navigation(partials, locations);
    EXPECT_EQ(partial("navbar.hbs"),
              "<nav>{{#if menus.mainMenu}}<ul>{{> menu menus.mainMenu}}</ul>{{/if}}"
              "<div>{{{@customSearchInput}}}</div></nav>");
    // The navbar already includes the menu partial, so the partial files must exist even though no
    // list was rewired.
    EXPECT_TRUE(fs::exists(partials / "menu-children.hbs"));
    // No list was wired, so no location is reported. The main menu still reaches the
    // configuration, because register_menus adds mainMenu by itself, as the test with the
    // unreadable config shows.
    EXPECT_THAT(locations, ::testing::IsEmpty());
}

TEST_F(MenusTest, NavigationWithoutAListKeepsItsLinks) {
    write(partials / "navbar.hbs", "<nav><a href=\"/\">Home</a></nav>");
    publii::wire_navigation(partials, locations);
    EXPECT_EQ(partial("navbar.hbs"), "<nav><a href=\"/\">Home</a></nav>");
    // Without a list there is nothing to include the menu partial, so none is written.
    EXPECT_FALSE(fs::exists(partials / "menu.hbs"));
    publii::wire_navigation(tmp.path() / "none", locations);  // no navbar: nothing happens
}

TEST_F(MenusTest, FooterMenuListsAndTagLists) {
    // The list is found by its classes, without a marker. The two cs_category_list blocks differ
    // in their links: the first has links under /archive and becomes a loop over the site's tags,
    // the second has none and keeps its content. The limit in the loop is the number of sample
    // links, with "/x" counted too: three links give 'lesser' 3, so indexes 0, 1 and 2 are drawn.
    write(partials / "footer.hbs",
          "<footer><ul class=\"footer-links menu-list\"><li class=\"item\"><a class=\"link\" "
          "href=\"/a\">A</a></li></ul><div class=\"cs_category_list\"><a href=\"/archive/1\">1</a>"
          "<a href=\"/archive/2\">2</a><a href=\"/x\">3</a></div><div "
          "class=\"cs_category_list\"><a href=\"/y\">y</a></div></footer>");
    write(partials / "footer-main.hbs",
          "<footer><ul data-moxal-menu=\"main\"><li>a</li></ul>"
          "<div class=\"x-cs_category_list\"><a href=\"/Archive\">"
          "</a></div></footer>");
    // An empty footer must pass through the same call without trouble. Its content is not checked
    // afterwards.
    write(partials / "footer-empty.hbs", "");
    publii::wire_footer_menus(partials, locations);
    EXPECT_EQ(partial("footer.hbs"),
              "<footer><ul class=\"footer-links menu-list\">\n{{#if menus.footerMenu}}\n{{> "
              "footer-menu menus.footerMenu}}\n{{/if}}\n</ul><div class=\"cs_category_list\">\n"
              "{{#each @website.contentStructure.tags}}\n{{#checkIf @index 'lesser' 3}}\n"
              "<a href=\"{{url}}\"><span>{{name}}</span></a>\n{{/checkIf}}\n{{/each}}\n</div>"
              "<div class=\"cs_category_list\"><a href=\"/y\">y</a></div></footer>");
    // The classes come from the sample entry: "item" from its li and "link" from its a. Entries
    // without a link get a span with the same link class, so they look alike. There is no nested
    // list, which fits the maxLevels of 1 that register_menus gives the footer menu.
    EXPECT_EQ(
        partial("footer-menu.hbs"),
        "{{#each items}}\n"
        "  <li class=\"item\">\n"
        "    {{#if link}}\n"
        "      <a class=\"link\" href=\"{{menuUrl}}\"{{#if title}} "
        "title=\"{{title}}\"{{/if}}{{#if target}} target=\"{{target}}\"{{/if}}{{#if rel}} "
        "rel=\"{{rel}}\"{{/if}}>{{label}}</a>\n"
        "    {{else}}\n"
        "      <span class=\"link\"{{#if title}} title=\"{{title}}\"{{/if}}>{{label}}</span>\n"
        "    {{/if}}\n"
        "  </li>\n"
        "{{/each}}\n");
    // A list marked for the main menu leaves that footer entirely unchanged.
    EXPECT_EQ(partial("footer-main.hbs"),
              "<footer><ul data-moxal-menu=\"main\"><li>a</li></ul><div "
              "class=\"x-cs_category_list\"><a href=\"/Archive\"></a></div></footer>");
    // Three footers were processed, but one list was wired, so one location is reported. The
    // footer marked for the main menu adds nothing.
    EXPECT_THAT(locations, ::testing::ElementsAre("footerMenu"));
}

TEST_F(MenusTest, FooterMenuWithoutClassesAndFooterWithTheMenuAlready) {
    // The marked element is a nav, not a list, and its sample holds neither li nor a, so there are
    // no classes to carry over.
    write(partials / "footer.hbs",
          "<footer><nav data-moxal-menu=\"footer\"><span>s</span></nav></footer>");
    // This footer includes the footer menu already and must not be wired a second time.
    write(partials / "footer-x.hbs",
          "<ul class=\"footer-menu\">{{> footer-menu "
          "menus.footerMenu}}</ul>");
    publii::wire_footer_menus(partials, locations);
    EXPECT_EQ(partial("footer-x.hbs"),
              "<ul class=\"footer-menu\">{{> footer-menu menus.footerMenu}}</ul>");
    // The line break right after "<li>", and href directly after "<a" in the next check, prove
    // that no empty class attribute is written when the sample has none.
    EXPECT_TRUE(text::contains(partial("footer-menu.hbs"), "  <li>\n"));
    EXPECT_TRUE(text::contains(partial("footer-menu.hbs"), "      <a href=\"{{menuUrl}}\""));
}

TEST(PubliiSearch, SearchFormsBecomeSearchInputHooks) {
    // The role is matched after trimming and regardless of case. The button has no type, which in
    // HTML means submit, so it goes along with the select and the textarea; the icon stays. The
    // second form has only a text input and no search role, so it is not a search form.
    auto doc = html::Document::parse(
        "<form role=\" Search \" method=\"get\" class=\"s\" id=\"f\"><select></select><textarea>"
        "</textarea><button>Go</button><i class=\"icon\"></i></form><form><input "
        "type=\"text\"/></form>");
    // The return value counts the replaced forms, one of the two here.
    EXPECT_EQ(publii::replace_search_forms(*doc->root()), 1);
    EXPECT_EQ(doc->html(),
              "<div class=\"s\" id=\"f\"><i class=\"icon\"></i>{{{@customSearchInput}}}</div>"
              "<form><input type=\"text\"/></form>");
}

TEST(PubliiSearch, SearchFormsInPartialsButNotInTheMenuPartial) {
    fs_utils::TempDir tmp;
    // The role alone is enough to mark a search form: this one has no input at all.
    const std::string form = "<form role=\"search\"></form>";
    test::write_files(
        tmp.path(), {{"a.hbs", "{{> x}}" + form}, {"menu.hbs", form}, {"b.hbs", "<p>{{> y}}</p>"}});
    // Partials are edited as files here, so includes such as {{> x}} have to survive the rewrite.
    // menu.hbs holds the same form as a.hbs and must come out unchanged, which shows that it is
    // skipped by name.
    publii::replace_search_forms_in_partials(tmp.path());
    EXPECT_EQ(read(tmp.path() / "a.hbs"), "{{> x}}<div>{{{@customSearchInput}}}</div>");
    EXPECT_EQ(read(tmp.path() / "menu.hbs"), form);
    EXPECT_EQ(read(tmp.path() / "b.hbs"), "<p>{{> y}}</p>");
}

// The position of the hooks is chosen in steps. A loop marked "search" is replaced by both hooks;
// without one they go before the footer include, and without a footer at the end, after trailing
// blanks are trimmed. A content hook that stands alone gets the input hook right before it. Text
// with both hooks stays as it is, so running the step again adds no second pair. Binding and link
// markers are removed along the way.
TEST(PubliiSearch, SearchTemplateGetsTheSearchHooks) {
    struct Case {
        const char* name;
        const char* text;
        const char* completed;
    } cases[] = {
        {"results loop",
         "{{> head}}\n<ol data-moxal-loop=\"search\"><li data-moxal-item>"
         "<a data-moxal-bind=\"url\" href=\"x\">x</a></li></ol>\n{{> footer}}\n",
         "{{> head}}\n{{{@customSearchInput}}}\n{{{@customSearchContent}}}\n{{> footer}}\n"},
        {"no loop: before the footer",
         "{{> head}}\n<p data-moxal-bind='title'>x</p>\n{{> footer}}\n",
         "{{> head}}\n<p>x</p>\n{{{@customSearchInput}}}\n{{{@customSearchContent}}}\n"
         "{{> footer}}\n"},
        {"no footer: at the end", "<p data-moxal-link=\"/\">x</p>  \n",
         "<p>x</p>\n{{{@customSearchInput}}}\n{{{@customSearchContent}}}\n"},
        {"content hook without input", "<h1>S</h1>\n{{{@customSearchContent}}}\n",
         "<h1>S</h1>\n{{{@customSearchInput}}}\n{{{@customSearchContent}}}\n"},
        {"both hooks", "{{{@customSearchInput}}}{{{@customSearchContent}}}",
         "{{{@customSearchInput}}}{{{@customSearchContent}}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(publii::complete_search_text(c.text), c.completed);
    }
}

TEST(PubliiConfig, MenuRegistrationCompletesTheMenus) {
    fs_utils::TempDir tmp;
    // Three states of an existing entry: a plain string, an object lacking some keys, and a menu
    // that is neither requested nor marked in a partial.
    write(
        tmp.path() / "config.json",
        R"({"name": "x", "menus": {"mainMenu": "Primary", "footerMenu": {"name": "F", "extra": 1}, "side": {"name": "S"}}})");
    // Markers in the partials count as well as the locations passed in. They are found with an
    // upper-case attribute name and with either kind of quotes, and "footer" is mapped to
    // footerMenu before it is looked up.
    write(tmp.path() / "partials/a.hbs",
          "<ul DATA-MOXAL-MENU='social-menu'></ul><ul "
          "data-moxal-menu=\"footer\"></ul>");
    // "top" is passed twice and must give one entry.
    publii::register_menus(tmp.path(), {"top", "mainMenu", "top"});
    // Present values win and only absent keys are filled in: the string "Primary" becomes the name
    // of a new object, and "F" and "extra" survive. The unused "side" menu gets no defaults.
    // maxLevels is 1 for footerMenu and -1 for the other completed menus.
    EXPECT_EQ(read_json_file(tmp.path() / "config.json"), Json::parse(R"({
      "name": "x",
      "menus": {
        "mainMenu": {"desc": "", "name": "Primary", "maxLevels": -1},
        "footerMenu": {"name": "F", "extra": 1, "desc": "", "maxLevels": 1},
        "side": {"name": "S"},
        "top": {"desc": "", "name": "Top Menu", "maxLevels": -1},
        "social-menu": {"desc": "", "name": "Social Menu", "maxLevels": -1}
      }
    })"));
    publii::register_menus(tmp.path() / "none", {});  // no config.json: nothing happens
}

TEST(PubliiConfig, UnreadableConfigCountsAsEmpty) {
    fs_utils::TempDir tmp;
    // Broken JSON must neither throw nor stop the registration; the menus are then built from
    // nothing, even with no locations passed.
    write(tmp.path() / "config.json", "{broken");
    publii::register_menus(tmp.path(), {});
    // The raw text is compared, so this also fixes the key order, the two-space indent and the
    // missing final newline. The default names are "Main menu" and "Footer menu" with a small m,
    // unlike the labels menu_label makes.
    EXPECT_EQ(read(tmp.path() / "config.json"),
              "{\n  \"menus\": {\n    \"mainMenu\": {\n      \"desc\": \"\",\n      \"name\": "
              "\"Main menu\",\n      \"maxLevels\": -1\n    },\n    \"footerMenu\": {\n      "
              "\"desc\": \"\",\n      \"name\": \"Footer menu\",\n      \"maxLevels\": 1\n    }\n  "
              "}\n}");
}

}  // namespace
}  // namespace moxal
