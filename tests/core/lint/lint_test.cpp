// Lint findings on small templates: each case is a template (its files and
// manifest) with the exact diagnostics it must give, in order.
#include <gtest/gtest.h>

#include <map>

#include "core/lint/linter.h"
#include "core/util/fs_utils.h"

namespace moxal::lint {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// Runs the linter on small templates written to a temporary directory and compares the formatted
// diagnostics with an exact list. A case names only what differs from a template that gives no
// findings; lint_case merges the changes into it, writes the files and the manifest, and returns
// the formatted lines. Because whole lists are compared, a surplus finding or a changed order
// fails a case just as a missing one does. The diagnostics carry line and column numbers, so the
// layout of the template and manifest texts is part of what is expected.
constexpr const char* kManifest = R"({
  "engine": "hugo.v0_146_plus",
  "staticFolders": [{"path": "assets"}],
  "folders": [{"path": "blog", "role": "section"}],
  "pages": [
    {"path": "index.html", "role": "home", "scaffold": true}
  ]
})";

// A clean template: a home page with partials, a loop and binds, a section
// list page sharing the partials, a stylesheet with a font.
Files clean_template() {
    // Both pages define the partials "head" and "nav" with different text: the titles differ, and
    // relative links such as "blog/list.html" and "list.html" are spelled from each page's own
    // folder. The clean case expects no warning about this, so these differences do not count as
    // different content, while a nav that leads to another page does, as the case for differing
    // partials shows.
    return {
        {"index.html",
         "<!doctype html>\n"
         "<html><head data-moxal-partial=\"head\"><title>Home</title>\n"
         "<link rel=\"stylesheet\" href=\"assets/site.css\"></head>\n"
         "<body><header data-moxal-partial=\"nav\"><a href=\"blog/list.html\">Blog</a></header>\n"
         "<main data-moxal-block=\"main\">\n"
         "<div data-moxal-loop=\"blog\"><article><h2 data-moxal-bind=\"title\">A</h2>\n"
         "<time data-moxal-bind=\"date\">May 1</time></article></div>\n"
         "</main></body></html>\n"},
        {"blog/list.html",
         "<html><head data-moxal-partial=\"head\"><title>Blog</title>\n"
         "<link rel=\"stylesheet\" href=\"../assets/site.css\"></head>\n"
         "<body><header data-moxal-partial=\"nav\"><a href=\"list.html\">Blog</a></header>\n"
         "<div data-moxal-block=\"content\"><h1 data-moxal-bind=\"title\">Blog</h1></div>\n"
         "</body></html>\n"},
        {"assets/site.css", "body { background: url('bg.png'); }\n"},
        {"assets/bg.png", "png"},
    };
}

// One row of the table. An entry in `changes` holds the full new content of a file, not a patch,
// and its path is relative to the input folder. `expected` lists the formatted diagnostics in the
// order the linter returns them and is empty where the template must pass without findings.
struct Case {
    const char* name;
    Files changes;         // files replaced or added ("" removes one)
    const char* manifest;  // nullptr: kManifest
    std::vector<std::string> expected;
};

std::vector<std::string> lint_case(const Case& c, const fs::path& dir) {
    Files files = clean_template();
    for (const auto& [path, content] : c.changes) {
        // Indexing the map covers both uses: an existing path gets its content replaced, and a new
        // path is added.
        files[path] = content;
    }
    for (const auto& [path, content] : files) {
        // An empty content means that the file is not written at all, which is how a case removes
        // one from the template. An empty file therefore cannot be set up this way.
        if (!content.empty()) {
            fs_utils::write_text_file(dir / "input" / path, content);
        }
    }
    // The manifest lies beside the input folder, not in it, so findings name it "manifest.json"
    // while those of the template start with "input/".
    fs_utils::write_text_file(dir / "manifest.json", c.manifest ? c.manifest : kManifest);
    std::vector<std::string> lines;
    for (const Diagnostic& d : lint_project({dir, dir / "input", dir / "manifest.json", "hugo"})) {
        lines.push_back(format_diagnostic(d));
    }
    return lines;
}

// `page` with one line replaced (line numbers from 1).
std::string replace_line(std::string page, int line, const std::string& text) {
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) {
        start = page.find('\n', start) + 1;
    }
    // Stops short of the line end, which stays in place. As long as `text` is a single line, the
    // lines after it keep their numbers.
    return page.replace(start, page.find('\n', start) - start, text);
}

std::string home_with(int line, const std::string& text) {
    return replace_line(clean_template()["index.html"], line, text);
}

