// Sections, post types, extra single layouts and the Jekyll posts folder.
#include "pipeline_fixture.h"

namespace moxal::test {
namespace {

using Strings = std::vector<std::string>;

// Only the first of the two items is bound. Conversion keeps it as the loop body, drops the second
// and takes the number of items as the loop's count, which is where "count=2" in the expected
// texts comes from.
const std::string kList =
    R"(<main><ul data-moxal-loop="blog"><li data-moxal-bind="title">a</li><li>b</li></ul></main>)";
// The content-body block sits inside the content block. The article and its heading survive
// conversion, while the inner div's paragraph gives way to the content placeholder, so "x" shows
// up in no expected text.
const std::string kSingle =
    R"(<main><article data-moxal-block="content"><h1 data-moxal-bind="title">T</h1>)"
    R"(<div data-moxal-block="content-body"><p>x</p></div></article></main>)";

// Each test fills the input folder, builds a Rig for one engine and hands JSON text to writes(),
// then checks what the recording exporter kept. Tests that loop over cases share one input folder,
// so files of an earlier case stay there unless the loop removes them.
class Sections : public PipelineTest {
  protected:
    // Runs a manifest holding `folders` (and `postTypes`) and answers the
    // template, layout and partial writes, "kind name" each.
    Strings writes(Rig& rig, const std::string& folders, const std::string& post_types = "[]") {
        // Both arguments are pasted in as they are, so they must already be JSON arrays. The
        // engine name is read from the rig's own adapter, which keeps the manifest and the doubles
        // on the same engine.
        manifest("{\"engine\": \"" + rig.adapter.name() + "\", \"folders\": " + folders +
                 ", \"postTypes\": " + post_types + "}");
        run(rig);
        Strings names;
        for (const ExportCall& call : rig.exporter.calls) {
            // Other recorded kinds, such as "includes", "override" or "section-content", are left
            // out so that expected lists need not name them; tests that care look them up with
            // exporter.find(). Call order is kept, and the tests compare it.
            if (call.kind == "template" || call.kind == "layout" || call.kind == "partial") {
                names.push_back(call.kind + " " + call.name);
            }
        }
        return names;
    }
};

TEST_F(Sections, SourcePagesAreFoundBySectionName) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string folders;
        Strings writes;
        std::string list_source;  // expected text of the list template's main
    };
    // The third case offers three candidates at once, and the text "list/index" proves that
    // blog/list/index.html won. In the second, a root page.html serves as the section's single
    // page and also yields the shared "single" layout. Roles are trimmed and compared without
    // case, and a path of "/" leaves no last component to name a section, so that entry is
    // dropped.
    const Case cases[] = {
        {"index page only, no single page",
         {"blog/index.html"},
         R"([{"path": "blog", "role": "section"}])",
         {"template blog/list.tpl"},
         "blog/index"},
        {"page.html stands in for the single page",
         {"page.html"},
         R"([{"path": "blog", "role": "section"}])",
         {"layout single", "template blog/single.tpl"},
         ""},
        {"folder forms win",
         {"blog/list/index.html", "blog/list.html", "blog/index.html"},
         R"([{"path": "blog", "role": "section"}])",
         {"template blog/list.tpl"},
         "list/index"},
        {"the entry path's last component names the section",
         {"blog/list.html"},
         R"([{"path": "content/blog/", "role": " Section "}])",
         {"template blog/list.tpl"},
         "blog/list"},
        {"posts role converts like a section",
         {"blog/list.html"},
         R"([{"path": "blog", "role": "POSTS"}])",
         {"template blog/list.tpl"},
         "blog/list"},
        {"other roles and empty names are skipped",
         {"blog/list.html"},
         R"([{"path": "blog", "role": "post"}, {"path": "blog", "role": "gallery"},
             {"path": "", "role": "section"}, {"path": "/", "role": "section"}, "x"])",
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, blog/index.html from the first case would give the second one a list page
        // that it expects not to have.
        std::filesystem::remove_all(input());
        for (const std::string& path : c.files) {
            // The text of a page names its own source by parent folder and stem, so the output
            // tells which candidate was read: blog/list/index.html holds "list/index",
            // blog/list.html holds "blog/list".
            file(path, "<main>" + std::filesystem::path(path).parent_path().filename().string() +
                           "/" + std::filesystem::path(path).stem().string() + "</main>");
        }
        Rig rig;
        EXPECT_EQ(writes(rig, c.folders), c.writes);
        // An empty list_source marks a case that writes no list template, so there is no text to
        // compare.
        if (!c.list_source.empty()) {
            EXPECT_EQ(rig.exporter.templates["blog/list.tpl"],
                      "[main]\n" + c.list_source + "\n[/main]\n");
        }
    }
}

