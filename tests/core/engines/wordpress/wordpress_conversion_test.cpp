// Whole conversions through the WordPress entry: the pipeline's WordPress
// branches end to end, and a project full of hostile names and values whose
// theme must stay valid PHP that never calls what those values spell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/engines/engine_entries.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"
#include "support/test_paths.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;
using fs_utils::read_file_bytes;
using fs_utils::write_file_bytes;

// The conversions use the repository's own templates, so a change to those files can change the
// results here.
fs::path templates_root() {
    return test::source_dir() / "data" / "templates" / "wordpress";
}

fs::path hostile_project() {
    return test::source_dir() / "tests" / "core" / "engines" / "wordpress" / "hostile";
}

// Line ends are brought to "\n", so that the expected texts hold on a platform that writes "\r\n".
std::string read_text(const fs::path& file) {
    return text::replace_all(read_file_bytes(file), "\r\n", "\n");
}

// Runs one full conversion from an input folder and a manifest file into the theme folder. Nothing
// is returned, so the tests judge a run by the files it leaves.
void convert(const fs::path& input, const fs::path& manifest, const fs::path& theme,
             const std::string& project_name) {
    EngineRunArgs args;
    args.templates_root = templates_root();
    args.input_path = input;
    args.output_theme_path = theme;
    args.manifest_path = manifest;
    args.project_name = project_name;
    convert_wordpress_project(args);
}

// The shell reports a non-zero status when it cannot find the command, so a missing php gives
// false and not a failed test.
bool php_available() {
    return std::system("php -v > /dev/null 2>&1") == 0;
}

// Wraps a path as one shell word. A quote inside closes the word, adds an escaped quote and opens
// it again: a'b becomes 'a'\''b'. The theme built below has a file name with spaces, "*", "(" and
// ";", which the shell would otherwise interpret.
std::string quoted(const fs::path& path) {
    return "'" + text::replace_all(path.string(), "'", "'\\''") + "'";
}

// The input pages stay the same from row to row, so only the manifest's folder entry decides which
// templates appear. A section writes category-work.php and single-work.php. A posts folder writes
// home.php and the general templates, and its role is read trimmed and in any case. singleAsGlobal
// moves the single page to single.php, and singleTemplatePart moves it into template-parts.
TEST(WordPressConversion, FolderRolesPickTheirTemplates) {
    struct Case {
        const char* folder;
        std::vector<const char*> written;
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {R"({"path": "content/Work", "role": "section"})",
         {"category-work.php", "single-work.php"},
         {"home.php", "category.php"}},
        {R"({"path": "Work", "role": " Posts "})",
         {"home.php", "single.php", "category.php", "tag.php", "archive.php"},
         {"category-work.php", "single-work.php"}},
        {R"({"path": "Work", "role": "section", "singleAsGlobal": true})",
         {"category-work.php", "single.php"},
         {"single-work.php"}},
        {R"({"path": "Work", "role": "section", "singleAsGlobal": true,
             "singleTemplatePart": "case"})",
         {"category-work.php", "template-parts/single-case.php", "template-parts/single.php"},
         {"single-work.php"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // A new folder for each row keeps one row's templates from spoiling the next row's check
        // for absent files.
        fs_utils::TempDir dir;
        fs::path input = dir.path() / "input";
        // The input has Work at its top level although the first row's path is content/Work, so
        // the leading content/ must not take part in the lookup.
        write_file_bytes(input / "Work" / "list.html",
                         "<main><div data-moxal-block=\"content\"><div data-moxal-loop=\"Work\">"
                         "<p data-moxal-bind=\"title\">t</p></div></div></main>");
        write_file_bytes(input / "Work" / "single.html",
                         "<main><div data-moxal-block=\"content\"><h1 data-moxal-bind=\"title\">t"
                         "</h1><div data-moxal-block=\"content-body\"><p>x</p></div></div></main>");
        write_file_bytes(dir.path() / "manifest.json",
                         std::string(R"({"engine": "wordpress", "folders": [)") + c.folder + "]}");
        fs::path theme = dir.path() / "theme";
        convert(input, dir.path() / "manifest.json", theme, "T");
        for (const char* file : c.written) {
            EXPECT_TRUE(fs::exists(theme / file)) << file;
        }
        for (const char* file : c.absent) {
            EXPECT_FALSE(fs::exists(theme / file)) << file;
        }
    }
}

