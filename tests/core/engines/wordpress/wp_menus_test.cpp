// Navigation: menu locations, the menu blocks of functions.php, the rendering
// of the nav and footer partials with the call-to-action, and pagination.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engines/wordpress/wp_menu_php.h"
#include "core/engines/wordpress/wp_menu_render.h"
#include "core/engines/wordpress/wp_pagination.h"
#include "core/project/manifest.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal::wordpress {
namespace {

// Carries settings over just as JSON states them, null values included, which the call-to-action
// test below depends on.
Manifest manifest(const std::string& json) {
    return Manifest::from_json(parse_json(json));
}

// The menu block of a location, as the partials hold it.
std::string block(const std::string& location, const std::string& extra, const std::string& cta) {
    return "<?php\nif ( has_nav_menu('" + location + "') ) {\n  wp_nav_menu(array(\n" +
           "    'theme_location' => '" + location + "',\n    'container' => false,\n" +
           "    'items_wrap' => '%3$s',\n    'walker' => new Moxal_Bootstrap_Nav_Walker(),\n" +
           extra + "  ));\n}\n" + cta + "?>\n";
}

TEST(MenuPhp, LocationLabelsAndTheMenusBlock) {
    // Hyphens become spaces, each word gets a capital and " Menu" is added: footer-links gives
    // Footer Links Menu.
    EXPECT_EQ(menu_location_label("primary"), "Primary Menu");
    EXPECT_EQ(menu_location_label("footer-links"), "Footer Links Menu");
    // The letter after an apostrophe is capitalised too, so o'clock reads O'Clock. The apostrophe
    // is escaped in the key as well as in the label, because both stand in single-quoted PHP
    // strings. The lines keep the order of the given locations.
    EXPECT_EQ(menus_block_lines({"primary", "o'clock"}),
              (std::vector<std::string>{
                  "add_action('after_setup_theme', function () {",
                  "  register_nav_menus(array(",
                  "    'primary' => __('Primary Menu', 'moxal-theme'),",
                  "    'o\\'clock' => __('O\\'Clock Menu', 'moxal-theme'),",
                  "  ));",
                  "});",
              }));
}

TEST(MenuPhp, CallToActionSettingsAndTheirDefaults) {
    // A null section behaves like an absent one: the label is empty and both class settings take
    // their defaults.
    CtaSettings defaults = cta_settings(manifest(R"({"engine": "wp", "navigationCTA": null})"));
    EXPECT_EQ(defaults.label, "");
    EXPECT_EQ(defaults.classes, "btn btn-primary btn-sm px-3");
    EXPECT_EQ(defaults.li_class, "nav-item ms-lg-2");
    CtaSettings given = cta_settings(manifest(
        R"({"engine": "wp", "navigationCTA": {"label": " Caf\u00e9 $5 ", "url": "/go",
            "classes": "b", "liClass": " "}})"));
    EXPECT_EQ(given.label, "Caf\xc3\xa9 $5");
    EXPECT_EQ(given.classes, "b");
    EXPECT_EQ(given.li_class, "nav-item ms-lg-2");
    // Both spellings of the setting are accepted, and when both are given "class" wins over
    // "classes".
    EXPECT_EQ(cta_settings(
                  manifest(R"({"engine": "wp", "navigationCTA": {"class": "a", "classes": "b"}})"))
                  .classes,
              "a");