const std::vector<Case>& cases() {
    // Several rows also hold things that must give no finding: a link to "/blog/", an image from
    // another host, and bound content under "d-none" when the element also has "d-md-block" or an
    // id. Dropping these from a row would lose that check without failing anything. Two findings
    // may share a position, as for 'start.html', where the error about the file that does not
    // exist comes before the warning about a second home page.
    static const std::vector<Case> all{
        {"clean template", {}, nullptr, {}},
        {"unknown attribute with a close name",
         {{"index.html", home_with(8, "<p data-moxal-bnid=\"title\">x</p></main></body></html>")}},
         nullptr,
         {"input/index.html:8:1: error: unknown attribute 'data-moxal-bnid' (did you mean "
          "'data-moxal-bind'?)"}},
        {"unknown attribute without a close name",
         {{"index.html", home_with(8, "<p data-moxal-sparkle>x</p></main></body></html>")}},
         nullptr,
         {"input/index.html:8:1: error: unknown attribute 'data-moxal-sparkle'"}},
        {"block value in the wrong case",
         {{"index.html", home_with(5, "<main data-moxal-block=\"Main\">")}},
         nullptr,
         {"input/index.html:5:1: error: unknown value 'Main' of data-moxal-block (did you mean "
          "'main'?)"}},
        {"keep markers compare in any case",
         {{"index.html",
           home_with(8, "<p data-moxal-block=\" Preserve \">x</p></main></body></html>")}},
         nullptr,
         {}},
        {"loop without an item",
         {{"index.html",
           replace_line(home_with(6, "<div data-moxal-loop=\"blog\">no cards yet</div>"), 7,
                        "<p>soon</p>")}},
         nullptr,
         {"input/index.html:6:1: error: loop 'blog' has no item: it holds no element to repeat"}},
        {"bind key no engine knows",
         {{"index.html", home_with(6,
                                   "<div data-moxal-loop=\"blog\"><article><h2 "
                                   "data-moxal-bind=\"titel\">A</h2>")}},
         nullptr,
         {"input/index.html:6:38: warning: bind key 'titel' is no field that an engine knows; "
          "it reads a custom field of that name (did you mean 'title'?)"}},
        {"entry field outside a loop on the home page",
         {{"index.html",
           home_with(8, "<time data-moxal-bind=\"date\">May</time></main></body></html>")}},
         nullptr,
         {"input/index.html:8:1: warning: bind 'date' outside a loop on the home page has no "
          "entry to read from; put it inside a data-moxal-loop"}},
        {"bind lost inside an element bound as text",
         {{"index.html",
           home_with(6,
                     "<div data-moxal-loop=\"blog\"><article><h2 "
                     "data-moxal-bind=\"title\"><span data-moxal-bind=\"author\">A</span></h2>")}},
         nullptr,
         {"input/index.html:6:66: warning: bind 'author' is lost: the enclosing element bound "
          "to 'title' replaces all its content"}},
        {"link to a page no manifest entry produces",
         {{"index.html", home_with(8,
                                   "<a href=\"contact.html\">Contact</a> <a "
                                   "data-moxal-link=\"/about/\">About</a> <a "
                                   "data-moxal-link=\"/blog/\">Blog</a></main></body></html>")},
          {"contact.html", "<p>Write to us</p>\n"}},
         nullptr,
         {"input/index.html:8:1: warning: link to 'contact.html': no manifest entry produces "
          "this page",
          "input/index.html:8:36: warning: data-moxal-link to '/about/': no manifest entry "
          "produces this page"}},
        {"link to a missing file",
         {{"index.html", home_with(8, "<a href=\"team/\">Team</a></main></body></html>")}},
         nullptr,
         {"input/index.html:8:1: warning: link to 'team/' leads to no file of the template"}},
        {"asset URL resolving to no file",
         {{"index.html",
           home_with(
               8,
               "<img src=\"assets/logo.png?v=2\"><img src=\"https://cdn.example/x.png\">"
               "<div style=\"background: url(/assets/hero.jpg)\"></div></main></body></html>")}},
         nullptr,
         {"input/index.html:8:1: error: asset URL 'assets/logo.png?v=2' resolves to no file",
          "input/index.html:8:69: error: asset URL '/assets/hero.jpg' resolves to no file"}},
        {"asset outside every static folder",
         {{"index.html", home_with(8, "<img src=\"media/a.png\"></main></body></html>")},
          {"media/a.png", "png"}},
         nullptr,
         {"input/index.html:8:1: warning: asset URL 'media/a.png' names a file outside every "
          "static folder of the manifest, so the theme will not hold it"}},
        {"stylesheet URL resolving to no file",
         {{"assets/site.css",
           "body {\n  background: url(\"bg.png\");\n}\n"
           "h1 { background: url(../img/none.svg) }\n"}},
         nullptr,
         {"input/assets/site.css:4:18: error: asset URL '../img/none.svg' resolves to no file"}},
        {"partial with different content on two pages",
         {{"blog/list.html",
           "<html><head data-moxal-partial=\"head\"><title>Blog</title>\n"
           "<link rel=\"stylesheet\" href=\"../assets/site.css\"></head>\n"
           "<body><header data-moxal-partial=\"nav\"><a href=\"../index.html\">Home</a></header>\n"
           "<div data-moxal-block=\"content\"></div></body></html>\n"}},
         nullptr,
         {"input/blog/list.html:3:7: warning: partial 'nav' differs from its first definition "
          "at input/index.html:4:7, which is the one written; this page will show that one"}},
        {"sample-only element holding bound content",
         {{"index.html",
           home_with(8,
                     "<section data-moxal-block=\"ignore\"><p><span "
                     "data-moxal-bind=\"title\">x</span></p></section>"
                     "<p class=\"d-none d-md-block\"><span data-moxal-bind=\"title\">wide</span>"
                     "</p><div class=\"d-none\" id=\"sent\"><b data-moxal-bind=\"title\">s</b>"
                     "</div><p class=\"d-none\"><b data-moxal-bind=\"title\">h</b></p>"
                     "</main></body></html>")}},
         nullptr,
         {"input/index.html:8:1: error: element removed as sample-only "
          "(data-moxal-block=\"ignore\") holds bound content: data-moxal-bind='title' at line 8 "
          "is lost",
          "input/index.html:8:233: error: element removed as sample-only (class 'd-none') holds "
          "bound content: data-moxal-bind='title' at line 8 is lost"}},
        {"annotations on a landing page that is copied as it is",
         {{"launch.html",
           "<div data-moxal-loop=\"blog\"><p data-moxal-bind=\"title\">x</p></div>\n"}},
         R"({
  "engine": "hugo",
  "staticFolders": [{"path": "assets"}],
  "folders": [{"path": "blog", "role": "section"}],
  "pages": [{"path": "index.html", "role": "home"}, {"path": "launch.html", "role": "landing_page"}]
})",
         {"input/launch.html:1:1: warning: data-moxal-loop on a landing page is not applied: hugo "
          "copies landing pages as they are, so it stays in the theme",
          "input/launch.html:1:29: warning: data-moxal-bind on a landing page is not applied: hugo "
          "copies landing pages as they are, so it stays in the theme"}},
        {"manifest paths that do not exist and two homes",
         {},
         R"({
  "engine": "hugo",
  "staticFolders": [{"path": "assets"}, {"path": "static"}],
  "folders": [{"path": "blog", "role": "section",
               "singleLayouts": [{"path": "blog/wide.html"}]}],
  "pages": [
    {"path": "index.html", "role": "home"},
    {"path": "start.html", "role": "front_page"},
    {"path": "launch.html", "role": "landing_page"}
  ]
})",
         {"manifest.json:3:50: error: static folder 'static' does not exist in the template",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line cut in two
          "manifest.json:5:43: error: single layout 'blog/wide.html' does not exist in the "
          "template",
          "manifest.json:8:14: error: home page 'start.html' does not exist in the template",
          "manifest.json:8:14: warning: a second home page ('start.html') is ignored: only the "
          "first, 'index.html', is converted",
          "manifest.json:9:14: error: landing_page page 'launch.html' does not exist in the "
          "template"}},
    };
    return all;
}

