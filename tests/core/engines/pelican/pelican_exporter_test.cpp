/*
 * Runs PelicanExporter against temporary folders and reads back the theme it writes. Most tests
 * use a fixture that lays out the real skeleton first; layouts, templates, partials, metadata and
 * static folders are then written into that theme. The order of calls matters in places: fallbacks
 * respect templates that already exist, and default includes need a base layout to go into. Other
 * tests build their own exporter to try a missing skeleton or an unusual static root.
 */
#include "core/engines/pelican/pelican_exporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/engines/pelican/pelican_theme_files.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "support/test_paths.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;

fs::path pelican_templates() {
    return test::source_dir() / "data/templates/pelican";
}

std::string read(const fs::path& p) {
    return fs_utils::read_utf8_file(p);
}

// A theme folder in a temporary place, made from the real skeleton.
struct PelicanExporterFixture : ::testing::Test {
    // The order of these members counts: theme is built from tmp, and exporter from theme.
    // Destruction runs backwards, so the temporary folder outlives both.
    fs_utils::TempDir tmp;
    fs::path theme = tmp.path() / "out/demo";
    // The empty slug and the unsorted order are input for the metadata test, which expects the
    // first dropped and the second handled in two ways.
    PelicanExporter exporter{theme, pelican_templates(), {"promo", "", "about"}, "assets"};

    void SetUp() override { exporter.init_from_skeleton(); }
    std::string templ(const std::string& rel) { return read(theme / "templates" / rel); }
};

TEST_F(PelicanExporterFixture, SkeletonGivesAnOtherwiseEmptyThemeAndReplacesAnOldOne) {
    fs_utils::write_text_file(theme / "templates/old.html", "old");
    exporter.init_from_skeleton();
    std::vector<std::string> entries;
    // The walk also reports folders, so even an empty templates folder left over from the old
    // theme would fail the comparison.
    for (const auto& e : fs::recursive_directory_iterator(theme)) {
        entries.push_back(fs::relative(e.path(), theme).string());
    }
    EXPECT_EQ(entries, std::vector<std::string>{".gitkeep"});
}

TEST(PelicanExporter, MissingSkeletonFailsBeforeTouchingTheTheme) {
    fs_utils::TempDir tmp;
    fs::path theme = tmp.path() / "theme";
    // This file must outlive the failed call, which shows that the skeleton is looked for before
    // the old theme is cleared.
    fs_utils::write_text_file(theme / "keep.txt", "x");
    PelicanExporter exporter(theme, tmp.path() / "nowhere", {}, "assets");
    // Caught by hand, as EXPECT_THROW would check the type of the error but not its message.
    try {
        exporter.init_from_skeleton();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Pelican theme skeleton not found at: " +
                      fs::absolute(tmp.path() / "nowhere/theme_skeleton").string() +
                      "\nExpected: <templates_root>/theme_skeleton");
    }
    EXPECT_TRUE(fs::exists(theme / "keep.txt"));
}

// "base", "single" and "post" map to Pelican's own file names, and "blog" simply gains ".html".
// Only the base layout has its content placeholder turned into a block; in "single" it stays as
// written.
TEST_F(PelicanExporterFixture, LayoutsGoToPelicanTemplateNames) {
    struct Case {
        const char* name;
        const char* content;
        const char* file;
        const char* written;
    } cases[] = {
        {"base", "<main>{{ content }}</main>", "base.html",
         "<main>{% block content %}{% endblock %}</main>"},
        {"single", "s {{ content }}", "page.html", "s {{ content }}"},
        {"post", "p", "article.html", "p"},
        {"blog", "b", "blog.html", "b"},
    };
    for (const auto& c : cases) {
        exporter.write_layout(c.name, c.content);
        EXPECT_EQ(templ(c.file), c.written) << c.name;
    }
}

TEST_F(PelicanExporterFixture, TemplatesAndPartialsStayInsideTheTemplatesFolder) {
    exporter.write_template("blog/list.html", "a\nb\n");
    exporter.write_template("promo.html", "x\r\ny\n", true);
    exporter.write_partial("nav", "<nav></nav>");
    EXPECT_EQ(templ("blog/list.html"), "a\nb\n");
    // Compared as bytes, so the "\r\n" written with the last argument set must arrive unchanged
    // beside the plain "\n".
    EXPECT_EQ(fs_utils::read_file_bytes(theme / "templates/promo.html"), "x\r\ny\n");
    EXPECT_EQ(templ("nav.html"), "<nav></nav>");
    // The last path looks inner at first, but "a/.." cancels out and the second ".." still leaves
    // the templates folder.
    for (const char* bad : {"../escape.html", "/tmp/abs.html", "a/../../b.html"}) {
        EXPECT_THROW(exporter.write_template(bad, "x"), Error) << bad;
    }
    EXPECT_THROW(exporter.write_partial("../../evil", "x"), Error);
    // From templates, "../escape.html" would land here in the theme folder.
    EXPECT_FALSE(fs::exists(theme / "escape.html"));
}