    std::string helpers = text::join(menu_helpers_block_lines(given), "\n");
    // The label is a double-quoted default, shown unchanged (no interpolation).
    EXPECT_NE(helpers.find("get_theme_mod('moxal_nav_cta_label', \"Caf\xc3\xa9 \\$5\")"),
              std::string::npos);
    // The same default has to stand here and in the get_theme_mod call above. WordPress does not
    // hand the default of a customizer setting on to get_theme_mod, so a difference would show one
    // label in the customizer and another on the page.
    EXPECT_NE(helpers.find("    'default' => \"Caf\xc3\xa9 \\$5\",\n"
                           "    'sanitize_callback' => 'sanitize_text_field',"),
              std::string::npos);
    // The URL goes through esc_url_raw, not the text sanitizer used for the label.
    EXPECT_NE(helpers.find("    'default' => \"/go\",\n    'sanitize_callback' => 'esc_url_raw',"),
              std::string::npos);
    EXPECT_NE(helpers.find("class Moxal_Bootstrap_Nav_Walker extends Walker_Nav_Menu"),
              std::string::npos);
    EXPECT_NE(helpers.find("'title' => __('Navigation CTA', 'moxal-theme'),"), std::string::npos);
    // Each search stops after the label's closing quote, so the arguments that follow it can
    // change without failing this check.
    for (const char* label : {"CTA Label", "CTA URL", "CTA Classes", "CTA LI Class"}) {
        EXPECT_NE(helpers.find(std::string("'label' => __('") + label + "'"), std::string::npos)
            << label;
    }
}

TEST(MenuPhp, MenuBlockForALocation) {
    MenuBlock b;
    b.location = "primary";
    b.item_classes = "nav-item";
    b.link_classes = "nav-link";
    // Being set is not enough to print the call-to-action, since the location has a say as well.
    // The second half of the test leaves the flag on and changes only the location.
    b.with_cta = true;
    b.cta_link_classes = "btn \"x\"";
    // The quotes inside the classes are escaped for a double-quoted PHP string, and the list item
    // class that was never set is written as a PHP null.
    EXPECT_EQ(menu_block_text(b),
              block("primary", "    'li_class' => 'nav-item',\n    'link_class' => 'nav-link',\n",
                    "echo moxal_nav_cta_html(\"btn \\\"x\\\"\", null);\n"));
    b.location = "footer";  // only the primary menu carries the call-to-action
    EXPECT_EQ(
        menu_block_text(b),
        block("footer", "    'li_class' => 'nav-item',\n    'link_class' => 'nav-link',\n", ""));
}

