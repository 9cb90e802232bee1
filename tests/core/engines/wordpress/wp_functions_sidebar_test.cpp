// functions.php blocks (marked blocks, base text, head assets, post types) and
// the widget area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engines/wordpress/wp_functions_file.h"
#include "core/engines/wordpress/wp_sidebar.h"
#include "core/project/manifest.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal::wordpress {
namespace {

namespace fs = std::filesystem;

// Goes from JSON text through parse_json to Manifest::from_json, so a test can state its settings
// inline and needs no manifest file on disk.
Manifest manifest(const std::string& json) {
    return Manifest::from_json(parse_json(json));
}

// GoogleTest builds a new fixture object for each TEST_F, so each test starts with its own
// temporary theme folder and never sees files that another test wrote.
class ThemeTest : public ::testing::Test {
  protected:
    // A file that cannot be read comes back as "<missing>", so an equality check fails with a
    // readable value. A check that some text is absent would pass on that value too, which is why
    // such checks need a positive one on the same text beside them.
    std::string read(const std::string& rel) const {
        return theme_.read(rel).value_or("<missing>");
    }
    void write(const std::string& rel, const std::string& text) const { theme_.write(rel, text); }

    // Must stay above theme_: members are initialised in declaration order and theme_ takes its
    // path from dir_. Destruction runs the other way round, so the folder outlives the object that
    // points at it.
    fs_utils::TempDir dir_;
    ThemeFolder theme_{dir_.path()};
};

TEST(MarkedBlocks, AppendedOnceAndReplacedInPlace) {
    const MarkedBlock block{"// Moxal: test", "// Moxal: end test"};
    // The three line ends after foo(); are reduced to one blank line before the block, however the
    // file ended.
    std::string text = with_marked_block("<?php\nfoo();\n\n\n", block, {"one();"});
    EXPECT_EQ(text, "<?php\nfoo();\n\n// Moxal: test\none();\n// Moxal: end test\n");
    // Both marker lines are found this time, so only the lines between them are swapped, here one
    // for two. The text after the end marker, "\nbar();\n", has to survive because a theme's own
    // code may stand there.
    text = with_marked_block(text + "\nbar();\n", block, {"two();", "three();"});
    EXPECT_EQ(text,
              "<?php\nfoo();\n\n// Moxal: test\ntwo();\nthree();\n// Moxal: end test\n\nbar();\n");
    // A start line without its end line is no block: a new one is appended.
    text = with_marked_block("<?php\n// Moxal: test\n", block, {});
    // An empty list of lines still writes both markers, one right under the other. The stray start
    // line stays where it was, so the start marker now occurs twice.
    EXPECT_EQ(text, "<?php\n// Moxal: test\n\n// Moxal: test\n// Moxal: end test\n");
}

TEST_F(ThemeTest, BaseTextEnqueuesTheAssetsThatExist) {
    // The folder is still empty here, so this first text shows what is written when neither
    // optional asset exists.
    ensure_functions_file(theme_);
    std::string plain = read("functions.php");
    EXPECT_TRUE(plain.starts_with(
        "<?php\nadd_theme_support('title-tag');\nadd_theme_support('post-thumbnails');\n\n"
        "function moxal_theme_assets() {\n"));
    EXPECT_NE(plain.find("  wp_enqueue_style(\n    'moxal-theme-style',\n"
                         "    get_template_directory_uri() . '/style.css',\n    array(),\n"
                         "    null\n  );\n"),
              std::string::npos);
    // The handle is spelled with hyphens, so this search does not hit the function name
    // moxal_theme_assets, which is present in the text.
    EXPECT_EQ(plain.find("moxal-theme-assets"), std::string::npos);
    EXPECT_EQ(plain.find("moxal-theme-main"), std::string::npos);
    EXPECT_NE(plain.find("add_filter('comment_form_defaults', 'moxal_comment_form_defaults');\n"),
              std::string::npos);
    EXPECT_EQ(plain.find("?>"), std::string::npos);  // open PHP to its end

    // Empty files are enough, since what decides is that the file exists and not what it holds.
    write("assets/css/styles.css", "");
    write("assets/js/main.js", "");
    // Asks for the text directly: functions.php was already written above, and
    // ensure_functions_file would keep that file instead of building the text anew.
    std::string full = functions_base_text(theme_);
    // This argument is the dependency list of wp_enqueue_style. It makes WordPress print style.css
    // before assets/css/styles.css, so the rules of the latter win when both are equally specific.
    EXPECT_NE(full.find("array('moxal-theme-style'),\n"), std::string::npos);
    // The null leaves the version query off the address, and the final true moves the script to
    // the footer of the page.
    EXPECT_NE(full.find("    'moxal-theme-main',\n    get_template_directory_uri() . "
                        "'/assets/js/main.js',\n    array(),\n    null,\n    true\n  );\n"),
              std::string::npos);
    // An existing functions.php is kept.
    write("functions.php", "<?php\n// mine\n");
    ensure_functions_file(theme_);
    EXPECT_EQ(read("functions.php"), "<?php\n// mine\n");
}

TEST(HeadAssets, ExternalAndRelativeFilesAreEnqueuedOnce) {
    const std::string head =
        "<head>\n"
        "<link rel=\"stylesheet\" href=\"https://fonts.example.com/css?family=A&amp;x\">\n"
        "<link href=\"/css/a\\b.css\" rel='stylesheet'>\n"
        "<link rel=\"stylesheet\" href=\"<?php echo esc_url(get_template_directory_uri() . "
        "'/assets/css/site.css'); ?>\">\n"
        "<link rel=\"icon\" href=\"favicon.ico\">\n"
        "<script src=\"js/vendor.js\"></script>\n"
        "<script src=\"js/vendor.js\"></script>\n"
        "<script src=\"//cdn.example.com/x.js\" defer></script>\n"
        "</head>";
    EXPECT_EQ(head_asset_lines(head),
              (std::vector<std::string>{
                  "add_action('wp_enqueue_scripts', function () {",
                  // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line cut in two
                  "  wp_enqueue_style('moxal-head-style-1', "
                  "'https://fonts.example.com/css?family=A&amp;x', array(), null);",
                  "  wp_enqueue_style('moxal-head-style-2', get_template_directory_uri() . "
                  "'/css/a\\\\b.css', array(), null);",
                  "  wp_enqueue_script('moxal-head-script-1', get_template_directory_uri() . "
                  "'/js/vendor.js', array(), null, true);",
                  "  wp_enqueue_script('moxal-head-script-2', '//cdn.example.com/x.js', array(), "
                  "null, true);",
                  "});",
              }));
    // No assets gives nullopt rather than an add_action with an empty body, so a caller can tell
    // that there is no block to write.
    EXPECT_EQ(head_asset_lines("<head><title>T</title></head>"), std::nullopt);
}

TEST_F(ThemeTest, HeadAssetsBlockIsWrittenOnceAcrossRuns) {
    // The step reads the head from this partial. No functions.php is written beforehand, so the
    // first call also has to bring that file into being.
    write("template-parts/head.php", "<head><script src=\"js/a.js\"></script></head>");
    write_head_assets_block(theme_);
    write_head_assets_block(theme_);
    std::string text = read("functions.php");
    size_t first = text.find("// Moxal: head assets\n");
    // Has to be an ASSERT: with npos the next search would start at npos + 1, which wraps to 0,
    // and its result would say nothing about a second block.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("// Moxal: head assets\n", first + 1), std::string::npos);
}

TEST(PostTypes, RegistrationsWithDefaultsAndEscapedValues) {
    // The first entry shows trimming and lower-casing, " Case-Study " to case-study, with the
    // label made from the result. The second has a blank type and is skipped. In the third the
    // empty plural falls back to the label plus "s", and the blank item in supports is dropped. In
    // the fourth null counts as missing, so the archive defaults to true, REST to false and
    // supports to the four standard features.
    std::vector<Json> entries = {
        parse_json(R"({"path": "work", "postType": " Case-Study "})"),
        parse_json(R"({"path": "x", "postType": "  "})"),
        parse_json(R"({"path": "q", "postType": "quote", "label": "Rock 'n' Roll",
                       "pluralLabel": "", "slug": "q\\s", "supports": ["title", " ", "it's"],
                       "hasArchive": false, "showInRest": true})"),
        parse_json(R"({"path": "n", "postType": "note", "hasArchive": null, "showInRest": null,
                       "supports": null})"),
    };
    std::optional<std::vector<std::string>> lines = post_type_lines(entries);
    // Stops here on nullopt, because dereferencing an empty optional below would be undefined
    // behaviour.
    ASSERT_TRUE(lines);
    std::string text = text::join(*lines, "\n");
    EXPECT_EQ(text,
              "add_action('init', function () {\n"
              "  register_post_type('case-study', array(\n"
              "    'labels' => array(\n"
              "      'name' => 'Case Studys',\n"
              "      'singular_name' => 'Case Study',\n"
              "    ),\n"
              "    'public' => true,\n"
              "    'has_archive' => true,\n"
              "    'show_in_rest' => false,\n"
              "    'rewrite' => array('slug' => 'case-study'),\n"
              "    'supports' => array('title', 'editor', 'thumbnail', 'excerpt'),\n"
              "  ));\n"
              "\n"
              "  register_post_type('quote', array(\n"
              "    'labels' => array(\n"
              "      'name' => 'Rock \\'n\\' Rolls',\n"
              "      'singular_name' => 'Rock \\'n\\' Roll',\n"
              "    ),\n"
              "    'public' => true,\n"
              "    'has_archive' => false,\n"
              "    'show_in_rest' => true,\n"
              "    'rewrite' => array('slug' => 'q\\\\s'),\n"
              "    'supports' => array('title', 'it\\'s'),\n"
              "  ));\n"
              "\n"
              "  register_post_type('note', array(\n"
              "    'labels' => array(\n"
              "      'name' => 'Notes',\n"
              "      'singular_name' => 'Note',\n"
              "    ),\n"
              "    'public' => true,\n"
              "    'has_archive' => true,\n"
              "    'show_in_rest' => false,\n"
              "    'rewrite' => array('slug' => 'note'),\n"
              "    'supports' => array('title', 'editor', 'thumbnail', 'excerpt'),\n"
              "  ));\n"
              "\n"
              "});");
    // An entry without a postType is skipped like a blank one, and when none is left the result is
    // nullopt instead of an empty init hook.
    EXPECT_EQ(post_type_lines({parse_json(R"({"path": "x"})")}), std::nullopt);
}

