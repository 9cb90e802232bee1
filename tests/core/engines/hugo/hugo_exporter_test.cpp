/*
 * Writes real theme folders into temporary directories and reads them back to pin how HugoExporter
 * lays out a Hugo theme. The skeleton is copied first in normal use, then templates, layouts and
 * partials go on top, and ensure_fallbacks fills the gaps. Most tests skip the skeleton, so that
 * each file they find comes from the call under test. The exporter carries state between writes:
 * whether the base layout holds a main element decides how page layouts are written. Two free
 * functions, for the default includes and theme.toml, are tested on plain strings.
 */
#include "core/engines/hugo/hugo_exporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"
#include "support/test_paths.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;
using fs_utils::read_file_bytes;
using fs_utils::TempDir;
using fs_utils::write_file_bytes;

// Non-raw templates are written with the platform's line ends.
std::string native(std::string_view s) {
    // Expected texts are spelled with "\n" and converted here, so "a\nb\n" is compared as
    // "a\r\nb\r\n" where the platform ends lines that way.
    return text::replace_all(s, "\n", fs_utils::native_line_end());
}

// This is the folder above theme_skeleton; the exporter adds that last part itself.
fs::path repo_templates_root() {
    return test::source_dir() / "data" / "templates" / "hugo";
}

TEST(HugoExporter, InitCopiesTheSkeletonOverAnyEarlierTheme) {
    TempDir dir;
    fs::path theme = dir.path() / "out" / "demo";
    // A file that the skeleton doesn't have shows whether the old theme is replaced or merely
    // written over. If it survived, Hugo could still pick up a layout from an earlier run.
    write_file_bytes(theme / "layouts" / "stale.html", "from an earlier conversion");
    HugoExporter exporter(theme, repo_templates_root());
    exporter.init_from_skeleton();
    for (const char* file :
         {"baseof.html", "home.html", "page.html", "section.html", "taxonomy.html", "term.html"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(read_file_bytes(theme / "layouts" / file),
                  read_file_bytes(repo_templates_root() / "theme_skeleton" / "layouts" / file));
    }
    EXPECT_FALSE(fs::exists(theme / "layouts" / "stale.html"));
}

// The skeleton has to be looked for before the old theme is removed. In the other order, a wrong
// templates path would cost the user the existing theme.
TEST(HugoExporter, MissingSkeletonFailsAndLeavesTheOldThemeAlone) {
    TempDir dir;
    fs::path theme = dir.path() / "demo";
    write_file_bytes(theme / "theme.toml", "old");
    fs::path templates = dir.path() / "templates" / "hugo";
    HugoExporter exporter(theme, templates);
    try {
        exporter.init_from_skeleton();
        // FAIL records the failure and returns from the test, so the handler below can't mistake
        // it for the expected error.
        FAIL() << "no error";
    } catch (const Error& e) {
        // The message gives the absolute path, so it stays useful whatever the working directory
        // was.
        EXPECT_EQ(std::string(e.what()), "Hugo theme skeleton not found at: " +
                                             fs::absolute(templates / "theme_skeleton").string() +
                                             "\nExpected: <templates_root>/theme_skeleton");
    }
    EXPECT_EQ(read_file_bytes(theme / "theme.toml"), "old");
}

TEST(HugoExporter, WritesTemplatesLayoutsAndPartialsWhereHugoLooks) {
    TempDir dir;
    fs::path theme = dir.path() / "demo";
    HugoExporter exporter(theme, repo_templates_root());
    exporter.write_template("blog/section.html", "a\nb\n");
    // The last argument marks the text as raw: its line ends are kept as they are, which is why
    // the check below doesn't use native().
    exporter.write_template("page/launch.html", "raw\npage\n", true);
    exporter.write_partial("nav", "<nav></nav>\n");
    struct LayoutCase {
        const char* name;
        const char* file;
    };
    // The names base and single map to Hugo's baseof.html and page.html at the top of layouts,
    // while post goes under _default with its own name.
    const LayoutCase layouts[] = {
        {"base", "baseof.html"}, {"single", "page.html"}, {"post", "_default/post.html"}};
    for (const auto& c : layouts) {
        exporter.write_layout(c.name, std::string(c.name) + "\n");
    }

    EXPECT_EQ(read_file_bytes(theme / "layouts" / "blog" / "section.html"), native("a\nb\n"));
    EXPECT_EQ(read_file_bytes(theme / "layouts" / "page" / "launch.html"), "raw\npage\n");
    EXPECT_EQ(read_file_bytes(theme / "layouts" / "_partials" / "nav.html"),
              native("<nav></nav>\n"));
    for (const auto& c : layouts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_file_bytes(theme / "layouts" / c.file), native(std::string(c.name) + "\n"));
    }
}