// A marked list keeps its ul tag and loses its sample items. Before they go, the classes of an
// item and its link are read and passed on as li_class and link_class, so the assigned menu looks
// like the sample. In the first row that gives nav-item and nav-link, and the nested list
// disappears with the item around it.
TEST(MenuRender, MenuListsBecomeWpNavMenuCalls) {
    // An element with data-moxal-cta is not printed as it stands. A marked link inside the list
    // hands its class and its item's class to the call in the block. Outside a list the element is
    // replaced where it stands: a link by moxal_nav_cta_link_html("btn"), a wrapper by
    // moxal_nav_cta_html("x y", "wrap") with the inner link's class first. The value " LINK " is
    // trimmed and lower-cased, and a missing class becomes null. The block then omits its own
    // call, so the button appears once.
    struct Case {
        const char* name;
        const char* partial;
        // Used when the partial names no location itself. A marker such as 'Main' wins,
        // lower-cased, even though "primary" is asked for, and the block for main then carries no
        // call-to-action.
        const char* location;
        std::string rendered;
    };
    // Shared by the rows whose sample items have these two classes. A row whose items lack one of
    // them expects that line to be left out, not written with an empty value.
    const std::string nav_classes =
        "    'li_class' => 'nav-item',\n    'link_class' => 'nav-link',\n";
    // Without a marked list, the first list of links gets the marker and the block, and a list of
    // plain text such as an address is passed over. Without a usable list the block goes right
    // after the opening nav tag and the existing links stay. Without a nav tag it goes in front of
    // everything. In the unmarked footer list the sample items move into an else branch, so they
    // are shown until a menu is assigned to the location.
    const Case cases[] = {
        {"list without call-to-action marker",
         "<nav><ul class=\"navbar-nav ms-auto\" data-moxal-menu=\"primary\">"
         "<li class=\"nav-item\"><a class=\"nav-link\" href=\"/\">Home</a></li>"
         "<li class=\"nav-item\"><ul><li>sub</li></ul></li></ul></nav>",
         "primary",
         "<nav><ul class=\"navbar-nav ms-auto\" data-moxal-menu=\"primary\">\n" +
             block("primary", nav_classes, "echo moxal_nav_cta_html(null, null);\n") +
             "\n</ul></nav>"},
        {"call-to-action link inside the list",
         "<ul class=\"nav\" data-moxal-menu=\"primary\">"
         "<li class=\"nav-item\"><a class=\"nav-link\" href=\"/\">Home</a></li>"
         "<li class=\"nav-item ms-3\"><a class=\"btn btn-dark\" href=\"/x\" data-moxal-cta>Go</a>"
         "</li></ul>",
         "primary",
         "<ul class=\"nav\" data-moxal-menu=\"primary\">\n" +
             block("primary", nav_classes,
                   "echo moxal_nav_cta_html(\"btn btn-dark\", \"nav-item ms-3\");\n") +
             "\n</ul>"},
        {"call-to-action item inside the list",
         "<UL data-moxal-menu='Main'><li class=\"cta\" data-moxal-cta=\"item\">"
         "<a class=\"b\" href=\"/x\">Go</a></li></UL>",
         "primary",
         // The call-to-action pass reads the partial through the HTML tree.
         "<ul data-moxal-menu=\"Main\">\n" +
             block("main", "    'li_class' => 'cta',\n    'link_class' => 'b',\n", "") + "\n</ul>"},
        {"footer without marker or list: block after the nav tag",
         "<footer><nav aria-label=\"Footer\"><a href=\"/a\">A</a></nav></footer>", "footer",
         "<footer><nav aria-label=\"Footer\">\n" + block("footer", "", "") +
             "<a href=\"/a\">A</a></nav></footer>"},
        {"nav without marker: the menu's items replace the sample items of its list",
         "<nav><a class=\"brand\" href=\"/\">B</a><ul class=\"navbar-nav\">"
         "<li class=\"nav-item\"><a class=\"nav-link\" href=\"/posts/\">Posts</a></li>"
         "</ul></nav>",
         "primary",
         "<nav><a class=\"brand\" href=\"/\">B</a><ul class=\"navbar-nav\" "
         "data-moxal-menu=\"primary\">\n" +
             block("primary", nav_classes, "echo moxal_nav_cta_html(null, null);\n") +
             "\n</ul></nav>"},
        {"footer without marker: its first list of links, not a list of text; its sample items "
         "stay until a menu is assigned",
         "<footer><ul><li>Address</li></ul><ul class=\"list-inline\">"
         "<li class=\"list-inline-item\"><a href=\"#!\">T</a></li></ul></footer>",
         "footer",
         "<footer><ul><li>Address</li></ul><ul class=\"list-inline\" "
         "data-moxal-menu=\"footer\">\n" +
             block("footer", "    'li_class' => 'list-inline-item',\n",
                   "else {\n?><li class=\"list-inline-item\"><a href=\"#!\">T</a></li><?php\n}\n") +
             "\n</ul></footer>"},
        {"no nav tag: block in front", "<div><a href=\"/a\">A</a></div>", "primary",
         block("primary", "", "echo moxal_nav_cta_html(null, null);\n") +
             "<div><a href=\"/a\">A</a></div>"},
        {"marker outside any list",
         "<nav class=\"n\"><a href=\"/\">Home</a>"
         "<a class=\"btn\" href=\"/go\" data-moxal-cta>Go</a>"
         "<div class=\"wrap\" data-moxal-cta><a class=\"x y\" href=\"/\">B</a></div>"
         "<span data-moxal-cta=\" LINK \">C</span></nav>",
         "primary",
         "<nav class=\"n\">\n" + block("primary", "", "") +
             "<a href=\"/\">Home</a><?php echo moxal_nav_cta_link_html(\"btn\"); ?>"
             "<?php echo moxal_nav_cta_html(\"x y\", \"wrap\"); ?>"
             "<?php echo moxal_nav_cta_link_html(null); ?></nav>"},
        {"existing PHP survives the call-to-action pass",
         "<nav><img src=\"<?php echo esc_url(get_template_directory_uri() . '/a.svg'); ?>\"/>"
         "<?php echo get_the_title(); ?><a class='q\"' href=\"/\" data-moxal-cta>Go</a></nav>",
         "primary",
         "<nav>\n" + block("primary", "", "") +
             "<img src=\"<?php echo esc_url(get_template_directory_uri() . '/a.svg'); ?>\"/>"
             "<?php echo get_the_title(); ?><?php echo moxal_nav_cta_link_html(\"q\\\"\"); ?>"
             "</nav>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is an optional compared with a plain string, so nullopt counts as a mismatch
        // and needs no check of its own.
        EXPECT_EQ(render_menu_partial(c.partial, c.location), c.rendered);
    }
    // A partial that already calls wp_nav_menu gives nullopt, meaning leave it as it is. This is
    // what lets the step run again over its own output.
    EXPECT_EQ(render_menu_partial("<nav><?php wp_nav_menu(); ?></nav>", "primary"), std::nullopt);
}

// Gives each test an empty theme folder, so the locations found come only from the partials that
// the test writes.
class MenuTheme : public ::testing::Test {
  protected:
    std::string read(const std::string& rel) const {
        return theme_.read(rel).value_or("<missing>");
    }
    void write(const std::string& rel, const std::string& text) const { theme_.write(rel, text); }

    // Declared before theme_ because theme_ is initialised from its path, and destroyed after it.
    fs_utils::TempDir dir_;
    ThemeFolder theme_{dir_.path()};
};

TEST_F(MenuTheme, LocationsComeFromMarkersLinksAndExposedNavigation) {
    write("template-parts/nav.php", "<ul data-moxal-menu=\" Main \"></ul><a href=\"/\">x</a>");
    // The line end between "a" and "href" checks that a link is recognised with any white space
    // there. MAIN differs from the nav marker only in case and spaces.
    write("template-parts/footer.php", "<a\nhref=\"/\">x</a><ul data-moxal-menu='MAIN'></ul>");
    // Both markers normalise to main, which is listed once. The link in the nav partial adds
    // primary and the one in the footer adds footer. The order is part of the result, as the
    // vectors are compared item by item.
    EXPECT_EQ(menu_locations(theme_, false),
              (std::vector<std::string>{"main", "primary", "footer"}));
    write("template-parts/nav.php", "<nav>no links</nav>");
    write("template-parts/footer.php", "<footer>no links</footer>");
    EXPECT_EQ(menu_locations(theme_, false), std::vector<std::string>{});
    // The same partials without links or markers now give primary, because exposed navigation
    // needs a location even when no markup asks for one.
    EXPECT_EQ(menu_locations(theme_, true), std::vector<std::string>{"primary"});
}

TEST_F(MenuTheme, ExposedNavigationWithoutNavPartialCreatesOne) {
    write("header.php", "<html><body>\n");
    write("functions.php", "<?php\n");
    // The page exposes its navigation, but the theme has no nav partial to hold it, so the step
    // has to create one and include it from the header.
    write_menus(theme_, manifest(R"({"engine": "wp", "pages": [
        {"path": "index.html", "role": "front_page", "exposeNavigation": true}]})"));
    // The new partial starts as a marked list and then goes through the usual rendering. It has no
    // sample items, so the block has no class lines, and the closing ul tag stands at the start of
    // its line because everything inside the list was replaced.
    EXPECT_EQ(read("template-parts/nav.php"),
              "<nav>\n  <ul data-moxal-menu=\"primary\">\n" +
                  block("primary", "", "echo moxal_nav_cta_html(null, null);\n") +
                  "\n</ul>\n</nav>\n");
    EXPECT_EQ(read("header.php"),
              "<html><body>\n  <?php get_template_part('template-parts/nav'); ?>\n");
    std::string functions = read("functions.php");
    // The two blocks belong together: one registers the location, the other defines the walker
    // class that the nav partial instantiates. Without the helpers PHP would stop with an unknown
    // class.
    EXPECT_NE(functions.find("// Moxal: menus\n"), std::string::npos);
    EXPECT_NE(functions.find("// Moxal: menu helpers\n"), std::string::npos);
    // Running the step again changes nothing.
    std::string nav = read("template-parts/nav.php");
    write_menus(theme_, manifest(R"({"engine": "wp", "pages": [
        {"path": "index.html", "role": "front_page", "exposeNavigation": true}]})"));
    // The nav partial already holds a wp_nav_menu call and is left alone, while the blocks of
    // functions.php are found by their markers and replaced by equal text.
    EXPECT_EQ(read("template-parts/nav.php"), nav);
    EXPECT_EQ(read("functions.php"), functions);
}