TEST(WordPressConversion, PostTypePagesAndTheirRegistration) {
    fs_utils::TempDir dir;
    fs::path input = dir.path() / "input";
    // The main element of this list page does not appear in the template, only what it holds,
    // between the header and footer calls.
    write_file_bytes(input / "work" / "index.html",
                     "<main><p data-moxal-bind=\"title\">t</p></main>");
    // What stands in content-body is sample text: in the result the call for the post's content
    // takes the place of "x".
    write_file_bytes(input / "page.html",
                     "<main data-moxal-block=\"content\"><div "
                     "data-moxal-block=\"content-body\">x</div></main>");
    // The post type is trimmed and lowercased to case-study. WordPress looks for
    // archive-{type}.php and single-{type}.php, so the file names and the registered name have to
    // agree.
    write_file_bytes(dir.path() / "manifest.json", R"({"engine": "wordpress", "postTypes": [
        {"path": "work", "role": "post_type", "postType": " Case-Study "}]})");
    fs::path theme = dir.path() / "theme";
    convert(input, dir.path() / "manifest.json", theme, "T");
    // A title bound on the list page shows the list's own title.
    EXPECT_EQ(
        read_text(theme / "archive-case-study.php"),
        "<?php get_header(); ?>\n<p><?php echo esc_html(( is_category() ? "
        "single_cat_title('', false) : ( is_post_type_archive() ? "
        "post_type_archive_title('', false) : ( ( is_home() && get_option('page_for_posts') ) "
        "? get_the_title(get_option('page_for_posts')) : 'Work' ) ) )); ?></p>\n"
        "<?php get_footer(); ?>\n");
    // Without its own single page the section's single comes from page.html.
    EXPECT_EQ(read_text(theme / "single-case-study.php"),
              "<?php get_header(); ?>\n<main><div>\n"
              "<?php echo apply_filters('the_content', get_the_content()); ?>\n"
              "</div></main>\n<?php get_footer(); ?>\n");
    // Without this registration WordPress would not know the type and would never pick the two
    // templates above.
    EXPECT_NE(read_text(theme / "functions.php").find("register_post_type('case-study', array("),
              std::string::npos);
}

// No page here supplies a layout with a content placeholder, so header.php is not cut from the
// project's markup. The nav include has to be put into the header the theme already has, directly
// under its body tag.
TEST(WordPressConversion, NavigationWithoutScaffoldIsIncludedAfterTheFallbacks) {
    fs_utils::TempDir dir;
    fs::path input = dir.path() / "input";
    write_file_bytes(input / "index.html",
                     "<body><nav data-moxal-partial=\"nav\"><ul data-moxal-menu=\"primary\">"
                     "<li><a href=\"/\">Home</a></li></ul></nav>"
                     "<aside data-moxal-partial=\"sidebar\">s</aside><main>m</main></body>");
    write_file_bytes(dir.path() / "manifest.json", R"({"engine": "wordpress",
        "sidebar": {"enabled": true, "id": "side"},
        "pages": [{"path": "index.html", "role": "home", "exposeNavigation": true}]})");
    fs::path theme = dir.path() / "theme";
    convert(input, dir.path() / "manifest.json", theme, "T");
    std::string header = read_text(theme / "header.php");
    EXPECT_NE(header.find("<body>\n  <?php get_template_part('template-parts/nav'); ?>\n"),
              std::string::npos);
    // The id comes from the manifest's sidebar entry, not from the partial's name.
    EXPECT_NE(read_text(theme / "sidebar.php").find("is_active_sidebar('side')"),
              std::string::npos);
    // The menu's name in the markup becomes the theme location that WordPress fills with a menu.
    EXPECT_NE(read_text(theme / "template-parts/nav.php").find("'theme_location' => 'primary',"),
              std::string::npos);
    // The aside is marked as the sidebar partial, and the page asks for it through get_sidebar(),
    // which loads sidebar.php.
    EXPECT_NE(read_text(theme / "front-page.php").find("<?php get_sidebar(); ?>"),
              std::string::npos);
}