TEST(HugoExporter, RefusesNamesThatLeaveTheirFolder) {
    TempDir dir;
    fs::path theme = dir.path() / "theme";
    HugoExporter exporter(theme, repo_templates_root());
    // Templates start in theme/layouts, so two steps up lead to escape.html beside the theme. The
    // partial below starts one folder deeper and needs three steps to reach the same place, so one
    // existence check covers both.
    EXPECT_THROW(exporter.write_template("../../escape.html", "x"), Error);
    // Joining an absolute path with std::filesystem drops the folder on the left, so such a name
    // would leave the theme without any "..".
    EXPECT_THROW(exporter.write_template("/tmp/escape.html", "x"), Error);
    EXPECT_THROW(exporter.write_partial("../../../escape", "x"), Error);
    // This name would stay inside the theme but land on layouts/home.html. Partials are held to
    // _partials, not just to the theme, or one could overwrite a page template.
    EXPECT_THROW(exporter.write_partial("../home", "x"), Error);
    EXPECT_FALSE(fs::exists(dir.path() / "escape.html"));
    EXPECT_FALSE(fs::exists(theme / "layouts" / "home.html"));
    // Subfolders inside the folder stay allowed.
    exporter.write_partial("blog/card", "<article></article>");
    EXPECT_TRUE(fs::exists(theme / "layouts" / "_partials" / "blog" / "card.html"));
}

TEST(HugoExporter, FallbacksFillOnlyMissingTemplates) {
    TempDir dir;
    fs::path theme = dir.path() / "demo";
    HugoExporter exporter(theme, repo_templates_root());
    // The skeleton is never copied here, so the section and base layouts checked below can come
    // only from the fallbacks.
    exporter.write_template("page.html", "mine\n");
    exporter.ensure_fallbacks();
    EXPECT_EQ(read_file_bytes(theme / "layouts" / "page.html"), native("mine\n"));
    EXPECT_EQ(read_file_bytes(theme / "layouts" / "section.html"),
              native("{{ define \"main\" }}\n{{ .Content }}\n{{ end }}\n"));
    // Only the nav include is guarded by templates.Exists, because Hugo stops the build when a
    // named partial can't be found. It passes $, the page the layout was called with.
    EXPECT_EQ(read_file_bytes(theme / "layouts" / "baseof.html"),
              native("<!doctype html>\n"
                     "<html lang=\"en\">\n"
                     "{{ partial \"head.html\" . }}\n"
                     "<body>\n"
                     "{{ if templates.Exists \"_partials/nav.html\" }}"
                     "{{ partial \"nav.html\" $ }}{{ end }}\n"
                     "{{ block \"main\" . }}{{ end }}\n"
                     "{{ partial \"footer.html\" . }}\n"
                     "{{ partial \"scripts.html\" . }}\n"
                     "</body>\n"
                     "</html>\n"));
    // What is on disk decides, not what was written earlier: once the file is gone, the second
    // call puts the fallback there and doesn't bring "mine" back.
    fs::remove(theme / "layouts" / "page.html");
    exporter.ensure_fallbacks();
    EXPECT_EQ(read_file_bytes(theme / "layouts" / "page.html"),
              native("{{ define \"main\" }}\n<main>\n  {{ .Content }}\n</main>\n{{ end }}\n"));
}

// A base layout holding the template's main element renders every page layout
// inside it: theirs become divs; partials and whole pages stay as they are.
TEST(HugoExporter, PageLayoutsInsideTheBaseLayoutsMainHoldNoMain) {
    TempDir dir;
    fs::path theme = dir.path() / "demo";
    HugoExporter exporter(theme, repo_templates_root());
    exporter.write_layout("base",
                          "<body>\n<main id=\"content\">{{ block \"main\" . }}{{ end }}</main>\n");
    // Tags are matched without regard to case and keep their attributes: <MAIN class="s"> becomes
    // <div class="s">.
    exporter.write_template("page/search.html",
                            "{{ define \"main\" }}<MAIN class=\"s\"><p>x</p></MAIN>{{ end }}\n");
    // A full document defines no main block, so Hugo doesn't render it inside the base layout and
    // its main element is the only one on the page.
    exporter.write_template("page/launch.html", "<html><body><main>x</main></body></html>\n");
    // The tag main-menu merely begins with the same letters and must not be taken for main. The
    // real main beside it stays because this is a partial.
    exporter.write_partial("nav", "<main-menu></main-menu><main>n</main>\n");
    exporter.ensure_fallbacks();
    EXPECT_EQ(read_file_bytes(theme / "layouts" / "page" / "search.html"),
              native("{{ define \"main\" }}<div class=\"s\"><p>x</p></div>{{ end }}\n"));
    // The fallback page layout has a main element of its own, so it needs the same change as the
    // templates written by hand above.
    EXPECT_EQ(read_file_bytes(theme / "layouts" / "page.html"),
              native("{{ define \"main\" }}\n<div>\n  {{ .Content }}\n</div>\n{{ end }}\n"));
    EXPECT_EQ(read_file_bytes(theme / "layouts" / "page" / "launch.html"),
              native("<html><body><main>x</main></body></html>\n"));
    EXPECT_EQ(read_file_bytes(theme / "layouts" / "_partials" / "nav.html"),
              native("<main-menu></main-menu><main>n</main>\n"));
    EXPECT_NE(read_file_bytes(theme / "layouts" / "baseof.html").find("<main id="),
              std::string::npos);
}