TEST_F(PelicanExporterFixture, FallbacksFillOnlyMissingTemplates) {
    exporter.write_template("index.html", "mine");
    exporter.ensure_fallbacks();
    EXPECT_EQ(templ("index.html"), "mine");
    for (const auto& [name, text] : pelican_fallback_templates()) {
        if (name != "index.html") {
            EXPECT_EQ(templ(name), text) << name;
        }
    }
    // One text is spelled out, because the loop above compares the files with
    // pelican_fallback_templates itself and would not notice a mistake in that table.
    EXPECT_EQ(templ("tags.html"),
              "{% extends \"base.html\" %}\n"
              "{% block content %}\n"
              "  <h1>Tags</h1>\n"
              "  <ul>\n"
              "  {% for tag, articles in tags %}\n"
              "    <li><a href=\"{{ SITEURL }}/{{ tag.url }}\">{{ tag.name }}</a> "
              "({{ articles|length }})</li>\n"
              "  {% endfor %}\n"
              "  </ul>\n"
              "{% endblock %}\n");
}

TEST_F(PelicanExporterFixture, DefaultIncludesNeedABaseLayout) {
    // Without base.html the call must neither fail nor create the file.
    exporter.ensure_default_includes({"nav"});
    EXPECT_FALSE(fs::exists(theme / "templates/base.html"));
    exporter.write_layout("base", "<body>\n{{ content }}\n</body>\n");
    // The nav include goes right after the opening body tag and the footer include right before
    // the closing one, around the block that write_layout has put in place of the content
    // placeholder.
    exporter.ensure_default_includes({"nav", "footer"});
    EXPECT_EQ(templ("base.html"),
              "<body>\n{% include \"nav.html\" %}\n  {% block content %}{% endblock %}\n"
              "  {% include \"footer.html\" %}\n</body>\n");
}

TEST_F(PelicanExporterFixture, MetadataWritesSettingsModuleAndReadme) {
    exporter.write_theme_metadata("Demo");
    // The settings module lists the slugs sorted, while landing_page_slugs below keeps the order
    // given to the constructor. Both leave out the empty slug.
    EXPECT_THAT(read(theme / "themeconf.py"),
                ::testing::HasSubstr("MOXAL_LANDING_SLUGS = ['about', 'promo']\n"));
    EXPECT_EQ(read(theme / "README.md"), pelican_readme("Demo"));
    EXPECT_EQ(exporter.landing_page_slugs(), (std::vector<std::string>{"promo", "about"}));
}

// A static folder tree with a stylesheet whose relative URL must survive.
fs::path make_static(const fs::path& root, const std::string& name) {
    fs_utils::write_text_file(root / name / "css/site.css", "a{background:url(../img/x.png)}");
    // The image holds the folder's name, so a test can tell which source a copied file came from.
    fs_utils::write_text_file(root / name / "img/x.png", name);
    return root / name;
}

TEST_F(PelicanExporterFixture, StaticRootIsMergedOtherFoldersGetTheirOwn) {
    fs::path src = tmp.path() / "src";
    fs_utils::write_text_file(theme / "static/keep.txt", "kept");
    // An img folder also comes with "assets", so this one is replaced, while keep.txt has no
    // counterpart there and stays.
    fs_utils::write_text_file(theme / "static/img/stale.png", "stale");
    // The folder named like the static root is poured straight into static, without a level of its
    // own; "fonts" and "Assets2" below each get a subfolder.
    exporter.copy_static_folder(make_static(src, "assets"));
    exporter.copy_static_folder(make_static(src / "more", "fonts"));
    exporter.copy_static_folder(make_static(src, "Assets2"));
    // A source folder that does not exist is skipped without an error.
    exporter.copy_static_folder(src / "missing");
    fs::path st = theme / "static";
    EXPECT_EQ(read(st / "css/site.css"), "a{background:url(../img/x.png)}");
    EXPECT_EQ(read(st / "img/x.png"), "assets");
    EXPECT_FALSE(fs::exists(st / "img/stale.png"));  // same-named entry replaced whole
    EXPECT_EQ(read(st / "keep.txt"), "kept");
    EXPECT_EQ(read(st / "fonts/img/x.png"), "fonts");
    EXPECT_EQ(read(st / "Assets2/css/site.css"), "a{background:url(../img/x.png)}");
    EXPECT_FALSE(fs::exists(st / "missing"));
}

TEST(PelicanExporter, StaticRootComparesCaseAndCleansSlashes) {
    fs_utils::TempDir tmp;
    fs::path theme = tmp.path() / "theme";
    PelicanExporter exporter(theme, pelican_templates(), {}, " /Assets/ ");
    EXPECT_EQ(exporter.static_root(), "Assets");
    exporter.init_from_skeleton();
    exporter.copy_static_folder(make_static(tmp.path(), "assets"));
    // The root is "Assets" here, so "assets" got its own subfolder and only this one is merged.
    // Lying under x, the two sources cannot fall together on a file system that ignores case.
    exporter.copy_static_folder(make_static(tmp.path() / "x", "Assets"));
    EXPECT_TRUE(fs::exists(theme / "static/assets/img/x.png"));
    EXPECT_EQ(read(theme / "static/img/x.png"), "Assets");
    // A second copy of a folder of the same name replaces the first whole.
    fs::remove(tmp.path() / "assets/css/site.css");
    // The stylesheet is gone from the source, so it would remain in the theme if the copy merged
    // instead of replacing.
    exporter.copy_static_folder(tmp.path() / "assets");
    EXPECT_FALSE(fs::exists(theme / "static/assets/css/site.css"));
    EXPECT_EQ(PelicanExporter(theme, pelican_templates(), {}, " / ").static_root(), "assets");
}

}  // namespace
}  // namespace moxal
