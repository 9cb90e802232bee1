/*
 * Runs the exporter against a temporary folder and compares the theme files it leaves behind. The
 * fixture supplies a tiny skeleton, which init_from_skeleton copies into the theme before layouts,
 * partials, templates and static folders are written on top. Folder names from the configuration
 * decide where those files land, and a path that leads out of the theme must raise an Error. The
 * default includes edit a base layout that is already there, so the skeleton or the fallback has
 * to come first.
 */
#include "core/engines/eleventy/eleventy_exporter.h"

#include <gtest/gtest.h>

#include "core/engines/eleventy/eleventy_theme_files.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;
using fs_utils::read_file_bytes;
using fs_utils::write_file_bytes;

// The placeholder has a line of its own, so the tests can see whether an include was put before or
// after it and with which indent.
constexpr const char* kSkeletonBase = "<html><body>\n  {{ content }}\n</body></html>\n";

// The order of the members matters: templates and theme are built from dir, and members are
// initialised in the order of their declaration. The theme folder does not exist at the start, and
// its last part, "demo", is the name that the exporter reports.
struct EleventyFixture {
    fs_utils::TempDir dir;
    fs::path templates = dir.path() / "templates" / "eleventy";
    fs::path theme = dir.path() / "out" / "demo";

    EleventyFixture() {
        write_file_bytes(templates / "theme_skeleton" / "_layouts" / "base.liquid", kSkeletonBase);
    }
    // Each call gives a new exporter on the same two folders, so several exporters in one test
    // work on the same theme.
    EleventyExporter exporter(EleventyFolders folders = {},
                              std::vector<std::string> sections = {}) {
        return EleventyExporter(theme, templates, std::move(folders), std::move(sections));
    }
};

TEST(EleventyExporter, LayoutNamesMapToFiles) {
    // "page" and "single" share one file. Another name only gets the .liquid ending and keeps its
    // case, as the Blog_section name shows.
    const std::pair<const char*, const char*> cases[] = {
        {"base", "base.liquid"},
        {"page", "single.liquid"},
        {"single", "single.liquid"},
        {"Blog_section_single_wide", "Blog_section_single_wide.liquid"},
    };
    for (const auto& [name, file] : cases) {
        EXPECT_EQ(eleventy_layout_file(name), file) << name;
    }
}

TEST(EleventyExporter, LayoutTextsNameTheBaseLayout) {
    // The base layout loses its front matter, since it is the outermost page and must not name a
    // parent. The single layout keeps its front matter and gets a content placeholder at the end
    // because its text has none; without one, the page's own text would not be printed.
    EXPECT_EQ(eleventy_layout_text("base", "---\nx: 1\n---\n<html></html>"), "<html></html>");
    EXPECT_EQ(
        eleventy_layout_text("single", "---\nlayout: base.liquid\n---\n<article></article>\n"),
        "---\nlayout: base.liquid\n---\n<article></article>\n\n{{ content }}\n");
    EXPECT_EQ(eleventy_add_default_includes("<body>\n</body>", {"nav", "footer", "scripts"}),
              "<body>\n  {% include \"nav.liquid\" %}\n  {% include \"footer.liquid\" %}\n"
              "  {% include \"scripts.liquid\" %}\n</body>");
}

TEST(EleventyExporter, SkeletonAndMissingSkeleton) {
    EleventyFixture f;
    // A file from an earlier run must be gone afterwards, so the copy starts from an emptied theme
    // folder.
    write_file_bytes(f.theme / "stale.txt", "old");
    EleventyExporter exporter = f.exporter();
    exporter.init_from_skeleton();
    EXPECT_FALSE(fs::exists(f.theme / "stale.txt"));
    EXPECT_EQ(read_file_bytes(f.theme / "_layouts" / "base.liquid"), kSkeletonBase);
    EXPECT_EQ(exporter.theme_folder_name(), "demo");

    fs::remove_all(f.templates);
    write_file_bytes(f.theme / "keep.txt", "x");
    try {
        exporter.init_from_skeleton();
        // Without this line the test would pass if no exception came. FAIL records the failure and
        // leaves the test.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Eleventy theme skeleton not found at: " +
                                             fs::absolute(f.templates / "theme_skeleton").string() +
                                             "\nExpected: <templates_root>/theme_skeleton");
    }
    // The file survives the failed call, which means the skeleton is looked for before the old
    // theme is cleared. Keep that order, or a wrong templates path would cost the user the
    // existing theme.
    EXPECT_TRUE(fs::exists(f.theme / "keep.txt"));
}

TEST(EleventyExporter, WritesIntoTheConfiguredFolders) {
    EleventyFixture f;
    write_file_bytes(f.templates / "theme_skeleton" / "_includes" / "note.liquid", "<p></p>");
    // The three names are the includes, layouts and data folders, in that order.
    EleventyExporter exporter = f.exporter({"parts", "theme-layouts", "_data"});
    exporter.init_from_skeleton();
    // The skeleton's layouts and includes land in the configured folders.
    EXPECT_EQ(read_file_bytes(f.theme / "theme-layouts" / "base.liquid"), kSkeletonBase);
    EXPECT_EQ(read_file_bytes(f.theme / "parts" / "note.liquid"), "<p></p>");
    EXPECT_FALSE(fs::exists(f.theme / "_layouts"));
    EXPECT_FALSE(fs::exists(f.theme / "_includes"));

    exporter.write_partial("nav", "<nav></nav>");
    exporter.write_layout("single", "<article>{{ content }}</article>");
    // write_template takes a path from the theme's root, so the layouts folder is spelled out
    // here, while write_partial and write_layout add their folder themselves. The text is stored
    // unchanged, without front matter.
    exporter.write_template("theme-layouts/landing.liquid", "<html></html>\n", true);
    EXPECT_EQ(read_file_bytes(f.theme / "parts" / "nav.liquid"), "<nav></nav>");
    // The front matter is added, but no second placeholder, because this text already has one.
    EXPECT_EQ(read_file_bytes(f.theme / "theme-layouts" / "single.liquid"),
              "---\nlayout: base.liquid\n---\n<article>{{ content }}</article>");
    EXPECT_EQ(read_file_bytes(f.theme / "theme-layouts" / "landing.liquid"), "<html></html>\n");
    exporter.ensure_default_includes({"nav"});
    EXPECT_EQ(read_file_bytes(f.theme / "theme-layouts" / "base.liquid"),
              "<html><body>\n  {% include \"nav.liquid\" %}\n  {{ content }}\n</body></html>\n");
    EXPECT_FALSE(fs::exists(f.theme / "_data"));  // only named in the configuration
}