// Layouts written after such a base layout get their divs at once; should the
// base layout be written again without a main element, they get theirs back.
TEST(HugoExporter, PageLayoutsKeepTheirMainWhenTheBaseLayoutLosesIt) {
    TempDir dir;
    fs::path theme = dir.path() / "demo";
    HugoExporter exporter(theme, repo_templates_root());
    exporter.write_layout("base", "<body>\n<main>{{ block \"main\" . }}{{ end }}</main>\n");
    exporter.write_template("blog/single.html", "{{ define \"main\" }}<main>x</main>{{ end }}\n");
    exporter.write_template("blog/list.html", "{{ define \"main\" }}<main>y</main>{{ end }}\n");
    // This is read before ensure_fallbacks runs, so the change must happen during write_template.
    EXPECT_EQ(read_file_bytes(theme / "layouts" / "blog" / "single.html"),
              native("{{ define \"main\" }}<div>x</div>{{ end }}\n"));

    exporter.write_layout("base", "<body>\n{{ block \"main\" . }}{{ end }}\n");
    // The list is written a second time after the base layout has lost its main. Whatever the
    // exporter remembers of the first version must be dropped, or giving the main elements back
    // would overwrite "z" with "y".
    exporter.write_template("blog/list.html", "{{ define \"main\" }}<main>z</main>{{ end }}\n");
    // The results are read only after this call, so the test leaves open whether the main elements
    // return here or as soon as the base layout is rewritten.
    exporter.ensure_fallbacks();
    EXPECT_EQ(read_file_bytes(theme / "layouts" / "blog" / "single.html"),
              native("{{ define \"main\" }}<main>x</main>{{ end }}\n"));
    EXPECT_EQ(read_file_bytes(theme / "layouts" / "blog" / "list.html"),
              native("{{ define \"main\" }}<main>z</main>{{ end }}\n"));
}

