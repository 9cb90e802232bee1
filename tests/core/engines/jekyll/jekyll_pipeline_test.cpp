// The Jekyll branches of the pipeline on a small generated template: section
// list front matter, section single layouts, posts folders with and without a
// post index, translated loops, bound keys and landing pages that keep their
// asset URLs.
#include <gtest/gtest.h>

#include "core/engines/engine_entries.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"
#include "support/test_paths.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;
using fs_utils::read_file_bytes;
using fs_utils::write_file_bytes;

// Wraps a body in a complete document whose head is marked as a partial, so that the conversion
// has a head to move into _includes/head.html.
std::string page(const std::string& body) {
    return "<!doctype html><html><head data-moxal-partial=\"head\"><title>T</title></head><body>" +
           body + "</body></html>";
}

// A small project on disk, with the paths of its input and output. The order of the fields
// matters: members are initialised as declared, so dir has to come before input and bundle, and
// bundle before theme.
struct JekyllProject {
    fs_utils::TempDir dir;
    fs::path input = dir.path() / "input";
    fs::path bundle = dir.path() / "out" / "site";
    fs::path theme = bundle / "jekyll-theme";

    // Writes the input pages and the manifest only. A test has to call convert() before it reads
    // anything through file().
    JekyllProject() {
        // The posts loop holds four articles, and that count becomes the loop's limit: 4 in the
        // output. The second loop names blog but is translated to " projects ", with blanks around
        // it to show that the value is trimmed.
        write_file_bytes(
            input / "index.html",
            page("<nav data-moxal-partial=\"nav\">N</nav><main data-moxal-block=\"main\">"
                 "<div data-moxal-loop=\"posts\"><article data-moxal-bind=\"title\">A</article>"
                 "<article>B</article><article>C</article><article>D</article></div>"
                 "<ul data-moxal-loop=\"blog\" data-moxal-translate=\" projects \">"
                 "<li data-moxal-bind=\"Hero_Subtitle\">x</li></ul></main>"
                 "<footer data-moxal-partial=\"footer\">F</footer>"));
        write_file_bytes(input / "news-and-events" / "list.html", page("<main>News</main>"));
        // This single page has a main element without any block or bind marker, so the converter
        // has to add the content output by itself.
        write_file_bytes(input / "news-and-events" / "single.html",
                         page("<main><p>Only text, no markers.</p></main>"));
        write_file_bytes(input / "work" / "list.html", page("<main>Work</main>"));
        write_file_bytes(input / "blog" / "list.html",
                         page("<main data-moxal-block=\"content\"><h1 data-moxal-bind=\"title\">"
                              "B</h1></main>"));
        // Here the post body is marked as content-body, which is the place for {{ content }} in
        // the post layout.
        write_file_bytes(input / "blog" / "single.html",
                         page("<main data-moxal-block=\"content\"><div "
                              "data-moxal-block=\"content-body\"><p>x</p></div></main>"));
        write_file_bytes(input / "notes" / "list.html", page("<main>Notes</main>"));
        // The landing page holds one asset URL and one site link, because the two are treated
        // differently when the page moves to its slug folder.
        write_file_bytes(input / "landing.html",
                         page("<img src=\"assets/x.png\"><a data-moxal-link=\"/blog/\">b</a>"));
        // Covers the accepted and refused spellings. A leading "content/" is dropped to find the
        // input folder, and the role "Section" works like "section", while "Post" is not taken as
        // "post". Only a JSON true asks for an index. The name " our_work " is given untidy so
        // that the title made from it can be checked.
        write_file_bytes(dir.path() / "manifest.json", R"({
            "engine": "jekyll.v4_4_1_plus",
            "folders": [
                {"path": "content/news-and-events", "role": "section"},
                {"path": "work", "role": "Section", "name": " our_work "},
                {"path": "blog", "role": "post", "index": true},
                {"path": "notes", "role": "post", "index": "true"},
                {"path": "ignored", "role": "Post", "index": true}
            ],
            "pages": [
                {"path": "index.html", "role": "home", "scaffold": true},
                {"path": "landing.html", "role": "landing_page", "slug": "offer"}
            ]})");
    }

    // Runs the whole conversion through the engine's entry function, with the real templates of
    // the source tree rather than test copies.
    void convert() {
        EngineRunArgs args;
        args.templates_root = test::source_dir() / "data" / "templates" / "jekyll";
        args.input_path = input;
        args.output_theme_path = bundle;
        args.manifest_path = dir.path() / "manifest.json";
        args.project_name = "Site";
        convert_jekyll_project(args);
    }
    // Reads a generated file by its path inside the theme folder, one level below the bundle that
    // convert() is given.
    std::string file(const std::string& rel) { return read_file_bytes(theme / rel); }
};

