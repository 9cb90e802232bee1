// convert_project: the order of the steps, the single pages, the default
// includes, the optional exporter steps and every failure rule.
#include "pipeline_fixture.h"

namespace moxal::test {
namespace {

using Strings = std::vector<std::string>;

// Runs convert_project on small projects in a temporary folder and compares what the recording
// exporter and adapter of a Rig received with literal expected calls and texts. A test writes its
// input files and the manifest first, then builds a Rig and runs the converter, since the
// converter reads both from disk. Table-driven tests repeat this for each row with a fresh Rig, so
// recorded calls never carry over, while files stay on disk until a row overwrites or removes
// them. The expected text uses the test double's own notation, such as [main] and [[include nav]],
// not the syntax of a real engine.
class ConvertProject : public PipelineTest {};

// Pins the complete call sequence, so moving, adding or dropping an exporter step fails here. The
// head, nav and footer partials occur in four of the pages, yet appear once in the list, before
// the home template that first brings them in.
TEST_F(ConvertProject, WalksTheTemplateInTheFixedOrder) {
    file("index.html", page(R"(<h1 data-moxal-bind="title">Hello</h1><div )"
                            R"(data-moxal-block="preserve"><img src="assets/img/a.png"></div>)"));
    // page.html is not listed in the manifest; it is found by its name and becomes the layout
    // "single". Its content-body element keeps its tag but loses the sample text, so <p>x</p>
    // turns into {{ .Content }}.
    file("page.html", page(R"(<article data-moxal-block="content"><div )"
                           R"(data-moxal-block="content-body"><p>x</p></div></article>)"));
    file("blog/list.html", page("<p>list</p>"));
    file("blog/single.html", page("<p>single</p>"));
    // promo.html has no main element and no markers, so the landing page must also work from a
    // bare fragment. search.html is just as plain and leads to no exporter call in this setup,
    // although the manifest lists it.
    file("promo.html", "<p>promo</p>");
    file("search.html", "<p>search</p>");
    file("assets/img/a.png", "png");
    manifest(R"({"engine": "hugo.v0_146_plus", "staticFolders": [{"path": "assets/"}],
        "folders": [{"path": "blog", "role": "section"}],
        "pages": [{"path": "index.html", "role": "home", "scaffold": true},
                  {"path": "promo.html", "role": "landing_page"},
                  {"path": "search.html", "role": "search"}]})");
    RecordingLogger logger;
    Rig rig("hugo", &logger);
    run(rig);