TEST(HugoExporter, DefaultIncludesAreAddedWhereMissing) {
    const std::string nav = "{{ partial \"nav.html\" $ }}";
    // Added nav includes pass $, but one that passes a dot counts as present too, so the nav isn't
    // included twice.
    const std::string nav_dot = "{{ partial \"nav.html\" . }}";
    const std::string footer = "{{ partial \"footer.html\" . }}";
    const std::string scripts = "{{ partial \"scripts.html\" . }}";
    struct Case {
        const char* label;
        std::vector<std::string> names;
        std::string in;
        std::string out;
    };
    // The nav goes on a new line right after a bare body tag. The footer goes before the scripts
    // include if there is one, otherwise before the closing tag, and scripts go before the closing
    // tag. With all three asked for, the footer therefore ends up ahead of the scripts. Text
    // without these tags comes back unchanged, and just the first body pair is touched, since a
    // second would otherwise receive the same includes again.
    const Case cases[] = {
        {"all three into a bare body",
         {"nav", "footer", "scripts"},
         "<body>\nX\n</body>",
         "<body>\n" + nav + "\nX\n" + footer + "\n" + scripts + "\n</body>"},
        {"already included with a dot",
         {"nav"},
         "<body>" + nav_dot + "</body>",
         "<body>" + nav_dot + "</body>"},
        {"nav needs a bare body tag",
         {"nav"},
         "<body class=\"home\">X</body>",
         "<body class=\"home\">X</body>"},
        {"footer goes before the scripts include",
         {"footer"},
         "<body>X\n" + scripts + "\n</body>",
         "<body>X\n" + footer + "\n" + scripts + "\n</body>"},
        {"only the first body and closing tag",
         {"nav", "scripts"},
         "<body></body><body></body>",
         "<body>\n" + nav + scripts + "\n</body><body></body>"},
        {"names not asked for are left out",
         {"footer"},
         "<body></body>",
         "<body>" + footer + "\n</body>"},
        {"no body at all",
         {"nav", "footer", "scripts"},
         "{{ block \"main\" . }}{{ end }}",
         "{{ block \"main\" . }}{{ end }}"},
        {"nothing asked", {}, "<body></body>", "<body></body>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(hugo_add_default_includes(c.in, c.names), c.out);
    }
}

TEST(HugoExporter, DefaultIncludesRewriteTheBaseLayoutOnlyWhenItExists) {
    TempDir dir;
    fs::path theme = dir.path() / "demo";
    HugoExporter exporter(theme, repo_templates_root());
    // With no base layout on disk the call does nothing: it neither fails nor creates a file
    // holding only includes.
    exporter.ensure_default_includes({"nav"});
    EXPECT_FALSE(fs::exists(theme / "layouts" / "baseof.html"));
    exporter.write_layout("base", "<html>\n<body>\n<main></main>\n</body>\n</html>\n");
    exporter.ensure_default_includes({"nav", "footer"});
    EXPECT_EQ(read_file_bytes(theme / "layouts" / "baseof.html"),
              native("<html>\n<body>\n{{ partial \"nav.html\" $ }}\n<main></main>\n"
                     "{{ partial \"footer.html\" . }}\n</body>\n</html>\n"));
}

TEST(HugoExporter, ThemeTomlDescribesTheTheme) {
    TempDir dir;
    HugoExporter exporter(dir.path(), repo_templates_root());
    // The exporter's theme folder is the temporary folder itself here, so theme.toml lands at its
    // top. The name is trimmed before it is written.
    exporter.write_theme_metadata("  Northlight Studio ");
    EXPECT_EQ(read_file_bytes(dir.path() / "theme.toml"),
              native("name = \"Northlight Studio\"\n"
                     "license = \"UNLICENSED\"\n"
                     "licenselink = \"\"\n"
                     "description = \"Generated by Moxal\"\n"
                     "homepage = \"\"\n"
                     "tags = [\"moxal\"]\n"
                     "features = []\n"
                     "min_version = \"0.146.0\"\n"
                     "\n"
                     "[author]\n"
                     "name = \"Moxal\"\n"
                     "homepage = \"\"\n"));
}

TEST(HugoExporter, ThemeNameIsAnEscapedTomlString) {
    struct Case {
        std::string name;
        std::string line;
    };
    const Case cases[] = {
        {"", "name = \"Moxal Theme\""},
        {" \t ", "name = \"Moxal Theme\""},
        {"Café \"Nord\"", "name = \"Café \\\"Nord\\\"\""},
        {"C:\\themes", "name = \"C:\\\\themes\""},
        {"a\tb\nc\rd", "name = \"a\\tb\\nc\\rd\""},
        {std::string("x\x01y\x7fz\x1b", 6), "name = \"x\\u0001y\\u007Fz\\u001B\""},
        {"a\bb\fc", "name = \"a\\bb\\fc\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string toml = hugo_theme_toml(c.name);
        // Cutting at the first line break is sound only because breaks inside the name are
        // escaped: for "a\tb\nc\rd" the first real one ends the name line.
        EXPECT_EQ(toml.substr(0, toml.find('\n')), c.line);
    }
}

TEST(HugoExporter, StaticFoldersLandInStaticUnderTheirOwnNames) {
    TempDir dir;
    write_file_bytes(dir.path() / "in" / "css" / "site.css", "h1{background:url(../img/a.png)}");
    write_file_bytes(dir.path() / "in" / "img" / "a.png", "png");
    fs::path theme = dir.path() / "theme";
    HugoExporter exporter(theme, repo_templates_root());
    // Hugo serves static from the site root, so ../img/a.png seen from css/site.css becomes
    // /img/a.png. The css folder is copied before img, so the rewrite can't depend on the image
    // already being in the theme.
    exporter.copy_static_folder(dir.path() / "in" / "css");
    exporter.copy_static_folder(dir.path() / "in" / "img");
    // A folder that doesn't exist is skipped without an error and leaves no empty folder behind.
    exporter.copy_static_folder(dir.path() / "in" / "missing");
    EXPECT_EQ(read_file_bytes(theme / "static" / "css" / "site.css"),
              "h1{background:url(/img/a.png)}");
    EXPECT_EQ(read_file_bytes(theme / "static" / "img" / "a.png"), "png");
    EXPECT_FALSE(fs::exists(theme / "static" / "missing"));
}

}  // namespace
}  // namespace moxal