TEST(JekyllPipeline, SectionListsCarryTitleAndPermalink) {
    JekyllProject p;
    p.convert();
    // The title is made from the folder name: hyphens become spaces and words get capitals, so
    // news-and-events gives "News And Events". The permalink keeps the folder name unchanged.
    EXPECT_TRUE(text::starts_with(p.file("news-and-events/index.html"),
                                  "---\ntitle: News And Events\nlayout: default\n"
                                  "permalink: /news-and-events/\n---\n"));
    // A name in the manifest changes the title only. " our_work " becomes "Our Work", but the
    // permalink still follows the folder, /work/.
    EXPECT_TRUE(
        text::starts_with(p.file("work/index.html"),
                          "---\ntitle: Our Work\nlayout: default\npermalink: /work/\n---\n"));
    // Single pages become layouts named after the section.
    std::string single = p.file("_layouts/news-and-events.html");
    EXPECT_TRUE(text::starts_with(single, "---\nlayout: default\n---\n"));
    // The input had no marker for the content, so the output tag is appended on its own last line.
    // Without it the layout would show none of the page's text.
    EXPECT_TRUE(text::ends_with(single, "\n{{ content }}\n"));
    // The adapter's own path for single pages ends in page/index.html; for sections the layout
    // replaces it, and that folder must not appear.
    EXPECT_FALSE(fs::exists(p.theme / "news-and-events" / "page"));
}

TEST(JekyllPipeline, PostsFoldersGiveThePostLayoutAndAnIndexOnlyWhenAskedExactly) {
    JekyllProject p;
    p.convert();
    std::string index = p.file("post_index.html");
    // The index takes its title and permalink from the blog folder, the one post folder with a
    // true index.
    EXPECT_TRUE(
        text::starts_with(index, "---\ntitle: Blog\nlayout: default\npermalink: /blog/\n---\n"));
    EXPECT_NE(index.find("{{ page.title | escape }}"), std::string::npos) << index;
    // "index": "true" is no JSON true, and the role "Post" is not "post": no
    // index for notes, nothing for the ignored folder.
    EXPECT_EQ(index.find("Notes"), std::string::npos);
    std::string post = p.file("_layouts/post.html");
    EXPECT_TRUE(text::starts_with(post, "---\nlayout: default\n---\n"));
    // The layout must print the content, or posts that use it would come out without their text.
    EXPECT_NE(post.find("{{ content }}"), std::string::npos);
}

TEST(JekyllPipeline, HomeLoopsBindsAndScaffold) {
    JekyllProject p;
    p.convert();
    std::string home = p.file("index.html");
    EXPECT_TRUE(text::starts_with(home, "---\nlayout: default\n---\n"));
    EXPECT_NE(home.find("{% for page in site.posts limit: 4 %}"), std::string::npos);
    // A bound element in a loop is printed through the escape filter.
    EXPECT_NE(home.find("{{ page.title | escape }}"), std::string::npos) << home;
    // The translated loop runs over the collection (or category) "projects".
    EXPECT_NE(home.find("{% assign items = site[\"projects\"] %}"), std::string::npos);
    // The marker attribute has done its work once the loop is written and must not reach the
    // published page.
    EXPECT_EQ(home.find("data-moxal-translate"), std::string::npos);
    // The key "Hero_Subtitle" is lower-cased in the expression, and the placeholder text x is
    // replaced rather than kept beside it.
    EXPECT_NE(home.find("<li>{{ page.hero_subtitle | escape }}</li>"), std::string::npos);

    // The shared parts marked in the pages are taken out into includes, and the default layout
    // pulls them in around the content.
    std::string base = p.file("_layouts/default.html");
    EXPECT_NE(base.find("{% include head.html %}"), std::string::npos);
    EXPECT_NE(base.find("{% include nav.html %}"), std::string::npos);
    EXPECT_NE(base.find("{% include footer.html %}"), std::string::npos);
    EXPECT_NE(base.find("{{ content }}"), std::string::npos);
    // The title condition is looked for in the include, as the head markup no longer stands in the
    // layout.
    EXPECT_NE(p.file("_includes/head.html").find("{% if page.url == '/' %}"), std::string::npos);
    EXPECT_EQ(p.file("README.md"),
              "# Moxal Jekyll Theme Bundle\n\nTheme: Site\n\nGenerated by Moxal.\n");
}

// A landing page is written one folder deeper (offer/index.html): its asset
// URLs are made relative to where it lands.
TEST(JekyllPipeline, LandingPagesFindTheirAssetsOneFolderDeeper) {
    JekyllProject p;
    p.convert();
    std::string landing = p.file("offer/index.html");
    EXPECT_NE(landing.find("src=\"../assets/x.png\""), std::string::npos) << landing;
    // The marked link becomes a plain href. It starts at the site root, so it needs no "../" when
    // the page moves one folder down.
    EXPECT_NE(landing.find("href=\"/blog/\""), std::string::npos);
    // A landing page is not run through Liquid, so a relative_url filter left in it would appear
    // as text in the URL.
    EXPECT_EQ(landing.find("relative_url"), std::string::npos);
}

}  // namespace
}  // namespace moxal