TEST(EleventyExporter, FallbackBaseLayoutGoesIntoTheConfiguredFolder) {
    EleventyFixture f;
    EleventyExporter exporter = f.exporter({"_includes", "theme-layouts", "_data"});
    exporter.init_from_skeleton();
    fs::remove(f.theme / "theme-layouts" / "base.liquid");
    exporter.ensure_default_includes({"nav"});  // no base layout: nothing happens
    EXPECT_FALSE(fs::exists(f.theme / "theme-layouts" / "base.liquid"));
    // Only now is a base layout written, and it goes into the configured folder and not into
    // _layouts.
    exporter.ensure_fallbacks();
    EXPECT_EQ(read_file_bytes(f.theme / "theme-layouts" / "base.liquid"),
              "<!doctype html>\n<html lang=\"en\">\n<head>\n  <meta charset=\"utf-8\" />\n"
              "  <title>{{ site.title }}</title>\n</head>\n<body>\n  {{ content }}\n</body>\n"
              "</html>\n");
}

TEST(EleventyExporter, RefusesWritingOutsideTheTheme) {
    EleventyFixture f;
    // From out/demo the name "../../escape" leads to a folder beside out, the one that the last
    // check looks for. Setting up the skeleton still works, and the error comes when a partial is
    // written there.
    EleventyExporter exporter = f.exporter({"../../escape", "_layouts", "_data"});
    exporter.init_from_skeleton();
    EXPECT_THROW(exporter.write_partial("nav", "x"), Error);
    // Here the folders are the defaults and the partial's own name climbs out, so the finished
    // path has to be checked and not just the configured folder. The last case does the same with
    // an absolute folder.
    EXPECT_THROW(f.exporter().write_partial("../../x", "x"), Error);
    EXPECT_THROW(f.exporter().write_template("../x.liquid", "x"), Error);
    EXPECT_THROW(f.exporter({"_includes", "/abs", "_data"}).write_layout("single", "x"), Error);
    EXPECT_FALSE(fs::exists(f.dir.path() / "escape"));
}

TEST(EleventyExporter, DefaultIncludesOnTheSkeletonBase) {
    EleventyFixture f;
    EleventyExporter exporter = f.exporter();
    exporter.init_from_skeleton();
    exporter.ensure_fallbacks();
    // A base layout is present, so the fallback step must leave it as it is. The footer then goes
    // after the content, just before the closing body tag, whereas the nav goes right after the
    // opening one.
    EXPECT_EQ(read_file_bytes(f.theme / "_layouts" / "base.liquid"), kSkeletonBase);
    exporter.ensure_default_includes({"footer"});
    EXPECT_EQ(read_file_bytes(f.theme / "_layouts" / "base.liquid"),
              "<html><body>\n  {{ content }}\n  {% include \"footer.liquid\" %}\n</body></html>\n");
}

TEST(EleventyExporter, StaticFoldersAndMetadata) {
    EleventyFixture f;
    // "Assets" becomes the theme's assets folder itself, while "fonts" goes one level below it.
    // Relative addresses in the CSS are rooted at the stylesheet's new folder: ../img/a.png in
    // assets/css/a.css becomes /assets/css/../img/a.png. The ".." stays, and so do the quotes
    // where there were some.
    write_file_bytes(f.dir.path() / "in" / "Assets" / "css" / "a.css", "x{b:url('../img/a.png')}");
    write_file_bytes(f.dir.path() / "in" / "fonts" / "fonts.css", "x{b:url(../img/a.png)}");
    EleventyExporter exporter = f.exporter({}, {"blog", "", "news"});
    exporter.init_from_skeleton();
    exporter.copy_static_folder(f.dir.path() / "in" / "Assets");
    exporter.copy_static_folder(f.dir.path() / "in" / "fonts");
    EXPECT_EQ(read_file_bytes(f.theme / "assets" / "css" / "a.css"),
              "x{b:url('/assets/css/../img/a.png')}");
    EXPECT_EQ(read_file_bytes(f.theme / "assets" / "fonts" / "fonts.css"),
              "x{b:url(/assets/fonts/../img/a.png)}");

    // The empty section name is dropped, and the others keep their order.
    EXPECT_EQ(exporter.section_names(), (std::vector<std::string>{"blog", "news"}));
    exporter.write_theme_metadata("Demo");
    // The expected texts come from the same functions that build them, so this checks the file
    // names and the values passed in, not the wording.
    EXPECT_EQ(read_file_bytes(f.theme / "eleventy.config.js"),
              eleventy_config_js("demo", {}, {"blog", "news"}));
    EXPECT_EQ(read_file_bytes(f.theme / "README.md"), eleventy_readme("Demo", "demo", {}));
}

}  // namespace
}  // namespace moxal