    // The manifest says "assets/", but the exporter is expected to get the path without the
    // trailing slash. The string is built from path parts so that it matches the converter's own
    // joining on the platform.
    const std::string assets = (input() / "assets").string();
    // The base layout comes after the home template because both are taken from index.html, and
    // the includes follow the layout they are added to. They name just nav and footer: the page
    // registers no scripts partial, so none is asked for.
    EXPECT_EQ(rig.exporter.call_names(),
              (Strings{"init", "static " + assets, "partial head", "partial nav", "partial footer",
                       "template index.tpl", "layout base", "includes nav,footer", "layout single",
                       "template blog/list.tpl", "template blog/single.tpl",
                       "template landing/promo.tpl", "fallbacks", "metadata My Theme"}));
    // The whole log is compared, so an additional message fails the test as much as a missing one.
    EXPECT_EQ(logger.text(),
              "[INFO] Init theme from skeleton at: /templates/hugo\n"
              "[INFO] Copy static folder: " +
                  assets +
                  "\n"
                  "[INFO] Conversion complete.\n");
    // The home page keeps its preserved block, whose marker an engine that
    // reads none never sees; its partials get the title.
    EXPECT_EQ(rig.exporter.templates["index.tpl"],
              "[main]\n<h1>{{ page.title }}</h1><div>"
              "<img src='{{ asset \"assets/img/a.png\" }}'/></div>\n[/main]\n");
    // The literal title T of index.html is replaced by the title expression in the head partial,
    // so the theme's shared head does not carry one page's title.
    EXPECT_EQ(rig.exporter.partials["head"], "<head><title>{{ title }}</title></head>");
    EXPECT_EQ(rig.exporter.layouts["single"],
              "[main]\n<article><div>\n{{ .Content }}\n</div></article>\n[/main]\n");
    // The raw flag tells the two kinds of template apart: this landing page is handed over as a
    // complete page, while the home template is content for a layout.
    EXPECT_FALSE(rig.exporter.find("template", "landing/promo.tpl")->content.empty());
    EXPECT_TRUE(rig.exporter.find("template", "landing/promo.tpl")->raw);
    EXPECT_FALSE(rig.exporter.find("template", "index.tpl")->raw);
}

// Each row breaks one rule and also states how far the run got. An empty call list means that the
// error came before the theme was initialised, so a check moved to a later step fails the test
// even if its message stays the same.
TEST_F(ConvertProject, FailureRules) {
    struct Case {
        const char* name;
        std::string manifest;  // "" writes no manifest
        std::vector<std::pair<std::string, std::string>> files;
        std::string error;  // expected start of the error text
        Strings calls;      // exporter calls made before the failure
    };
    // A fragment of JSON that is spliced between the brackets of a "pages" list, so that the rows
    // about the home page differ in their file content alone.
    const std::string home = R"({"path": "index.html", "role": "home"})";
    // Gives the landing slug row an existing page to read. Without it the run would stop at the
    // missing file before init, and the slug would never be checked.
    const std::vector<std::pair<std::string, std::string>> home_file{{"index.html", "<p>h</p>"}};
    // Page entries, page files and the main manifest paths are checked before init. Contents come
    // later: a missing index.html gives no calls, but one that is not UTF-8 gives "init". The same
    // split holds for static folders, where "../outside" fails before init and an entry without a
    // path fails after it. For a section the last path part is the output name, so "blog/.." is
    // refused as '..'.
    const Case cases[] = {
        {"manifest missing", "", {}, "Cannot read file", {}},
        {"page entry with an extra key",
         R"({"engine": "hugo", "pages": [{"path": "a.html", "role": "home", "extra": 1}]})",
         {},
         "Page entry has an unexpected key: extra",
         {}},
        {"page entry without role",
         R"({"engine": "hugo", "pages": [{"path": "a.html"}]})",
         {},
         "Page entry is missing required key: role",
         {}},
        {"pages given as null",
         R"({"engine": "hugo", "pages": null})",
         {},
         "manifest.json: 'pages' must be a list",
         {}},
        {"folders given as an object",
         R"({"engine": "hugo", "folders": {}})",
         {},
         "manifest.json: 'folders' must be a list",
         {}},
        {"static folder without path",
         R"({"engine": "hugo", "staticFolders": [{"copySubdirs": true}]})",
         {},
         "Static folder entry is missing required key: path",
         {"init"}},
        {"static folder that is not an object",
         R"({"engine": "hugo", "staticFolders": ["a"]})",
         {},
         "Static folder entry must be an object",
         {"init"}},
        {"home page file missing",
         R"({"engine": "hugo", "pages": [)" + home + "]}",
         {},
         "Cannot read file: ",
         {}},
        {"home page not UTF-8",
         R"({"engine": "hugo", "pages": [)" + home + "]}",
         {{"index.html", "<p>caf\xe9</p>"}},
         "File is not valid UTF-8: ",
         {"init"}},
        {"landing page file missing",
         R"({"engine": "hugo", "pages": [{"path": "gone.html", "role": "landing_page"}]})",
         {},
         "Cannot read file: ",
         {}},
        {"search page file missing, even where nothing is written for it",
         R"({"engine": "hugo", "pages": [{"path": "gone.html", "role": "search"}]})",
         {},
         "Cannot read file: ",
         {}},
        {"source root missing",
         R"({"engine": "hugo", "inputRoot": "site"})",
         {},
         "Resolved src_root does not exist: " + (input() / "site").string(),
         {}},
        {"home path climbing out of the source root",
         R"({"engine": "hugo", "pages": [{"path": "../../etc/passwd", "role": "home"}]})",
         {},
         "Manifest path points outside the template folder: '../../etc/passwd'",
         {}},
        {"absolute home path",
         R"({"engine": "hugo", "pages": [{"path": "/etc/passwd", "role": "home"}]})",
         {},
         "Manifest path points outside the template folder: '/etc/passwd'",
         {}},
        {"landing path with backslashes climbing out",
         R"({"engine": "hugo", "pages": [{"path": "a\\..\\..\\x.html", "role": "landing_page"}]})",
         {},
         "Manifest path points outside the template folder",
         {}},
        {"static folder climbing out",
         R"({"engine": "hugo", "staticFolders": [{"path": "../outside"}]})",
         {},
         "Manifest path points outside the template folder: '../outside'",
         {}},
        {"input root climbing out",
         R"({"engine": "hugo", "inputRoot": "../elsewhere"})",
         {},
         "Manifest path points outside the template folder: '../elsewhere'",
         {}},
        {"extra layout climbing out",
         R"({"engine": "hugo", "folders": [{"path": "blog", "role": "section",
             "singleLayouts": [{"path": "../x.html"}]}]})",
         {},
         "Manifest path points outside the template folder: '../x.html'",
         {"init"}},
        {"section name that climbs out",
         R"({"engine": "hugo", "folders": [{"path": "blog/..", "role": "section"}]})",
         {},
         "Output name leaves the theme folder: '..'",
         {}},
        {"landing slug that climbs out",
         R"({"engine": "hugo", "pages": [{"path": "index.html", "role": "landing_page",
             "slug": "../../evil"}]})",
         home_file,
         "Output name leaves the theme folder: '../../evil'",
         {"init"}},
        {"partial name that climbs out",
         R"({"engine": "hugo", "pages": [)" + home + "]}",
         {{"index.html", R"(<div data-moxal-partial="../evil">x</div>)"}},
         "Partial name '../evil' is not allowed",
         {"init"}},
        {"partial name with a quote, which would end the include's argument",
         R"({"engine": "hugo", "pages": [)" + home + "]}",
         {{"index.html", R"(<div data-moxal-partial='nav" x'>x</div>)"}},
         "Partial name 'nav\" x' is not allowed",
         {"init"}},
        {"partial name holding template code",
         R"({"engine": "hugo", "pages": [)" + home + "]}",
         {{"index.html", R"(<div data-moxal-partial="a{{7*7}}">x</div>)"}},
         "Partial name 'a{{7*7}}' is not allowed",
         {"init"}},
        {"partial name of dots alone",
         R"({"engine": "hugo", "pages": [)" + home + "]}",
         {{"index.html", R"(<div data-moxal-partial="..">x</div>)"}},
         "Partial name '..' is not allowed",
         {"init"}},
    };
    // All rows share one temporary project, so the input and the manifest are removed first;
    // otherwise an index.html from an earlier row would hide a missing-file error. The input
    // folder is made again because most rows write no file into it, and its absence would be a
    // different failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(input());
        std::filesystem::remove(manifest_path());
        std::filesystem::create_directories(input());
        for (const auto& [path, text] : c.files) {
            file(path, text);
        }
        // Skipping the write is what sets up the missing manifest row, as the file of the previous
        // row has just been removed.
        if (!c.manifest.empty()) {
            manifest(c.manifest);
        }
        Rig rig;
        std::string error = run_error(rig);
        // A prefix is compared because several messages go on with a temporary path that changes
        // from run to run. An unexpected success is caught as well: run_error then returns an
        // empty string, which starts with none of the expected texts.
        EXPECT_TRUE(error.starts_with(c.error)) << error;
        EXPECT_EQ(rig.exporter.call_names(), c.calls);
    }
}