TEST(Sidebar, SettingsTakeDefaultsForBlankValues) {
    // The blank id falls back to its default, while the name is stored unescaped. Escaping belongs
    // to the step that writes PHP, otherwise it would be applied twice.
    SidebarSettings s = sidebar_settings(manifest(
        R"({"engine": "wp", "sidebar": {"enabled": true, "autoInject": false, "id": " ",
            "name": "Shop's \\ Sidebar"}})"));
    EXPECT_TRUE(s.enabled);
    EXPECT_FALSE(s.auto_inject);
    EXPECT_EQ(s.id, "primary-sidebar");
    EXPECT_EQ(s.name, "Shop's \\ Sidebar");
    EXPECT_EQ(s.description, "Main theme sidebar widget area");
    EXPECT_EQ(sidebar_block_lines(s)[2],
              "    'name' => __('Shop\\'s \\\\ Sidebar', 'moxal-theme'),");
    // A null section counts as no section: the widget area is off, yet auto_inject keeps its own
    // default of true.
    SidebarSettings none = sidebar_settings(manifest(R"({"engine": "wp", "sidebar": null})"));
    EXPECT_FALSE(none.enabled);
    EXPECT_TRUE(none.auto_inject);
    EXPECT_TRUE(sidebar_settings(manifest(R"({"engine": "wp", "sidebar": {"autoInject": null}})"))
                    .auto_inject);
}