TEST_F(Sections, ListAndSinglePagesGoThroughTheBodyPipeline) {
    file("blog/list.html", kList);
    file("blog/single.html", kSingle);
    Rig rig;
    EXPECT_EQ(writes(rig, R"([{"path": "blog", "role": "section"}])"),
              (Strings{"template blog/list.tpl", "template blog/single.tpl"}));
    // The section's own loop on its list page lists every entry.
    EXPECT_EQ(rig.exporter.templates["blog/list.tpl"],
              "[main]\n<ul>\n[for item in blog count=2 all]\n<li>{{ item.title }}</li>\n[end for]\n"
              "</ul>\n[/main]\n");
    // For this engine the double offers neither a bind format nor a content placeholder. The title
    // therefore keeps plain braces and the body slot is the pipeline's default, unlike the texts
    // expected for WordPress.
    EXPECT_EQ(rig.exporter.templates["blog/single.tpl"],
              "[main]\n<article><h1>{{ page.title }}</h1><div>\n{{ .Content }}\n</div></article>"
              "\n[/main]\n");
}

TEST_F(Sections, EngineBranches) {
    struct Case {
        const char* name;
        const char* engine;
        std::string folders;
        std::string post_types;
        Strings writes;
    };
    // A name ending in ".tpl" is the double's generic path, used when the engine's own rules name
    // no target. The post type key is trimmed and lowercased, so " Case-Study " gives
    // archive-case-study.php; with an empty key the list falls back to the generic path, but the
    // single page still goes to single.php. The first Pelican entry writes one list page to nine
    // templates, and excluding "tags" leaves tag.html in place.
    const Case cases[] = {
        {"wordpress posts",
         "wordpress",
         R"([{"path": "blog", "role": "posts"}])",
         "[]",
         {"template home.php", "template single.php"}},
        {"wordpress post type",
         "wordpress",
         "[]",
         R"([{"path": "blog", "role": "post_type", "postType": " Case-Study "}])",
         {"template archive-case-study.php", "template single-case-study.php"}},
        {"wordpress post type without key",
         "wordpress",
         "[]",
         R"([{"path": "blog", "role": "post_type", "postType": ""}])",
         {"template blog/list.tpl", "template single.php"}},
        {"wordpress global single as a template part",
         "wordpress",
         R"([{"path": "blog", "role": "section", "singleAsGlobal": true,
              "singleTemplatePart": " case "}])",
         "[]",
         {"template blog/list.tpl", "partial single-case"}},
        {"wordpress global single",
         "wordpress",
         R"([{"path": "blog", "role": "section", "singleAsGlobal": true}])",
         "[]",
         {"template blog/list.tpl", "template single.php"}},
        {"wordpress section",
         "wordpress",
         R"([{"path": "blog", "role": "section"}])",
         "[]",
         {"template blog/list.tpl", "template blog/single.tpl"}},
        {"jekyll single page becomes a layout",
         "jekyll",
         R"([{"path": "blog", "role": "section"}])",
         "[]",
         {"template blog/list.tpl", "layout blog"}},
        {"pelican targets",
         "pelican",
         R"([{"path": "blog", "role": "section", "useForAllSections": true, "exclude": "tags"}])",
         "[]",
         {"template archives.html", "template articles.html", "template author.html",
          "template authors.html", "template categories.html", "template category.html",
          "template index.html", "template period_archives.html", "template tag.html",
          "template article.html", "template page.html"}},
        {"pelican without targets",
         "pelican",
         R"([{"path": "blog", "role": "section"}])",
         "[]",
         {"template blog/list.tpl", "template blog/single.tpl"}},
        {"publii posts folder",
         "publii",
         R"([{"path": "blog", "role": "posts"}])",
         "[]",
         {"template posts.hbs", "template post.hbs"}},
        {"publii section",
         "publii",
         R"([{"path": "blog", "role": "section"}])",
         "[]",
         {"template blog/list.tpl", "template blog/single.tpl"}},
        {"astro section",
         "astro",
         R"([{"path": "blog", "role": "section"}])",
         "[]",
         {"template blog/list.tpl", "template blog/single.tpl"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same two pages are written again for each case, so nothing has to be cleared in
        // between.
        file("blog/list.html", kList);
        file("blog/single.html", kSingle);
        Rig rig(c.engine);
        EXPECT_EQ(writes(rig, c.folders, c.post_types), c.writes);
    }
}