// The manifest and input folder are valid here, so the skeleton is the one thing that can fail.
// The empty call list shows that it is looked for before init is called.
TEST_F(ConvertProject, MissingSkeletonStopsBeforeAnythingElse) {
    manifest(R"({"engine": "hugo"})");
    std::filesystem::create_directories(input());
    Rig rig;
    rig.exporter.skeleton_missing = true;
    EXPECT_EQ(run_error(rig), "Theme skeleton not found: /nowhere/theme_skeleton");
    EXPECT_TRUE(rig.exporter.calls.empty());
}

// Writing the theme replaces its folder, so a theme folder equal to the input or above it would
// destroy the source being converted. The refusal has to come before the first exporter call.
TEST_F(ConvertProject, RefusesAThemeFolderThatHoldsWhatItReads) {
    manifest(R"({"engine": "hugo"})");
    std::filesystem::create_directories(input());
    struct Case {
        std::filesystem::path theme;
        std::string what;
    };
    // The rows are the input folder itself, its parent, and the input with a trailing slash. The
    // last one matters because std::filesystem treats "input/" and "input" as different paths when
    // they are compared directly.
    const Case cases[] = {
        {input(), "the input folder"},
        {input().parent_path(), "the input folder"},
        {input().string() + "/", "the input folder"},
    };
    for (const Case& c : cases) {
        Rig rig;
        try {
            // The converter is called directly because the fixture's run() always passes its own
            // theme folder.
            rig.converter.convert_project(input(), c.theme, manifest_path(), "x");
            // Without this line a run that throws nothing would skip the message check unnoticed.
            // ADD_FAILURE does not throw, so the remaining rows still run.
            ADD_FAILURE() << "no error for " << c.theme;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("would replace " + c.what), std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(rig.exporter.calls.empty());
    }
    // A theme folder beside the input is fine.
    Rig rig;
    // This is the counterpart to the refused rows: sharing a parent with the input is allowed, and
    // the theme folder need not exist yet. Seeing init as the first call proves that the check let
    // it through.
    rig.converter.convert_project(input(), input().parent_path() / "out" / "x", manifest_path(),
                                  "x");
    EXPECT_EQ(rig.exporter.calls.front().kind, "init");
}

// With no home page, the partials come from page.html, and they are written before the single
// layout that refers to them. No base layout and no includes are expected, since those come from a
// home page with scaffold set.
TEST_F(ConvertProject, WithoutHomePageTheDefaultLayoutFillsTheRegister) {
    file("page.html", page("<p>x</p>", "PageNav"));
    file("promo.html", "<p>p</p>");
    manifest(R"({"engine": "hugo", "pages": [{"path": "promo.html", "role": "landing_page"}]})");
    Rig rig;
    run(rig);
    EXPECT_EQ(rig.exporter.call_names(),
              (Strings{"init", "partial head", "partial nav", "partial footer", "layout single",
                       "template landing/promo.tpl", "fallbacks", "metadata My Theme"}));
    // The register keeps the order in which partials were found. In alphabetical order the first
    // entry would be footer, not head.
    EXPECT_EQ(rig.converter.partial_register().entries().front().first, "head");
    EXPECT_EQ(rig.exporter.partials["nav"], "<nav>PageNav</nav>");
}

// Home roles are matched after trimming and lower-casing, so " Front_Page " counts as the home
// page. The later home entry is ignored, and "Landing_Page" with capitals is not taken as a
// landing page. Reading either of the missing files would throw and fail the test.
TEST_F(ConvertProject, OnlyTheFirstHomePageCounts) {
    file("first.html", "<main><p>first</p></main>");
    manifest(R"({"engine": "hugo", "pages": [
        {"path": "first.html", "role": " Front_Page "},
        {"path": "second.html", "role": "home"},
        {"path": "third.html", "role": "Landing_Page"}]})");
    Rig rig;
    run(rig);  // neither second.html nor third.html exists: they are not read
    EXPECT_EQ(rig.exporter.templates["index.tpl"], "[main]\n<p>first</p>\n[/main]\n");
    EXPECT_EQ(rig.exporter.templates.size(), 1u);
}