TEST_F(MenuTheme, WithoutNavigationNoMenuBlocksAreWritten) {
    write("functions.php", "<?php\n");
    write("template-parts/footer.php", "<footer>plain</footer>");
    // The footer has neither a link nor a marker and no page exposes navigation, so there is no
    // location, and even empty blocks must be left out.
    write_menus(theme_, manifest(R"({"engine": "wp"})"));
    EXPECT_EQ(read("functions.php"), "<?php\n");
    EXPECT_EQ(read("template-parts/footer.php"), "<footer>plain</footer>");
}

TEST(Pagination, ClassesFromTheSamplePager) {
    // The data attribute names the class that marks the current page. That class is then taken out
    // of the item's classes, so "page-item is-active" leaves page-item. If it stayed, each page
    // number would look like the current one.
    PaginationClasses c = pagination_classes(
        "<nav class=\"blog-pager\" data-moxal-active-class=\"is-active\" aria-label=\"Pages\">"
        "<ul class=\"pager\"><li class=\"page-item is-active\"><a class=\"pl\" "
        "href=\"#\">1</a></li>"
        "</ul></nav>");
    EXPECT_EQ(c.nav, "blog-pager");
    EXPECT_EQ(c.aria, "Pages");
    EXPECT_EQ(c.ul, "pager");
    EXPECT_EQ(c.active, "is-active");
    // The sample names no disabled class, so the default is used.
    EXPECT_EQ(c.disabled, "disabled");
    EXPECT_EQ(c.li, "page-item");
    EXPECT_EQ(c.link, "pl");

    // With no nav, list or item to read, each value falls back on its own: the nav class to empty,
    // the others to Bootstrap's names and the label to Pagination.
    PaginationClasses d = pagination_classes("<div><span>1</span></div>");
    EXPECT_EQ(d.nav, "");
    EXPECT_EQ(d.aria, "Pagination");
    EXPECT_EQ(d.ul, "pagination");
    EXPECT_EQ(d.li, "page-item");
    EXPECT_EQ(d.link, "page-link");
    // Here both words are state classes and are removed. Nothing is left, so the item class takes
    // its default instead of becoming empty.
    EXPECT_EQ(pagination_classes("<li class=\"active disabled\">").li, "page-item");
}

