// Source preparation, partial extraction, scaffold layout, content body
// collapse, head title and block markers.
#include <gtest/gtest.h>

#include "test_engine.h"

namespace moxal::test {
namespace {

// A row for tests that run on a default Rig, which is why it names no engine.
struct TextCase {
    const char* name;
    std::string input;
    std::string expected;
};

// Two things remove an element: an ignore marker, trimmed and compared without regard to case, and
// the class token d-none. The exceptions belong to d-none alone, so an id saves a hidden message
// but not a block marked ignore.
TEST(PrepareSourceHtml, RemovesIgnoredElementsOnly) {
    // Classes are compared token by token, so d-none-md is not d-none. Next to d-none, d-lg-flex
    // keeps the element because it shows it on large screens; d-print-block and d-md-none do not,
    // since neither makes it visible on a screen.
    const TextCase cases[] = {
        {"ignore marker in capitals with spaces",
         R"(<div><p data-moxal-block=" IGNORE ">x</p><p>y</p></div>)", "<div><p>y</p></div>"},
        {"d-none among other class tokens", R"(<div><p class="a d-none b">x</p><p>y</p></div>)",
         "<div><p>y</p></div>"},
        {"a token that merely begins with d-none stays", R"(<p class="d-none-md">x</p>)",
         R"(<p class="d-none-md">x</p>)"},
        {"ignored element inside an ignored one",
         R"(<div data-moxal-block="ignore"><p class="d-none">x</p></div><b>k</b>)", "<b>k</b>"},
        {"d-none with a responsive display class shows on larger screens: kept",
         R"(<nav class="d-none d-lg-flex">n</nav><p class="d-none d-xxl-inline-block">w</p>)",
         R"(<nav class="d-none d-lg-flex">n</nav><p class="d-none d-xxl-inline-block">w</p>)"},
        {"d-none with an id a script can reveal: kept",
         R"(<div class="d-none" id="submitSuccessMessage">Sent</div>)",
         R"(<div class="d-none" id="submitSuccessMessage">Sent</div>)"},
        {"d-none hidden on every screen: removed",
         R"(<p class="d-none d-print-block">x</p><p class="d-none d-md-none">y</p><b>k</b>)",
         "<b>k</b>"},
        {"an id does not keep an ignored block",
         R"(<div data-moxal-block="ignore" id="x">x</div><b>k</b>)", "<b>k</b>"},
        {"other block markers stay", R"(<main data-moxal-block="main">m</main>)",
         R"(<main data-moxal-block="main">m</main>)"},
        {"empty text", "", ""},
    };
    for (const TextCase& c : cases) {
        Rig rig;
        EXPECT_EQ(rig.rewriter.prepare_source_html(c.input), c.expected) << c.name;
    }
}

// A row gives the page, the options and the names already known, and expects the main content
// together with the partials that were new.
struct ExtractCase {
    const char* name;
    std::string html;
    // Empty braces take the defaults, under which the chosen element gives its inner HTML without
    // its own tag.
    ExtractOptions options;
    std::vector<std::string> registered;  // names already in the register
    std::string main;
    // Compared as a whole list, so order matters too: an outer partial comes before the one nested
    // in it.
    std::vector<PartialRegister::Entry> partials;
};

// Ignored elements go first, then partials turn into includes and are recorded, then the main
// content is chosen. The choice tries the exact marker "main", then a main element, then, if its
// wrapper is to be preserved, a content block, and at last the element with the longest text.
// Collecting the body remainder returns the body's child elements instead, leaving out the
// includes.
TEST(ExtractPartialsAndMain, FindsPartialsAndMainContent) {
    // In the fallback, "abc" and "xyz" are equally long, so the section that comes first wins and
    // gives `<p>abc</p>`. Script text is not measured: "short" beats a div whose visible text is
    // only "x". A nested partial is stored twice, once within its parent with its attribute still
    // on it and once by itself without the attribute.
    const ExtractCase cases[] = {
        {"the first of two partials with one name wins; both become includes",
         R"(<div data-moxal-block="main"><nav data-moxal-partial="nav"><a href="/">One</a></nav>)"
         R"(<p>Hi</p><nav data-moxal-partial=" nav ">Two</nav></div>)",
         {},
         {},
         "[[include nav]]<p>Hi</p>[[include nav]]",
         {{"nav", R"(<nav><a href="/">One</a></nav>)"}}},
        {"other attributes stay on the partial",
         R"(<main><footer class="f" data-moxal-partial="footer" id="x">F</footer></main>)",
         {},
         {},
         "[[include footer]]",
         {{"footer", R"(<footer class="f" id="x">F</footer>)"}}},
        {"an empty partial name leaves the element and its attribute",
         R"(<div data-moxal-block="main"><aside data-moxal-partial=" ">x</aside></div>)",
         {},
         {},
         R"(<aside data-moxal-partial=" ">x</aside>)",
         {}},
        {"a nested partial stays in its outer partial and is recorded too",
         R"(<main><header data-moxal-partial="header"><nav data-moxal-partial="nav">N</nav>)"
         R"(</header></main>)",
         {},
         {},
         "[[include header]]",
         {{"header", R"(<header><nav data-moxal-partial="nav">N</nav></header>)"},
          {"nav", "<nav>N</nav>"}}},
        {"registered names are replaced but not recorded",
         R"(<main><nav data-moxal-partial="nav">N</nav><footer data-moxal-partial="footer">F)"
         R"(</footer></main>)",
         {},
         {"nav"},
         "[[include nav]][[include footer]]",
         {{"footer", "<footer>F</footer>"}}},
        {"body remainder: direct child elements, without the includes and loose text",
         "<html><head><title>T</title></head><body>\n<nav data-moxal-partial=\"nav\">N</nav>\n"
         "<header>H</header>\ntext\n<section>S</section>\n<!-- c -->\n"
         "<footer data-moxal-partial=\"footer\">F</footer>\n</body></html>",
         {.collect_body_remainder = true},
         {},
         "<header>H</header>\n<section>S</section>",
         {{"nav", "<nav>N</nav>"}, {"footer", "<footer>F</footer>"}}},
        {"body remainder without a body: the whole document",
         "  <p>a</p>\n<p>b</p>  ",
         {.collect_body_remainder = true},
         {},
         "<p>a</p>\n<p>b</p>",
         {}},
        {"fallback: the element with the longest text",
         R"(<body><div class="wrap"><h1>Title</h1><p>Some longer text</p></div></body>)",
         {},
         {},
         "<h1>Title</h1><p>Some longer text</p>",
         {}},
        {"fallback: on equal length the first in document order",
         "<section><p>abc</p></section><div><p>xyz</p></div>",
         {},
         {},
         "<p>abc</p>",
         {}},
        {"fallback: script text does not count",
         "<div><p>short</p></div><div><script>a very long script text</script><p>x</p></div>",
         {},
         {},
         "<p>short</p>",
         {}},
        {"fallback without any candidate element: the whole document",
         "<html><body>  only text  </body></html>",
         {},
         {},
         "<html><body>  only text  </body></html>",
         {}},
        {"content wrapper preserved when there is no main",
         R"(<body><div data-moxal-block="content" class="c"><p>x</p></div></body>)",
         {.preserve_content_wrapper = true},
         {},
         R"(<div data-moxal-block="content" class="c"><p>x</p></div>)",
         {}},
        {"content wrapper not preserved: falls through to the longest text",
         R"(<body><div data-moxal-block="content"><p>x</p></div></body>)",
         {},
         {},
         "<p>x</p>",
         {}},
        {"main marker compared exactly",
         R"(<div data-moxal-block="Main"><p>a</p></div><main><p>b</p></main>)",
         {},
         {},
         "<p>b</p>",
         {}},
        {"main marker wins over the main element",
         R"(<main><p>a</p></main><div data-moxal-block="main"><p>b</p></div>)",
         {},
         {},
         "<p>b</p>",
         {}},
        {"main wrapper preserved",
         R"(<main class="m"> <p>a</p> </main>)",
         {.preserve_main_wrapper = true},
         {},
         R"(<main class="m"> <p>a</p> </main>)",
         {}},
        {"content wrapper flag keeps a marked main element whole",
         R"(<div data-moxal-block="main"><p>a</p></div>)",
         {.preserve_content_wrapper = true},
         {},
         R"(<div data-moxal-block="main"><p>a</p></div>)",
         {}},
        {"content wrapper flag: an unmarked main element gives its content",
         "<main><p>a</p></main>",
         {.preserve_content_wrapper = true},
         {},
         "<p>a</p>",
         {}},
        {"ignored elements are removed first",
         R"(<main><p class="d-none">x</p><p data-moxal-partial="p" data-moxal-block="ignore">)"
         R"(y</p><p>z</p></main>)",
         {},
         {},
         "<p>z</p>",
         {}},
        {"empty text", "", {.collect_body_remainder = true}, {}, "", {}},
    };
    for (const ExtractCase& c : cases) {
        Rig rig;
        PartialRegister registered;
        for (const std::string& name : c.registered) {
            // The stored text differs from the text in the page, and the name must be missing from
            // the result: a registered partial becomes an include but is not recorded again.
            registered.add(name, "old");
        }
        Extraction result = rig.rewriter.extract_partials_and_main(c.html, &registered, c.options);
        EXPECT_EQ(result.main, c.main) << c.name;
        // The result holds only the partials this call added, so for a registered name the
        // expected list has no entry.
        EXPECT_EQ(result.partials.entries(), c.partials) << c.name;
    }
}

// Without a register, repeated names within one call are still merged: both elements become
// includes, and the text of the first is the one recorded.
TEST(ExtractPartialsAndMain, WithoutRegisterEveryNameIsNew) {
    Rig rig;
    Extraction result = rig.rewriter.extract_partials_and_main(
        R"(<main><b data-moxal-partial="a">1</b><i data-moxal-partial="a">2</i></main>)", nullptr);
    EXPECT_EQ(result.main, "[[include a]][[include a]]");
    // Stops the test before the lookup below is dereferenced if nothing was recorded.
    ASSERT_EQ(result.partials.size(), 1u);
    EXPECT_EQ(*result.partials.find("a"), "<b>1</b>");
}

// Brings together what the layout builder has to treat in different ways: two partials, one of
// which also carries a block marker, a marked main element and a stylesheet with a relative path.
const std::string kHomePage =
    "<!DOCTYPE html>\n<html><head><title>Home</title>"
    "<link rel=\"stylesheet\" href=\"assets/css/site.css\"></head>\n"
    "<body><nav data-moxal-partial=\"nav\"><a data-moxal-link=\"about.html\">About</a></nav>"
    "<main data-moxal-block=\"main\" class=\"x\"><p>Body</p></main>"
    "<footer data-moxal-partial=\"footer\" data-moxal-block=\"preserve\">F</footer></body></html>";

// Unlike the extraction above, this keeps the page and empties its main element. The tag and its
// class stay, the block marker goes and the engine's placeholder takes the place of the content.
// The footer becomes an include although it is marked preserve.
TEST(BuildScaffoldLayout, KeepsThePageAroundThePlaceholder) {
    Rig rig;
    // The stylesheet path is wrapped in the engine's asset expression. That expression contains
    // double quotes, which is why the href comes out in single quotes.
    EXPECT_EQ(rig.rewriter.build_scaffold_layout(kHomePage).text,
              "<!DOCTYPE html>\n<html><head><title>Home</title>"
              "<link rel=\"stylesheet\" href='{{ asset \"assets/css/site.css\" }}'/></head>\n"
              "<body>[[include nav]]<main class=\"x\">\n{{ block \"main\" . }}{{ end }}\n</main>"
              "[[include footer]]</body></html>");
}

// The element to empty is sought in steps: a marked content block comes before a main element, and
// without either of them the whole body is emptied. With no body there is nowhere to put the
// placeholder, and the input comes back unchanged.
TEST(BuildScaffoldLayout, ChoosesTheMainElementAndPlaceholderByEngine) {
    struct Case {
        const char* engine;
        std::string html;
        std::string expected;
    };
    // In the first row the content div receives the placeholder and the main element after it
    // keeps its "m". In the last row the blank partial name leaves the outer div in place, yet the
    // partial inside it is still replaced.
    const Case cases[] = {
        {"hugo", R"(<body><div data-moxal-block="content">c</div><main>m</main></body>)",
         "<body><div>\n{{ block \"main\" . }}{{ end }}\n</div><main>m</main></body>"},
        {"eleventy", "<body><p>x</p><main>m</main></body>",
         "<body><p>x</p><main>\n{{ content }}\n</main></body>"},
        {"jekyll", "<html><body><p>x</p></body></html>",
         "<html><body>\n{{ content }}\n</body></html>"},
        {"publii", "<body><main>m</main></body>", "<body><main>\n[layout slot]\n</main></body>"},
        {"hugo", "<p>no body</p>", "<p>no body</p>"},
        {"hugo", R"(<div data-moxal-partial=" "><p data-moxal-partial="p">x</p></div>)",
         "<div data-moxal-partial=\" \">[[include p]]</div>"},
    };
    for (const Case& c : cases) {
        Rig rig(c.engine);
        EXPECT_EQ(rig.rewriter.build_scaffold_layout(c.html).text, c.expected)
            << c.engine << ": " << c.html;
    }
}

// Child elements of the content body that have to be kept stay, and everything else makes way for
// a single placeholder. The markers that guide this remain in the output, so collapsing has to
// come before strip_all_block_markers: without them the text would pass through unchanged.
TEST(CollapseContentBody, LeavesKeptElementsAndOnePlaceholder) {
    // The placeholder with the line breaks set around it, shared by the rows below.
    const std::string p = "\n{{ .Content }}\n";
    // In the first row the heading stays because of its bind, then a, b, the comment and the loose
    // text give way to the placeholder. The figure stays, and c is dropped without a second
    // placeholder. With a content slot, the placeholder goes inside the slot and removal stops at
    // the next kept element: x and y go, but z after the aside stays.
    const TextCase cases[] = {
        {"kept heading, two plain, kept figure, plain",
         R"(<article data-moxal-block="content-body"><h1 data-moxal-bind="title">T</h1>)"
         "\n<p>a</p><p>b</p><!-- c -->text<figure data-moxal-block=\"preserve\">F</figure><p>c</p>"
         "</article>",
         R"(<article data-moxal-block="content-body"><h1 data-moxal-bind="title">T</h1>)" + p +
             R"(<figure data-moxal-block="preserve">F</figure></article>)"},
        {"all children plain", R"(<div data-moxal-block="content-body"><p>a</p><p>b</p></div>)",
         R"(<div data-moxal-block="content-body">)" + p + "</div>"},
        {"no child elements", R"(<div data-moxal-block="content-body">just text</div>)",
         R"(<div data-moxal-block="content-body">)" + p + "</div>"},
        {"all children kept: no placeholder",
         R"(<div data-moxal-block="content-body"><p data-moxal-block="protected">a</p></div>)",
         R"(<div data-moxal-block="content-body"><p data-moxal-block="protected">a</p></div>)"},
        {"a child holding a bind is kept",
         R"(<div data-moxal-block="content-body"><div><span data-moxal-bind="date">d</span>)"
         "</div><p>x</p></div>",
         R"(<div data-moxal-block="content-body"><div><span data-moxal-bind="date">d</span>)"
         "</div>" +
             p + "</div>"},
        {"slot: plain followers removed up to a kept one",
         R"(<div data-moxal-block="content-body"><div data-moxal-block="content-slot"><p>old)"
         R"(</p></div><p>x</p><p>y</p><aside data-moxal-block=" Preserve ">keep</aside><p>z</p>)"
         "</div>",
         R"(<div data-moxal-block="content-body"><div data-moxal-block="content-slot">)" + p +
             R"(</div><aside data-moxal-block=" Preserve ">keep</aside><p>z</p></div>)"},
        {"content wrapper with a protected element",
         R"(<section data-moxal-block="content"><h1>T</h1><div data-moxal-block="protected">)"
         "<p>x</p></div></section>",
         R"(<section data-moxal-block="content"><h1>T</h1><div data-moxal-block="protected">)" + p +
             "</div></section>"},
        {"protected is compared exactly as the placeholder target",
         R"(<section data-moxal-block="content"><div data-moxal-block="Protected">x</div>)"
         "</section>",
         R"(<section data-moxal-block="content"><div data-moxal-block="Protected">x</div>)"
         "</section>"},
        {"content wrapper without protected element",
         R"(<section data-moxal-block="content"><p>x</p></section>)",
         R"(<section data-moxal-block="content"><p>x</p></section>)"},
        {"no markers at all", "<p>x</p>", "<p>x</p>"},
    };
    for (const TextCase& c : cases) {
        Rig rig;
        EXPECT_EQ(rig.rewriter.collapse_content_body_to_dot_content(c.input), c.expected) << c.name;
    }
}

// The placeholder text comes from the engine's adapter, while the line breaks around it are the
// same as for the default engine.
TEST(CollapseContentBody, UsesTheAdaptersContentPlaceholder) {
    Rig rig("wordpress");
    EXPECT_EQ(rig.rewriter.collapse_content_body_to_dot_content(
                  R"(<div data-moxal-block="content-body"><p>a</p></div>)"),
              "<div data-moxal-block=\"content-body\">\n[content slot]\n</div>");
}

// Both searches cover the element itself and everything below it. The keep words are trimmed and
// compared without regard to case, unlike the exact "protected" that collapsing wants as its
// target. A bind counts even with an empty key, although apply_binds_in_html writes nothing for a
// blank one.
TEST(KeepMarkers, CountMarkersAndBindsAtAnyDepth) {
    struct Case {
        std::string html;
        bool keep_marker;
        bool bind;
    };
    const Case cases[] = {
        {R"(<p data-moxal-block="preserve">x</p>)", true, false},
        {R"(<p data-moxal-block=" PROTECTED ">x</p>)", true, false},
        {R"(<div><p><b data-moxal-block="preserve">x</b></p></div>)", true, false},
        {R"(<p data-moxal-block="main">x</p>)", false, false},
        {R"(<div><span data-moxal-bind="t">x</span></div>)", false, true},
        {R"(<p data-moxal-bind="">x</p>)", false, true},
        {"<p>x</p>", false, false},
    };
    for (const Case& c : cases) {
        auto doc = html::Document::parse(c.html);
        // Refers to a node of the parsed document, so `doc` has to outlive the checks below.
        const html::Node& element = *doc->root()->element_children().front();
        EXPECT_EQ(has_keep_marker(element), c.keep_marker) << c.html;
        EXPECT_EQ(has_bind(element), c.bind) << c.html;
        // An element is kept for either reason, so this value follows from the other two columns
        // and needs none of its own.
        EXPECT_EQ(should_keep(element), c.keep_marker || c.bind) << c.html;
    }
}

TEST(HeadTitleAndMarkers, RewriteTitleAndStripMarkers) {
    Rig rig;
    // Only the first title is rewritten, and all it held is replaced, the inner tag included.
    EXPECT_EQ(rig.rewriter.rewrite_head_title_if_present(
                  "<head><title>Old <b>x</b></title><title>2</title><meta charset=utf-8></head>"),
              "<head><title>{{ title }}</title><title>2</title><meta charset=\"utf-8\"/></head>");
    // No title is added where there is none. The meta tag still changes, because the head is
    // parsed and written out again with quotes and a closing slash.
    EXPECT_EQ(rig.rewriter.rewrite_head_title_if_present("<head><meta charset=utf-8></head>"),
              "<head><meta charset=\"utf-8\"/></head>");
    // Block markers go at every depth and whatever their value, while binds stay, since they are a
    // different attribute.
    EXPECT_EQ(rig.rewriter.strip_all_block_markers(
                  R"(<div data-moxal-block="main"><p data-moxal-block="preserve" class="a">x</p>)"
                  R"(<p data-moxal-bind="t">y</p></div>)"),
              R"(<div><p class="a">x</p><p data-moxal-bind="t">y</p></div>)");
}

}  // namespace
}  // namespace moxal::test