// Partial names are case-sensitive for the register: "Head" and "head" are two partials, and both
// are written. This lets the test compare the home head, which gets the title expression, with the
// blog's head, which keeps its own title.
TEST_F(ConvertProject, FirstDefinitionOfAPartialWinsAndOnlyHomeHeadGetsTheTitle) {
    file("index.html",
         "<head data-moxal-partial=\"Head\"><title>Home</title></head>"
         "<nav data-moxal-partial=\"nav\">Home nav</nav><main>h</main>");
    file("blog/list.html",
         "<head data-moxal-partial=\"head\"><title>Blog</title></head>"
         "<nav data-moxal-partial=\"nav\">Blog nav</nav><main><p>list</p></main>");
    manifest(R"({"engine": "hugo", "folders": [{"path": "blog", "role": "section"}],
        "pages": [{"path": "index.html", "role": "home"}]})");
    Rig rig;
    run(rig);
    EXPECT_EQ(rig.exporter.partials["Head"], "<head><title>{{ title }}</title></head>");
    EXPECT_EQ(rig.exporter.partials["head"], "<head><title>Blog</title></head>");
    EXPECT_EQ(rig.exporter.partials["nav"], "<nav>Home nav</nav>");
    // The blog's own nav is dropped, not left in the list template, even though its text differs
    // from the registered one.
    EXPECT_EQ(rig.exporter.templates["blog/list.tpl"], "[main]\n<p>list</p>\n[/main]\n");
    // The stored partial shows just its final text, so the write calls are counted too. A second
    // write with the same content would otherwise go unseen.
    int nav_writes = 0;
    for (const ExportCall& call : rig.exporter.calls) {
        nav_writes += call.kind == "partial" && call.name == "nav";
    }
    EXPECT_EQ(nav_writes, 1);
}