TEST(Pagination, TemplateLinesAndEscapedClasses) {
    // Only three fields are set. The rest keep their defaults, which is where "pagination" and
    // 'active' in the lines below come from.
    PaginationClasses c;
    c.nav = "a<b";
    c.li = "it's";
    c.link = "x$1\\";
    std::string t = pagination_template(c);
    std::vector<std::string> lines = text::split(t, '\n');
    // Splitting at each line end leaves one empty piece after the last one, hence 32 and not 31.
    ASSERT_EQ(lines.size(), 32u);  // 31 lines, each ended by a line end
    EXPECT_EQ(lines[0], "<?php");
    // This class lands in plain HTML, so the < is written as an entity. The next two classes land
    // in PHP strings and follow other rules.
    EXPECT_EQ(lines[15], "<nav class=\"a&lt;b\" aria-label=\"Pagination\">");
    EXPECT_EQ(lines[16], "  <ul class=\"pagination\">");
    EXPECT_EQ(lines[21], "  $li_classes = array('it\\'s');");
    EXPECT_EQ(lines[22], "  if ( $is_current ) { $li_classes[] = 'active'; }");
    EXPECT_EQ(lines[24],
              "  $link = preg_replace('/class=\"([^\"]*)\"/', 'class=\"$1 x\\\\$1\\\\\\\\\"', "
              "$link, 1);");
    EXPECT_EQ(lines[30], "<?php endif; ?>");
}

}  // namespace
}  // namespace moxal::wordpress