TEST(Sidebar, InsertionIntoATemplate) {
    struct Case {
        const char* in;
        std::optional<std::string> out;
    };
    // The call goes on its own line before get_footer, or before the closing main tag, or, with
    // neither present, at the end after surplus line ends are cut to one. A template that already
    // calls get_sidebar, even with a name, or includes the sidebar partial gives nullopt, which
    // keeps a repeated run from adding a second sidebar.
    const Case cases[] = {
        {"<?php get_header(); ?>\n<p>x</p>\n<?php get_footer(); ?>\n",
         "<?php get_header(); ?>\n<p>x</p>\n<?php get_sidebar(); ?>\n<?php get_footer(); ?>\n"},
        {"<main>x</main>", "<main>x  <?php get_sidebar(); ?>\n</main>"},
        {"<div>x</div>\n\n", "<div>x</div>\n<?php get_sidebar(); ?>\n"},
        {"<?php get_sidebar('shop'); ?>", std::nullopt},
        {"<?php get_template_part('template-parts/sidebar'); ?>", std::nullopt},
    };
    // The rows share one EXPECT line, so the trace is what tells a failing row apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(with_sidebar(c.in), c.out);
    }
}

TEST_F(ThemeTest, WidgetAreaNeedsTheSidebarPartial) {
    const Manifest m =
        manifest(R"({"engine": "wp", "sidebar": {"enabled": true, "id": "blog-sidebar"}})");
    // The manifest enables the sidebar, but there is no partial yet, so this first run must leave
    // functions.php alone and create no sidebar.php.
    write("functions.php", "<?php\n");
    write_widget_area(theme_, m);
    EXPECT_EQ(read("functions.php"), "<?php\n");
    EXPECT_FALSE(theme_.exists("sidebar.php"));

    // With the partial in place the second run does its work. The other files cover who gets the
    // call: front-page.php does, page.php already includes the partial, and header.php and the nav
    // partial are not page templates.
    write("template-parts/sidebar.php", "<aside></aside>");
    write("front-page.php", "<?php get_header(); ?>\nX\n<?php get_footer(); ?>\n");
    write("page.php", "<?php get_template_part('template-parts/sidebar'); ?>");
    write("header.php", "<body>");
    write("template-parts/nav.php", "<nav></nav>");
    write_widget_area(theme_, m);
    std::string functions = read("functions.php");
    EXPECT_NE(functions.find("// Moxal: sidebars\nadd_action('widgets_init', function () {\n"
                             "  register_sidebar(array(\n"
                             "    'name' => __('Primary Sidebar', 'moxal-theme'),\n"
                             "    'id' => 'blog-sidebar',\n"),
              std::string::npos);
    // The id in the shim must equal the one registered in functions.php, since dynamic_sidebar
    // looks the area up by it.
    EXPECT_EQ(read("sidebar.php"), sidebar_shim_text("blog-sidebar"));
    EXPECT_NE(sidebar_shim_text("blog-sidebar").find("dynamic_sidebar('blog-sidebar');"),
              std::string::npos);
    EXPECT_EQ(read("front-page.php"),
              "<?php get_header(); ?>\nX\n<?php get_sidebar(); ?>\n<?php get_footer(); ?>\n");
    EXPECT_EQ(read("page.php"), "<?php get_template_part('template-parts/sidebar'); ?>");
    EXPECT_EQ(read("header.php"), "<body>");
    EXPECT_EQ(read("template-parts/nav.php"), "<nav></nav>");
}