TEST_F(Sections, WordPressGlobalSinglePartIsPostProcessedButNotWrapped) {
    file("blog/single.html", kSingle);
    Rig rig("wordpress");
    writes(rig, R"([{"path": "blog", "role": "section", "singleAsGlobal": true,
                     "singleTemplatePart": "case"}])");
    // There are no "[main]" lines, since this target is a partial and wrap_main() is not applied
    // to it. The title and the content slot still have the forms the double offers for WordPress.
    EXPECT_EQ(rig.exporter.partials["single-case"],
              "<article><h1>{{= page.title =}}</h1><div>\n[content slot]\n</div></article>");
}

TEST_F(Sections, JekyllListTitleAndPermalink) {
    // The double's wrap_main() emits only "layout: default"; the real Jekyll rules add the title
    // above it and the permalink below. The title comes from the entry's name if it has one ("
    // our_work " gives "Our Work"), otherwise from the folder, while the permalink follows the
    // folder in both cases.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"path": "case-studies", "role": "section"})",
         "title: Case Studies\nlayout: default\npermalink: /case-studies/"},
        {R"({"path": "case-studies", "role": "section", "name": " our_work "})",
         "title: Our Work\nlayout: default\npermalink: /case-studies/"},
    };
    for (const auto& [entry, front] : cases) {
        file("case-studies/list.html", "<main><p>l</p></main>");
        Rig rig("jekyll");
        writes(rig, "[" + entry + "]");
        EXPECT_EQ(rig.exporter.templates["case-studies/list.tpl"],
                  "---\n" + front + "\n---\n[main]\n<p>l</p>\n[/main]\n");
    }
}

TEST_F(Sections, PubliiPostsLoopIsRetargetedAndOverridesRecorded) {
    file("blog/list.html", kList + R"(<div data-moxal-partial-override="header">H</div>)");
    // The override's type is trimmed and lowercased, then joined with the section and the kind of
    // page: " Footer " on the single page of blog becomes footer-blog-post.
    file("blog/single.html", kSingle + R"(<div data-moxal-partial-override=" Footer ">F</div>)");
    Rig rig("publii");
    EXPECT_EQ(writes(rig, R"([{"path": "blog", "role": "posts"}])"),
              (Strings{"partial header-blog-list", "template posts.hbs", "partial footer-blog-post",
                       "template post.hbs"}));
    // The page asks for a loop over "blog", but the engine's rules give a posts folder the loop
    // name "posts", which replaces it.
    EXPECT_EQ(rig.exporter.templates["posts.hbs"],
              "[main]\n<ul>\n[for item in posts count=2 all]\n<li>{{= item.title =}}</li>\n"
              "[end for]\n</ul>\n[/main]\n");
    EXPECT_NE(rig.exporter.find("override", "posts.hbs|header|header-blog-list"), nullptr);
    EXPECT_NE(rig.exporter.find("override", "post.hbs|footer|footer-blog-post"), nullptr);
}

TEST_F(Sections, AstroPaginatedListAndSectionContent) {
    // The marker is recognized in spite of the spaces around "=" and the single quotes, and it is
    // what sends blog to paged.tpl. The news page has the same list without the marker and takes
    // the ordinary path.
    file("blog/list.html", kList + R"(<nav data-moxal-partial = 'Pagination'>1 2</nav>)");
    file("news/list.html", kList);
    Rig rig("astro");
    EXPECT_EQ(
        writes(rig,
               R"([{"path": "blog", "role": "section"}, {"path": "news", "role": "section"}])"),
        (Strings{"partial Pagination", "template blog/paged.tpl", "template news/list.tpl"}));
    // Pagination begins once, for blog alone, whereas section content is copied for both sections.
    EXPECT_EQ(rig.adapter.paginated, (Strings{"blog"}));
    EXPECT_NE(rig.exporter.find("section-content", "blog"), nullptr);
    EXPECT_NE(rig.exporter.find("section-content", "news"), nullptr);
}