// The conversion runs anew for each test, into a temporary folder of its own, so one test's files
// cannot reach the other. The project name holds a comment end, because it is written into the
// header comment of style.css.
class HostileValues : public ::testing::Test {
  protected:
    void SetUp() override {
        convert(hostile_project() / "input", hostile_project() / "manifest.json", theme(),
                "Evil */ Theme");
    }
    fs::path theme() const { return dir_.path() / "evil-theme"; }
    std::string read(const std::string& rel) const { return read_text(theme() / rel); }

    fs_utils::TempDir dir_;
};

TEST_F(HostileValues, ValuesLandEscapedInTheirLiterals) {
    const std::string functions = read("functions.php");
    for (const char* expected : {
             "register_post_type('q\\'); moxal_pwned(); //', array(",
             "'singular_name' => 'L\\'); moxal_pwned(); //',",
             "'name' => 'P\\\\',",
             "'rewrite' => array('slug' => 's\\'\\\\'),",
             "'supports' => array('title\\'); moxal_pwned(); //'),",
             "'name' => __('N\\'\\\\', 'moxal-theme'),",
             "'id' => 'id\\'); moxal_pwned(); //',",
             "get_theme_mod('moxal_nav_cta_label', \"\\\"; moxal_pwned(); \\\"\")",
             "get_theme_mod('moxal_nav_cta_url', \"{\\$x} \\${moxal_pwned()}\")",
             "get_theme_mod('moxal_nav_cta_li_class', \"\\$moxal_pwned\")",
         }) {
        EXPECT_NE(functions.find(expected), std::string::npos) << expected;
    }
    EXPECT_EQ(read("style.css").substr(0, 30), "/*\nTheme Name: Evil * / Theme\n");
    // The slug's "/" makes no sub-folder.
    EXPECT_NE(read("template-x*- moxal_pwned(); -*.php")
                  .find("Template Name: X* / Moxal Pwned(); /*\n*/\n"),
              std::string::npos);
    // A code sample of the template stays text, also where it spells a block
    // that the conversion itself writes.
    const std::string front = read("front-page.php");
    EXPECT_NE(front.find("<p>&lt;?php moxal_pwned(); ?&gt; and &lt;?= "), std::string::npos);
    EXPECT_NE(front.find("<pre>&lt;?php endwhile; endif; wp_reset_postdata(); ?&gt; "
                         "&lt;?php get_header(); ?&gt;</pre>"),
              std::string::npos);
    // "<?" in a script or comment of the template is printed, never opened.
    EXPECT_NE(front.find("var s = \"<?php echo '<?'; ?>php moxal_pwned(); ?>\";"),
              std::string::npos);
}

TEST_F(HostileValues, EveryPhpFileIsValidAndNeverCallsTheHostileName) {
    if (!php_available()) {
        GTEST_SKIP() << "php is not installed (scripts/install-engines.sh wordpress installs it)";
    }
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(theme())) {
        if (entry.is_regular_file() && entry.path().extension() == ".php") {
            ++files;
            // php -l only parses a file and runs none of it. The path is quoted because one of the
            // names would otherwise break the command.
            EXPECT_EQ(std::system(("php -l " + quoted(entry.path()) + " > /dev/null").c_str()), 0)
                << entry.path();
        }
    }
    // With an empty theme the loop would check nothing and still pass, so the number of files is
    // tested as well.
    EXPECT_GT(files, 20);
    const std::string finder = quoted(hostile_project() / "find_code_name.php");
    // The finder exits with 0 when the name is not used as code. Strings and escaped samples in
    // the theme do contain it, so a plain text search would not do.
    EXPECT_EQ(std::system(("php " + finder + " " + quoted(theme()) + " moxal_pwned").c_str()), 0);
    // The finder does see a real call.
    write_file_bytes(dir_.path() / "control" / "x.php", "<?php moxal_pwned();\n");
    // This run must end with a non-zero status. Without it, a finder that reported 0 for any
    // folder would make the check above worthless.
    EXPECT_NE(std::system(("php " + finder + " " + quoted(dir_.path() / "control") +
                           " moxal_pwned > /dev/null")
                              .c_str()),
              0);
}

}  // namespace
}  // namespace moxal