// Needs no members, since each run makes its own directory and takes everything else from the
// parameter.
class LintCases : public ::testing::TestWithParam<Case> {};

TEST_P(LintCases, GivesExactlyTheExpectedDiagnostics) {
    // Has to stay alive until lint_case returns, because the files are written to this directory
    // and read back from it by the linter.
    fs_utils::TempDir dir("moxal-lint-");
    EXPECT_EQ(lint_case(GetParam(), dir.path()), GetParam().expected);
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    // GoogleTest accepts only letters, digits and underscores in these names and wants them
    // unique, so each other character becomes "_". "link to a missing file" turns into
    // "link_to_a_missing_file". Two cases whose names differ only in punctuation would clash.
    for (char c : std::string(info.param.name)) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // may hold.
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

// Makes one test of each row, so a new row in cases() runs without further registration, and a
// failure carries the name of its case.
INSTANTIATE_TEST_SUITE_P(Templates, LintCases, ::testing::ValuesIn(cases()), case_name);

TEST(LintManifest, UnreadableManifestIsOneError) {
    fs_utils::TempDir dir("moxal-lint-");
    // This is well-formed JSON, but its page has no role and there is no engine, so it is the
    // content that gets refused, not the syntax.
    fs_utils::write_text_file(dir.path() / "manifest.json", R"({"pages": [{"path": "a.html"}]})");
    // The input folder was never created. With the manifest refused, the linter must stop there
    // and not add findings about absent pages.
    std::vector<Diagnostic> found =
        lint_project({dir.path(), dir.path() / "input", dir.path() / "manifest.json", "hugo"});
    // Has to be an ASSERT: with an empty list, the accesses to found[0] below would read past its
    // end.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, "manifest.json");
    EXPECT_EQ(found[0].severity, Severity::Error);
}

}  // namespace
}  // namespace moxal::lint
