// Conditionals, loops, binds and raw-HTML tokens.
#include <gtest/gtest.h>

#include "core/engines/bind_keys.h"
#include "test_engine.h"

namespace moxal::test {
namespace {

// One row of a table test: the engine picks the adapter, and the rewriter's output for `input`
// must equal `expected` byte for byte. Line breaks, attribute order and the closing slash of a
// rewritten img therefore all count.
struct EngineCase {
    const char* engine;
    // Shown when a row fails, but ApplyBinds also reads it as data: a name beginning with "a raw
    // bind inside" switches on an extra check there, so rewording that row turns the check off
    // without a failure.
    const char* name;
    std::string input;
    std::string expected;
};

// The element stays where it is and the adapter's two texts go in before and after it. The
// condition name is trimmed first, so " logged_in " gives "[if logged_in]". The marker attribute
// goes in every case, also when the name is blank or the engine supplies no texts.
TEST(ApplyConditionals, InsertsTheAdaptersTextsOrDropsTheMarker) {
    // Each text carries a line break on both sides. In the nested row the outer pair gives "\n[if
    // a]\n" and "\n[end if]\n" around the div, and the inner pair does the same around the p
    // within it.
    const EngineCase cases[] = {
        {"astro", "opening and closing around the element",
         R"(<div><p data-moxal-if=" logged_in " class="a">x</p></div>)",
         "<div>\n[if logged_in]\n<p class=\"a\">x</p>\n[end if]\n</div>"},
        {"astro", "both texts empty", R"(<p data-moxal-if="never">x</p>)", "<p>x</p>"},
        {"astro", "empty condition name", R"(<p data-moxal-if="  ">x</p>)", "<p>x</p>"},
        {"hugo", "engine without conditions", R"(<p data-moxal-if="x">x</p>)", "<p>x</p>"},
        {"publii", "nested conditions",
         R"(<div data-moxal-if="a"><p data-moxal-if="b">x</p></div>)",
         "\n[if a]\n<div>\n[if b]\n<p>x</p>\n[end if]\n</div>\n[end if]\n"},
    };
    for (const EngineCase& c : cases) {
        // A new Rig per row keeps state such as the raw-HTML token counter from running on between
        // rows.
        Rig rig(c.engine);
        EXPECT_EQ(rig.rewriter.apply_conditionals(c.input), c.expected) << c.name;
    }
}

// A loop element keeps its own tag, while its content is replaced by the opening text, one sample
// item and the closing text. Binds within that item are resolved here against `item`; binds
// outside a loop are left for apply_binds_in_html, which writes `page` expressions.
TEST(ApplyLoops, RepeatsOneBoundItem) {
    // The count comes from the samples: three cards without an item marker give count=3 and only
    // the first card survives. With data-moxal-item the marked element is the item, so its row
    // wrapper disappears and the unmarked sibling is not counted, giving count=1. A blank loop
    // name leaves the element untouched, whereas a loop element without child elements loses its
    // marker and gets no loop texts.
    const EngineCase cases[] = {
        {"hugo", "three sample cards without an item marker",
         R"(<div class="grid" data-moxal-loop="blog"><article class="card"><h2 )"
         R"(data-moxal-bind="title">A</h2></article> <article class="card"><h2>B</h2></article>)"
         R"(<!-- c --><article class="card"><h2>C</h2></article></div>)",
         "<div class=\"grid\">\n[for item in blog count=3]\n<article class=\"card\"><h2>"
         "{{ item.title }}</h2></article>\n[end for]\n</div>"},
        {"hugo", "marked item inside a row wrapper",
         R"(<section data-moxal-loop=" blog "><div class="row"><div class="col" data-moxal-item>)"
         R"(X</div><div class="col">Y</div></div></section>)",
         "<section>\n[for item in blog count=1]\n<div class=\"col\">X</div>\n[end for]\n"
         "</section>"},
        {"hugo", "loop element holding only text", R"(<ul data-moxal-loop="blog">nothing</ul>)",
         "<ul>nothing</ul>"},
        {"hugo", "empty loop name", R"(<ul data-moxal-loop=" "><li>a</li></ul>)",
         R"(<ul data-moxal-loop=" "><li>a</li></ul>)"},
        {"jekyll", "jekyll loops over the translated collection",
         R"(<div data-moxal-loop="posts" data-moxal-translate=" news "><p>a</p></div>)",
         "<div>\n[for item in news count=1]\n<p>a</p>\n[end for]\n</div>"},
        {"hugo", "other engines keep the translate attribute",
         R"(<div data-moxal-loop="posts" data-moxal-translate="news"><p>a</p></div>)",
         "<div data-moxal-translate=\"news\">\n[for item in posts count=1]\n<p>a</p>\n[end for]\n"
         "</div>"},
        {"hugo", "a loop inside the item stays unexpanded; its binds use the outer item",
         R"(<div data-moxal-loop="a"><div data-moxal-item><ul data-moxal-loop="b"><li )"
         R"(data-moxal-bind="x">1</li><li>2</li></ul></div></div>)",
         "<div>\n[for item in a count=1]\n<div><ul data-moxal-loop=\"b\"><li>{{ item.x }}</li>"
         "<li>2</li></ul></div>\n[end for]\n</div>"},
        {"hugo", "the item itself is bound",
         R"(<ul data-moxal-loop="tags"><li data-moxal-bind="name">t</li><li>u</li></ul>)",
         "<ul>\n[for item in tags count=2]\n<li>{{ item.name }}</li>\n[end for]\n</ul>"},
        {"hugo", "binds outside loops are not touched here",
         R"(<h1 data-moxal-bind="title">T</h1><ul data-moxal-loop="s"><li>x</li></ul>)",
         "<h1 data-moxal-bind=\"title\">T</h1><ul>\n[for item in s count=1]\n<li>x</li>\n"
         "[end for]\n</ul>"},
        {"publii", "an item replaced by raw HTML",
         R"(<ul data-moxal-loop="tags"><li data-moxal-bind="raw:tag">t</li></ul>)",
         "<ul>\n[for item in tags count=1]\n__MOXAL_RAW_HTML_1__\n[end for]\n</ul>"},
        {"hugo", "two loops side by side",
         R"(<ul data-moxal-loop="a"><li>1</li></ul><ol data-moxal-loop="b"><li>2</li></ol>)",
         "<ul>\n[for item in a count=1]\n<li>1</li>\n[end for]\n</ul><ol>\n[for item in b "
         "count=1]\n<li>2</li>\n[end for]\n</ol>"},
    };
    for (const EngineCase& c : cases) {
        Rig rig(c.engine);
        // The row with a loop inside the item fixes a limit: the inner ul keeps
        // data-moxal-loop="b" and both its samples, yet the bind on its first li already reads
        // `item.x` of the outer loop.
        EXPECT_EQ(rig.rewriter.apply_loops(c.input), c.expected) << c.name;
    }
}

// Each bind writes to one of two places: a source attribute, which leaves the element's content
// alone, or the text, which replaces everything inside the element. That decides what happens to
// nested binds: a link bound to its href still has its heading bound afterwards, while a heading
// bound as text loses the bound span it held.
TEST(ApplyBinds, WritesTheExpressionIntoTheRightPlace) {
    // Keys are trimmed, and a blank one leaves both element and attribute as they were. An
    // existing attribute is changed in place, a missing one is added at the end: `alt="a"` comes
    // before the new src. Adapter output is escaped as text, so the key `x&lt;y` is read as x<y
    // and written back as `&lt;`, never as the start of a tag.
    const EngineCase cases[] = {
        {"hugo", "img without src gets one", R"(<img data-moxal-bind="image" alt="a">)",
         R"(<img alt="a" src="{{ page.image }}"/>)"},
        {"hugo", "img src replaced in place", R"(<img src="x.png" data-moxal-bind="image">)",
         R"(<img src="{{ page.image }}"/>)"},
        {"hugo", "data-bg of a div", R"(<div data-bg="x.jpg" data-moxal-bind="hero">c</div>)",
         R"(<div data-bg="{{ page.hero }}">c</div>)"},
        {"hugo", "data-bg before src", R"(<div src="s" data-bg="b" data-moxal-bind="k"></div>)",
         R"(<div src="s" data-bg="{{ page.k }}"></div>)"},
        {"hugo", "span text", R"(<span data-moxal-bind=" summary ">1 May</span>)",
         "<span>{{ page.summary }}</span>"},
        {"hugo", "a heading bound as text drops a bound span inside",
         R"(<h1 data-moxal-bind="title">Hi <span data-moxal-bind="sub">s</span></h1>)",
         "<h1>{{ page.title }}</h1>"},
        {"hugo", "blank key leaves the element", R"(<p data-moxal-bind="  ">sample</p>)",
         R"(<p data-moxal-bind="  ">sample</p>)"},
        {"hugo", "a with href", R"(<a href="#" data-moxal-bind="url">Read</a>)",
         R"(<a href="{{ page.url }}">Read</a>)"},
        {"hugo", "a without href uses data-src", R"(<a data-src="x" data-moxal-bind="url">R</a>)",
         R"(<a data-src="{{ page.url }}">R</a>)"},
        {"hugo", "a without href bound as text", R"(<a data-moxal-bind="title">Read</a>)",
         "<a>{{ page.title }}</a>"},
        {"hugo", "a link keeps its href for a key that is no address",
         R"(<a href="cat.html" class="c" data-moxal-bind="category">News</a>)",
         R"(<a href="cat.html" class="c">{{ page.category }}</a>)"},
        {"hugo", "an address key on a link without href adds one",
         R"(<a data-moxal-bind="permalink">Read</a>)",
         R"(<a href="{{ page.permalink }}">Read</a>)"},
        {"hugo", "a link's background image goes to data-bg, not href",
         R"(<a href="#" data-bg="b.jpg" data-moxal-bind="image">x</a>)",
         R"(<a href="#" data-bg="{{ page.image }}">x</a>)"},
        {"hugo", "link around bound content binds the address, then the content",
         R"(<a href="post.html" data-moxal-bind="url"><h2 data-moxal-bind="title">T</h2></a>)",
         R"(<a href="{{ page.url }}"><h2>{{ page.title }}</h2></a>)"},
        {"hugo", "adapter text is written as text", R"(<b data-moxal-bind="x&lt;y">s</b>)",
         "<b>{{ page.x&lt;y }}</b>"},
        {"wordpress", "adapter formats attribute and text",
         R"(<img data-moxal-bind="image"><span data-moxal-bind="t">x</span>)",
         R"(<img src="{=page.image=}"/><span>{{= page.t =}}</span>)"},
        {"publii", "raw replacement and normal bind",
         R"(<div><time data-moxal-bind="raw:date">x</time><b data-moxal-bind="title">y</b></div>)",
         "<div>__MOXAL_RAW_HTML_1__<b>{{= page.title =}}</b></div>"},
        {"publii", "a raw bind inside an element bound as text leaves no token",
         R"(<h1 data-moxal-bind="title"><span data-moxal-bind="raw:x">s</span></h1>)",
         "<h1>{{= page.title =}}</h1>"},
    };
    for (const EngineCase& c : cases) {
        Rig rig(c.engine);
        EXPECT_EQ(rig.rewriter.apply_binds_in_html(c.input), c.expected) << c.name;
        // The output alone would not show a replacement registered for an element that was then
        // thrown away with its parent, so this row also looks at the list of replacements, which
        // has to be empty.
        if (std::string(c.name).starts_with("a raw bind inside")) {
            EXPECT_EQ(rig.rewriter.raw_html_replacements().size(), 0u);
        }
    }
}

// On a link, an address key (url, Link, author_url, href) selects href, while another key skips
// href and takes a source attribute if there is one. For `<a href="x" src="y">` the key url
// therefore gives href and title gives src. Elements other than links never get href here, even
// when they carry one.
TEST(ApplyBinds, SourceAttributeRules) {
    struct Case {
        std::string html;
        std::string key;
        // No value means that the expression becomes the element's text instead of an attribute.
        std::optional<std::string> attr;
    };
    // The key is compared without regard to case, as "Link" shows. Where several source attributes
    // are present, data-src comes before data-bg; the row "data-bg before src" in the test above
    // adds the next step of that order.
    const Case cases[] = {
        {"<img>", "image", "src"},
        {R"(<a href="x" src="y"></a>)", "url", "href"},
        {R"(<a href="x" src="y"></a>)", "title", "src"},
        {R"(<a href="x"></a>)", "category", std::nullopt},
        {R"(<a href="x"></a>)", "author_url", "href"},
        {R"(<a href="x"></a>)", "Link", "href"},
        {"<a></a>", "href", "href"},
        {"<a></a>", "title", std::nullopt},
        {"<a data-background=\"b\"></a>", "image", "data-background"},
        {R"(<div href="h" src="s"></div>)", "x", "src"},
        {R"(<div data-src="a" data-bg="b"></div>)", "x", "data-src"},
        {"<p></p>", "url", std::nullopt},
    };
    for (const Case& c : cases) {
        auto doc = html::Document::parse(c.html);
        // Every snippet has exactly one top-level element, which is why index 0 is enough; a row
        // without an element would read past the end of the list.
        EXPECT_EQ(bind_target_attribute(*doc->root()->element_children()[0], c.key), c.attr)
            << c.html << " " << c.key;
    }
}

// A bound date follows the sample's pattern; its datetime attribute takes the
// ISO date; an engine without a date expression prints its own.
TEST(ApplyBinds, DatesFollowTheSample) {
    // Worked samples: "March 4, 2025" becomes %B %-d, %Y, "4 Mar 2025" becomes %-d %b %Y, and in
    // "24/03/2025" the 24 can only be a day, giving %d/%m/%Y. The attribute form stays %Y-%m-%d
    // however the text is written. Text is replaced only where there was some, so an empty time
    // element stays empty.
    const EngineCase cases[] = {
        {"hugo", "long form", R"(<time data-moxal-bind="date">March 4, 2025</time>)",
         "<time>{{ page.date as %B %-d, %Y }}</time>"},
        {"hugo", "day first, numbers", R"(<span data-moxal-bind="publish_date">24/03/2025</span>)",
         "<span>{{ page.publish_date as %d/%m/%Y }}</span>"},
        {"hugo", "no recognisable date: the long form",
         R"(<span data-moxal-bind="date"><i class="bi"></i> Posted recently</span>)",
         "<span>{{ page.date as %B %-d, %Y }}</span>"},
        {"hugo", "datetime attribute and text",
         R"(<time datetime="2025-03-04" data-moxal-bind="date">4 Mar 2025</time>)",
         R"(<time datetime="{{ page.date as %Y-%m-%d }}">{{ page.date as %-d %b %Y }}</time>)"},
        {"hugo", "a source attribute takes the ISO date",
         R"(<div data-src="x" data-moxal-bind="date">March 4, 2025</div>)",
         R"(<div data-src="{{ page.date as %Y-%m-%d }}">March 4, 2025</div>)"},
        {"hugo", "an empty element with datetime keeps no text",
         R"(<time datetime="2025-03-04" data-moxal-bind="date"></time>)",
         R"(<time datetime="{{ page.date as %Y-%m-%d }}"></time>)"},
        {"wordpress", "the adapter's formatting applies to both",
         R"(<time datetime="x" data-moxal-bind="date">2025-03-04</time>)",
         R"(<time datetime="{=page.date as %Y-%m-%d=}">{{= page.date as %Y-%m-%d =}}</time>)"},
        {"unknown", "without the adapter member: expr_for_bind",
         R"(<time datetime="x" data-moxal-bind="date">March 4, 2025</time>)",
         R"(<time datetime="{{ page.date }}">{{ page.date }}</time>)"},
    };
    for (const EngineCase& c : cases) {
        Rig rig(c.engine);
        EXPECT_EQ(rig.rewriter.apply_binds_in_html(c.input), c.expected) << c.name;
    }
    Rig rig;
    // The same date rule holds inside a loop, with `item` in place of `page`: "Mar 4, 2025" has a
    // short month name and gives %b.
    EXPECT_EQ(rig.rewriter.apply_loops(
                  R"(<ul data-moxal-loop="blog"><li data-moxal-bind="date">Mar 4, 2025</li></ul>)"),
              "<ul>\n[for item in blog count=1]\n<li>{{ item.date as %b %-d, %Y }}</li>\n[end "
              "for]\n</ul>");
}

// One Rig serves all the calls on purpose. Numbers run on from call to call (1 and 2, then 3, then
// 4); if they began again, a token from an earlier fragment would be filled with a later
// fragment's text.
TEST(RawHtmlTokens, NumberedAcrossTheConversionAndReplacedAfterTheFixUp) {
    Rig rig("publii");
    std::string first = rig.rewriter.apply_binds_in_html(
        R"(<i data-moxal-bind="raw:a">1</i><i data-moxal-bind="raw:b">2</i>)");
    // Two tokens may touch, leaving four underscores between the numbers, and each must still be
    // recognised by itself.
    EXPECT_EQ(first, "__MOXAL_RAW_HTML_1____MOXAL_RAW_HTML_2__");
    std::string later = rig.rewriter.apply_binds_in_html(R"(<p data-moxal-bind="raw:c">3</p>)");
    EXPECT_EQ(later, "__MOXAL_RAW_HTML_3__");

    // The adapter's fix-up turns "[[include " into "{% include "; the raw
    // replacements arrive after it and keep their text.
    std::string token = rig.rewriter.raw_html_replacement_token("[[include raw]]");
    EXPECT_EQ(token, "__MOXAL_RAW_HTML_4__");
    // Only the "[[include nav" written directly in the text is changed by the fix-up. The
    // replacements for tokens 1 and 2 name the bind key and the tag of the element they stood for,
    // here a and b on an i element.
    EXPECT_EQ(rig.rewriter.postprocess("[[include nav]] " + token + " " + first),
              "{% include nav]] [[include raw]] <raw a tag=i><raw b tag=i>");
    // Only numbers 1 to 4 have been handed out, so 99 matches no replacement. It stays in the text
    // as it is, as does a token whose number is not a number.
    EXPECT_EQ(rig.rewriter.postprocess("__MOXAL_RAW_HTML_99__ __MOXAL_RAW_HTML_x__"),
              "__MOXAL_RAW_HTML_99__ __MOXAL_RAW_HTML_x__");
}

TEST(RawHtmlTokens, ReplacementsFollowTheOrderTheTokensWereMade) {
    Rig rig;
    // Token 1's text brings in token 2, which is replaced in its turn; token
    // 2's text brings back token 1, which has had its turn already.
    std::string one = rig.rewriter.raw_html_replacement_token("A(__MOXAL_RAW_HTML_2__)");
    // A fresh Rig counts from 1, which is why the first text could name token 2 before that token
    // existed.
    std::string two = rig.rewriter.raw_html_replacement_token("B(__MOXAL_RAW_HTML_1__)");
    EXPECT_EQ(rig.rewriter.postprocess(one), "A(B(__MOXAL_RAW_HTML_1__))");
    // Starting from token 2 followed by token 1, the turn of token 1 gives token 2 and A(token 2);
    // the turn of token 2 then fills both places with B(token 1). One pass through the tokens in
    // order also means that texts naming each other cannot loop for ever.
    EXPECT_EQ(rig.rewriter.postprocess(two + one),
              "B(__MOXAL_RAW_HTML_1__)A(B(__MOXAL_RAW_HTML_1__))");
}

// The two name arguments are trimmed, the attribute values are not: " blog " as an argument finds
// "blog" but passes over " blog" in the markup.
TEST(RetargetLoopName, RenamesExactMatchesOnly) {
    const std::string html =
        R"(<ul data-moxal-loop="blog"></ul><ul data-moxal-loop=" blog"></ul><ul data-moxal-loop="news"></ul>)";
    EXPECT_EQ(retarget_loop_name(html, " blog ", "posts"),
              R"(<ul data-moxal-loop="posts"></ul><ul data-moxal-loop=" blog"></ul>)"
              R"(<ul data-moxal-loop="news"></ul>)");
    // With a blank old or new name the input comes back as the same string. The unclosed tags show
    // it, because parsing and writing the text again would have closed them.
    EXPECT_EQ(retarget_loop_name("<p>unparsed <b>", "", "posts"), "<p>unparsed <b>");
    EXPECT_EQ(retarget_loop_name("<p>unparsed <b>", "blog", " "), "<p>unparsed <b>");
}

}  // namespace
}  // namespace moxal::test