TEST_F(ThemeTest, ShimFromTheDefaultIncludesFollowsTheConfiguredId) {
    ensure_sidebar_shim(theme_, "primary-sidebar");  // as the default includes do
    // The file already exists, but it holds the generated text for another id, so it is replaced.
    // Otherwise the theme would show an area that was never registered.
    ensure_sidebar_shim(theme_, "blog-sidebar");     // the finishing step
    EXPECT_EQ(read("sidebar.php"), sidebar_shim_text("blog-sidebar"));
    // This text is not a generated shim, so the next call has to keep it although its id differs
    // from the configured one.
    write("sidebar.php", "<?php dynamic_sidebar('mine'); ?>");
    ensure_sidebar_shim(theme_, "blog-sidebar");
    EXPECT_EQ(read("sidebar.php"), "<?php dynamic_sidebar('mine'); ?>");
}

TEST_F(ThemeTest, WidgetAreaWithoutAutoInjectLeavesTemplatesAlone) {
    write("template-parts/sidebar.php", "<aside></aside>");
    write("index.php", "<main></main>");
    write_widget_area(
        theme_, manifest(R"({"engine": "wp", "sidebar": {"enabled": true, "autoInject": false}})"));
    // The closing main tag would be an insertion point, so the unchanged text shows that the
    // setting was obeyed. The shim is still written, and a theme author can place the call by
    // hand.
    EXPECT_EQ(read("index.php"), "<main></main>");
    EXPECT_TRUE(theme_.exists("sidebar.php"));
}

}  // namespace
}  // namespace moxal::wordpress