TEST_F(Sections, ExtraSingleLayoutsByEngine) {
    // Names become lowercase slugs, and an entry without a name takes its file's stem, so "Plain
    // Name.html" gives plain-name. The name " __ _ " leaves an empty slug: no layout is written,
    // yet the page's partial is, because the source is converted before the target is settled. A
    // missing file, a blank or absent path and a non-object are skipped.
    const std::string folders = R"([{"path": "blog", "role": "section", "singleLayouts": [
        {"path": "layouts/wide.html", "name": "Wide Layout"},
        {"path": "layouts/wide.html", "name": "single_wide"},
        {"path": "layouts/odd.html", "name": " __ _ "},
        {"path": "layouts/missing.html", "name": "missing"},
        {"path": "layouts/Plain Name.html"},
        {"path": "  "}, {"name": "no path"}, "not an object"]}])";
    struct Case {
        const char* engine;
        Strings writes;
    };
    // Hugo and Eleventy do not double a "single" that the name already carries: "single_wide"
    // gives single-wide.html, while "Wide Layout" gains the prefix. Jekyll and Astro add no such
    // prefix.
    const Case cases[] = {
        {"hugo",
         {"template blog/single-wide-layout.html", "template blog/single-wide.html", "partial odd",
          "template blog/single-plain-name.html"}},
        {"jekyll",
         {"layout blog-wide-layout", "layout blog-single-wide", "partial odd",
          "layout blog-plain-name"}},
        {"eleventy",
         {"layout blog_section_single_wide-layout", "layout blog_section_single_wide",
          "partial odd", "layout blog_section_single_plain-name"}},
        {"astro",
         {"template blog/wide-layout.html", "template blog/single-wide.html", "partial odd",
          "template blog/plain-name.html"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        file("layouts/wide.html", kSingle);
        file("layouts/odd.html", R"(<aside data-moxal-partial="odd">o</aside><main>x</main>)");
        file("layouts/Plain Name.html", "<main>p</main>");
        Rig rig(c.engine);
        EXPECT_EQ(writes(rig, folders), c.writes);
    }
    // The layout files of the last loop pass are still in place, so this run needs no new ones.
    Rig rig;
    writes(rig, folders);
    EXPECT_EQ(rig.exporter.templates["blog/single-wide.html"],
              "[main]\n<article><h1>{{ page.title }}</h1><div>\n{{ .Content }}\n</div></article>"
              "\n[/main]\n");
}

TEST_F(Sections, JekyllPostsFolder) {
    struct Case {
        const char* name;
        const char* engine;
        std::string folders;
        std::vector<std::string> files;
        Strings writes;
    };
    // The index page is written only together with a post source, and only for the JSON value
    // true; the string "yes" does not count. Unlike section roles, "post" must match exactly, so
    // "Post" converts nothing. A root single.html serves as the post layout and also yields the
    // shared "single" layout.
    const Case cases[] = {
        {"index and post layout",
         "jekyll",
         R"([{"path": "_posts/news", "role": "post", "index": true, "name": "Latest_news"}])",
         {"news/list/index.html", "news/single.html"},
         {"template pages/post_index.html", "layout post"}},
        {"index must be the JSON true",
         "jekyll",
         R"([{"path": "news", "role": "post", "index": "yes"}])",
         {"news/list.html", "news/single.html"},
         {"layout post"}},
        {"post layout from single.html at the source root",
         "jekyll",
         R"([{"path": "news", "role": "post"}])",
         {"single.html"},
         {"layout single", "layout post"}},
        {"no post source at all",
         "jekyll",
         R"([{"path": "news", "role": "post", "index": true}])",
         {},
         {}},
        {"role compared exactly",
         "jekyll",
         R"([{"path": "news", "role": "Post"}])",
         {"news/single.html"},
         {}},
        {"other engines ignore posts folders",
         "hugo",
         R"([{"path": "news", "role": "post"}])",
         {"news/single.html"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(input());
        // One case lists no files, so the folder has to be made here for its run to have an input.
        std::filesystem::create_directories(input());
        for (const std::string& path : c.files) {
            file(path, "<main><p>" + path + "</p></main>");
        }
        Rig rig(c.engine);
        // A home template in a subfolder shows that the post index is placed beside it, at
        // pages/post_index.html.
        rig.adapter.home_template = "pages/index.html";
        EXPECT_EQ(writes(rig, c.folders), c.writes);
    }
}

TEST_F(Sections, JekyllPostIndexFrontMatterAndPlace) {
    file("news/list.html", "<main><p>n</p></main>");
    // The index takes the home template's folder and a fixed file name; a leading "./" is dropped
    // rather than kept in the path.
    const std::pair<std::string, std::string> cases[] = {
        {"index.html", "post_index.html"},
        {"./index.html", "post_index.html"},
        {"site/home.html", "site/post_index.html"}};
    for (const auto& [home, index] : cases) {
        Rig rig("jekyll");
        rig.adapter.home_template = home;
        writes(rig, R"([{"path": "news", "role": "post", "index": true}])");
        EXPECT_EQ(rig.exporter.templates[index],
                  "---\ntitle: News\nlayout: default\npermalink: /news/\n---\n[main]\n<p>n</p>\n"
                  "[/main]\n")
            << home;
    }
}

}  // namespace
}  // namespace moxal::test