// Includes can be requested twice in one run: first for a new base layout, then as late names that
// depend on manifest settings. For wordpress with everything on, the first call has nav, footer,
// scripts and sidebar, and the second has sidebar and nav.
TEST_F(ConvertProject, DefaultIncludesByEngine) {
    struct Case {
        const char* name;
        const char* engine;
        bool scaffold;
        bool sidebar_enabled;
        bool expose_navigation;
        std::string nav;  // content of the nav partial
        bool sidebar_partial;
        // One inner list per call, in call order. An empty outer list means that no call was made
        // at all, which differs from a call with no names.
        std::vector<Strings> includes;
    };
    const std::string menu = R"(<ul data-moxal-menu="primary"></ul>)";
    // The late names need two conditions each. The sidebar must be enabled and also exist as a
    // partial; nav must be exposed by a page and also contain a menu marker. The last row exposes
    // the navigation, but its nav is plain "N", so nothing is added.
    const Case cases[] = {
        {"hugo: registered nav, footer, scripts",
         "hugo",
         true,
         true,
         true,
         menu,
         true,
         {{"nav", "footer", "scripts"}}},
        {"hugo without scaffold", "hugo", false, false, false, "N", true, {}},
        {"publii never", "publii", true, true, true, menu, true, {}},
        {"wordpress plain",
         "wordpress",
         true,
         false,
         false,
         menu,
         true,
         {{"nav", "footer", "scripts"}}},
        {"wordpress with sidebar and menus",
         "wordpress",
         true,
         true,
         true,
         menu,
         true,
         {{"nav", "footer", "scripts", "sidebar"}, {"sidebar", "nav"}}},
        {"wordpress sidebar enabled but no sidebar partial",
         "wordpress",
         true,
         true,
         false,
         "N",
         false,
         {{"nav", "footer", "scripts"}}},
        {"wordpress without scaffold still adds the late names",
         "wordpress",
         false,
         true,
         true,
         menu,
         true,
         {{"sidebar", "nav"}}},
        {"wordpress exposed navigation without menu markers",
         "wordpress",
         false,
         false,
         true,
         "N",
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string aside =
            c.sidebar_partial ? R"(<aside data-moxal-partial="sidebar">S</aside>)" : "";
        file("index.html", "<nav data-moxal-partial=\"nav\">" + c.nav + "</nav>" + aside +
                               "<main>m</main><footer data-moxal-partial=\"footer\">F</footer>"
                               "<script data-moxal-partial=\"scripts\"></script>");
        Json data = {{"engine", c.engine}};
        if (c.sidebar_enabled) {
            data["sidebar"] = {{"enabled", true}};
        }
        data["pages"] = Json::array();
        data["pages"].push_back(
            {{"path", "index.html"}, {"role", "home"}, {"scaffold", c.scaffold}});
        // The setting is read from the manifest entry alone. about.html is never written to disk,
        // so the run would fail if a page with this role had to be opened.
        if (c.expose_navigation) {
            data["pages"].push_back(
                {{"path", "about.html"}, {"role", "page"}, {"exposeNavigation", true}});
        }
        manifest_json(data);
        Rig rig(c.engine);
        run(rig);
        EXPECT_EQ(rig.exporter.includes_calls, c.includes);
        // The base layout depends on the scaffold flag and not on the engine: it is written even
        // for publii, which gets no includes.
        EXPECT_EQ(rig.exporter.layouts.contains("base"), c.scaffold);
    }
}

// Where the navigation stands decides who includes it: the base layout
// (around a main element, or around the content of a page that has none) or
// the page's own content (a nav inside the main element), never both.
TEST_F(ConvertProject, NavigationStaysOnceWhateverTheLayout) {
    struct Case {
        const char* name;
        std::string body;
        std::string home;               // the home template
        std::string base;               // the base layout
        std::vector<Strings> includes;  // what the layout is asked to add
    };
    const std::string nav = R"(<nav data-moxal-partial="nav">N</nav>)";
    const std::string footer = R"(<footer data-moxal-partial="footer">F</footer>)";
    // In the first row nav, footer and script move to the layout, while header and section stay in
    // the content. The second row has the same shape without markers, so no partials are
    // registered and no includes are requested. In the third row nav lies inside main, so the page
    // holds its include and the layout is asked for the footer alone.
    const Case cases[] = {
        {"no main element: the layout keeps nav, footer and scripts around the content",
         nav + "<header>H</header><section>S</section>" + footer +
             R"(<script src="https://cdn.example.com/a.js"></script>)",
         "[main]\n<header>H</header>\n<section>S</section>\n[/main]\n",
         "<html><head></head><body>[[include nav]]\n{{ block \"main\" . }}{{ end }}\n"
         "[[include footer]]<script src=\"https://cdn.example.com/a.js\"></script></body></html>",
         {{"nav", "footer"}}},
        {"no main element, an unmarked nav and footer belong to the layout",
         "<nav>N</nav><section>S</section><footer>F</footer>",
         "[main]\n<section>S</section>\n[/main]\n",
         "<html><head></head><body><nav>N</nav>\n{{ block \"main\" . }}{{ end }}\n"
         "<footer>F</footer></body></html>",
         {}},
        {"nav inside the main element: the page carries it, the layout does not add it",
         "<main>" + nav + "<p>m</p></main>" + footer,
         "[main]\n[[include nav]]<p>m</p>\n[/main]\n",
         "<html><head></head><body><main>\n{{ block \"main\" . }}{{ end }}\n</main>"
         "[[include footer]]</body></html>",
         {{"footer"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file("index.html", "<html><head></head><body>" + c.body + "</body></html>");
        manifest(R"({"engine": "hugo.v0_146_plus",
            "pages": [{"path": "index.html", "role": "home", "scaffold": true}]})");
        Rig rig("hugo");
        run(rig);
        EXPECT_EQ(rig.exporter.templates["index.tpl"], c.home);
        EXPECT_EQ(rig.exporter.layouts["base"], c.base);
        EXPECT_EQ(rig.exporter.includes_calls, c.includes);
    }
}

// One source page goes through engines that differ in how they treat markers, links, assets and
// the page frame. The source contains one of each, so a row shows the full treatment for its
// engine.
TEST_F(ConvertProject, LandingPagesByEngine) {
    struct Case {
        const char* engine;
        // JSON text appended after the role, which is why it begins with a comma. An empty string
        // leaves the entry as it is.
        std::string entry_extra;
        std::string path;
        std::string content;
        bool raw;
    };
    const std::string source =
        "<head><link href=\"assets/a.css\"></head><main data-moxal-block=\"main\">"
        "<a data-moxal-link=\"x.html\">X</a><h1 data-moxal-bind=\"t\">H</h1>"
        "<div data-moxal-partial-override=\"Header\">O <b data-moxal-bind=\"title\">t</b></div>"
        "</main>";
    // Repeated word for word in the wordpress rows, which leave the override and its binding in
    // the page.
    const std::string override_div =
        "<div data-moxal-partial-override=\"Header\">O <b data-moxal-bind=\"title\">t</b></div>";
    // Engines that read no markers get the page without them.
    const Case cases[] = {
        {"hugo", "", "landing/promo.tpl",
         "<head><link href='{{ asset \"assets/a.css\" }}'/></head><main>"
         "<a href=\"x.html\">X</a><h1>H</h1><div>O <b>t</b></div></main>",
         true},
        {"jekyll", R"(, "slug": "")", "landing/promo.tpl",
         "<head><link href=\"assets/a.css\"/></head><main>"
         "<a href=\"x.html\">X</a><h1>H</h1><div>O <b>t</b></div></main>",
         true},
        {"wordpress", R"(, "slug": "offer", "defaultLandingPage": true)", "landing/offer.tpl",
         "<?php /* Template: offer */ ?>\n<head><link href='{{ asset \"assets/a.css\" }}'/>"
         "</head><main data-moxal-block=\"main\"><a href=\"x.html\">X</a>"
         "<h1 data-moxal-bind=\"t\">H</h1>" +
             override_div + "</main>",
         true},
        {"wordpress", R"(, "defaultLandingPage": null)", "landing/promo.tpl",
         "<?php /* Template: promo */ ?>\n[main]\n<main data-moxal-block=\"main\">"
         "<a href=\"x.html\">X</a><h1 data-moxal-bind=\"t\">H</h1>" +
             override_div + "</main>\n[/main]\n",
         true},
        {"publii", R"(, "slug": "Spring Sale!")", "landing/Spring Sale!.tpl",
         "[main]\n<main><a href='norm:{{ link \"x.html\" }}'>X</a><h1>{{= page.t =}}</h1></main>"
         "\n[/main]\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine + c.entry_extra);
        file("promo.html", source);
        // The std::string at the start is needed because the engine is a plain char pointer, and
        // two character pointers cannot be joined with +.
        manifest(std::string(R"({"engine": ")") + c.engine +
                 R"(", "pages": [{"path": "promo.html", "role": "landing_page")" + c.entry_extra +
                 "}]}");
        Rig rig(c.engine);
        run(rig);
        const ExportCall* call = rig.exporter.find("template", c.path);
        // The pointer is used on the next lines, so a missing template has to end the test here
        // instead of just being noted.
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->content, c.content);
        EXPECT_EQ(call->raw, c.raw);
        if (std::string(c.engine) == "publii") {
            // The override becomes a partial named from its marker and the slug: "Header" and
            // "Spring Sale!" give header-spring-sale. The template path keeps the slug unchanged,
            // so the two spellings must not be mixed up.
            EXPECT_EQ(rig.exporter.partials["header-spring-sale"],
                      "<div>O <b>{{= page.title =}}</b></div>");
            EXPECT_NE(
                rig.exporter.find("override", "landing/Spring Sale!.tpl|header|header-spring-sale"),
                nullptr);
        }
    }
}

// Whether a search page is written depends on the adapter's setting: the two wordpress rows share
// the engine and the page and differ in that flag alone. The loop is expanded for wordpress, while
// for publii its markers stay in the output.
TEST_F(ConvertProject, SearchPagesByEngine) {
    struct Case {
        const char* engine;
        bool search_template;  // the adapter names the search template
        std::string path;      // "" when nothing is written
        std::string content;
    };
    const Case cases[] = {
        {"hugo", false, "", ""},
        {"wordpress", false, "", ""},
        {"wordpress", true, "search.tpl",
         "[main]\n<main data-moxal-block=\"main\"><ul>\n[for item in search count=1]\n"
         "<li>{{= item.title =}}</li>\n[end for]\n</ul></main>\n[/main]\n"},
        {"publii", true, "search.tpl",
         "[main]\n<main><ul data-moxal-loop=\"search\"><li data-moxal-bind=\"title\">r</li></ul>"
         "</main>\n[/main]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        file("search.html",
             "<body><nav data-moxal-partial=\"nav\">N</nav>"
             "<main data-moxal-block=\"main\"><ul data-moxal-loop=\"search\">"
             "<li data-moxal-bind=\"title\">r</li></ul></main></body>");
        manifest(std::string(R"({"engine": ")") + c.engine +
                 R"(", "pages": [{"path": "search.html", "role": "search"}]})");
        Rig rig(c.engine);
        // Must be set before the run, because the converter decides from it whether the search
        // page is written.
        rig.adapter.caps.out_search_template = c.search_template;
        run(rig);
        if (c.path.empty()) {
            // The page's nav must not be registered either. A skipped search page that left a
            // partial behind would add a file that nothing in the theme uses.
            EXPECT_TRUE(rig.exporter.templates.empty());
            EXPECT_TRUE(rig.exporter.partials.empty());
        } else {
            EXPECT_EQ(rig.exporter.templates[c.path], c.content);
            EXPECT_EQ(rig.exporter.partials["nav"], "<nav>N</nav>");
        }
    }
}

// The input is empty, so what remains are the steps that run for any project plus those an engine
// opts into. Their place counts as well: the project name and asset renames come before the
// fallbacks, the screenshot and finalize after the metadata.
TEST_F(ConvertProject, OptionalExporterStepsByEngine) {
    struct Case {
        const char* engine;
        Strings calls;
    };
    const Case cases[] = {
        {"hugo", {"init", "fallbacks", "metadata my-theme"}},
        {"astro", {"init", "fallbacks", "metadata my-theme", "finalize"}},
        {"wordpress", {"init", "fallbacks", "metadata my-theme", "screenshot", "finalize"}},
        {"publii",
         {"init", "project-name my-theme", "asset-renames", "fallbacks", "metadata my-theme",
          "screenshot", "finalize"}},
    };
    for (const Case& c : cases) {
        manifest(std::string(R"({"engine": ")") + c.engine + "\"}");
        std::filesystem::create_directories(input());
        Rig rig(c.engine);
        // The empty project name makes the converter fall back to the last part of the theme path,
        // "my-theme", which shows in the metadata call.
        run(rig, "");
        EXPECT_EQ(rig.exporter.call_names(), c.calls) << c.engine;
        if (std::string(c.engine) == "publii") {
            // No asset exists in the input, so this pair comes from the test doubles. The check is
            // that the renames reach the adapter unchanged.
            EXPECT_EQ(rig.adapter.received_renames,
                      (AssetRenames{{"assets/a b.png", "assets/a-b.png"}}));
        }
    }
}

// The sources arrive in processing order: home, single, landing, search. The section list is
// converted too but is not recorded. The ignored main element is removed before the page is
// recorded; otherwise "gone" would appear, and the wrong element might be taken as the main one.
TEST_F(ConvertProject, SourceHtmlIsRecordedForSinglePagesOnly) {
    file("index.html", "<main data-moxal-block=\"ignore\">gone</main><main>home</main>");
    file("page.html", "<main>page</main>");
    file("blog/list.html", "<main>list</main>");
    file("promo.html", "<p>promo</p>");
    file("search.html", "<p>search</p>");
    manifest(R"({"engine": "publii", "folders": [{"path": "blog", "role": "section"}],
        "pages": [{"path": "index.html", "role": "home"},
                  {"path": "promo.html", "role": "landing_page"},
                  {"path": "search.html", "role": "search"}]})");
    Rig rig("publii");
    run(rig);
    EXPECT_EQ(rig.exporter.recorded_sources,
              (Strings{"<main>home</main>", "<main>page</main>", "<p>promo</p>", "<p>search</p>"}));
}

// The paths are cleaned before they are joined to the source root: "./media/img/" loses its dot
// and trailing slash, and the backslash in the last entry becomes a folder separator. The order is
// that of the manifest. None of these folders exists on disk, so the converter hands the paths on
// without requiring them.
TEST_F(ConvertProject, StaticFoldersAreCopiedInOrderUnderTheSourceRoot) {
    std::filesystem::create_directories(input() / "site");
    manifest(R"({"engine": "hugo", "inputRoot": "site",
        "staticFolders": [{"path": "css"}, {"path": "./media/img/"}, {"path": "assets\\fonts"}]})");
    Rig rig;
    run(rig);
    const std::filesystem::path root = input() / "site";
    EXPECT_EQ(rig.exporter.call_names(), (Strings{"init", "static " + (root / "css").string(),
                                                  "static " + (root / "media" / "img").string(),
                                                  "static " + (root / "assets" / "fonts").string(),
                                                  "fallbacks", "metadata My Theme"}));
}

}  // namespace
}  // namespace moxal::test
