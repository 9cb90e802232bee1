// The pagination partial rendered from its markers.
#include "core/engines/publii/publii_pagination.h"

#include <gtest/gtest.h>

#include "publii_test_util.h"

namespace moxal {
namespace {

// Builds the guard that rendered partials are expected to carry, so nothing is drawn when there is
// no pagination. The newlines around the body are part of the exact comparison.
std::string wrapped(const std::string& body) {
    return "{{#if @pagination}}\n" + body + "\n{{/if}}\n";
}

// The "pages" container keeps its own tag, and its children give way to a loop modelled on the
// sample marked "page". In the Bootstrap case the current page becomes a span with the link's
// class, and the li around the sample is dropped. A sample that is itself an li is kept for the
// current page, while other pages become links. Digits are replaced but a leading zero stays: "01"
// turns into 0{{this}}.
TEST(PubliiPagination, MarkedPartsBecomePubliiPagination) {
    struct Case {
        const char* name;
        const char* partial;
        // Empty when the partial has nothing to render or is already guarded by {{#if
        // @pagination}}; the caller then has no new text to write.
        std::optional<std::string> rendered;
    } cases[] = {
        {"bootstrap page links",
         R"(<ul class="pagination" data-moxal-pagination="pages"><li class="page-item">)"
         R"(<a class="page-link" href="?p=1" data-moxal-pagination="page"> 1 </a></li>)"
         R"(<li class="page-item"><a class="page-link" href="?p=2">2</a></li></ul>)",
         wrapped(
             "<ul class=\"pagination\">\n{{#each @pagination.pages}}\n"
             "{{#isCurrentPage @pagination.currentPage this}}\n"
             "<span class=\"page-link\">{{this}}</span>\n{{else}}\n"
             "<a class=\"page-link\" href=\"{{pageUrl @pagination.context this}}\">{{this}}</a>\n"
             "{{/isCurrentPage}}\n{{/each}}\n</ul>")},
        {"numbers with a leading zero, sample as a list item",
         R"(<ol data-moxal-pagination="pages"><li data-moxal-pagination="page"><b>01</b></li></ol>)",
         wrapped("<ol>\n{{#each @pagination.pages}}\n"
                 "{{#isCurrentPage @pagination.currentPage this}}\n<li>0{{this}}</li>\n{{else}}\n"
                 "<a href=\"{{pageUrl @pagination.context this}}\">0{{this}}</a>\n"
                 "{{/isCurrentPage}}\n{{/each}}\n</ol>")},
        {"previous button",
         R"(<button class="btn" type="submit" disabled data-moxal-pagination="previous">&larr;</button>)",
         wrapped("{{#if @pagination.previousPage}}\n"
                 "<a class=\"btn\" href=\"{{@pagination.previousPageUrl}}\" aria-label=\"Previous "
                 "page\">←</a>\n{{else}}\n"
                 "<button class=\"btn\" type=\"submit\" disabled=\"\" aria-label=\"Previous "
                 "page\">←</button>\n{{/if}}")},
        {"next link with its own label",
         R"(<a href="page-2.html" aria-label="Go on" data-moxal-pagination=" Next ">Next <i></i></a>)",
         wrapped("{{#if @pagination.nextPage}}\n"
                 "<a href=\"{{@pagination.nextPageUrl}}\" aria-label=\"Go on\">Next <i></i></a>\n"
                 "{{else}}\n<span aria-label=\"Go on\">Next <i></i></span>\n{{/if}}")},
        {"button without type", R"(<button data-moxal-pagination="next">n</button>)",
         wrapped("{{#if @pagination.nextPage}}\n<a href=\"{{@pagination.nextPageUrl}}\" "
                 "aria-label=\"Next page\">n</a>\n{{else}}\n<button type=\"button\" disabled=\"\" "
                 "aria-label=\"Next page\">n</button>\n{{/if}}")},
        {"current and adjacent numbers",
         R"(<p><span class="c" data-moxal-pagination="current">3</span>)"
         R"(<a href="x" data-moxal-pagination="next-page">4</a>)"
         R"(<em data-moxal-pagination="previous-page">02</em>)"
         R"(<i data-moxal-pagination="other">o</i><a data-moxal-pagination="page">p</a></p>)",
         wrapped("<p><span class=\"c\">{{@pagination.currentPage}}</span>"
                 "{{#if @pagination.nextPage}}\n<a href=\"{{@pagination.nextPageUrl}}\">"
                 "{{@pagination.nextPage}}</a>\n{{/if}}"
                 "{{#if @pagination.previousPage}}\n<em>0{{@pagination.previousPage}}</em>\n{{/if}}"
                 "<i data-moxal-pagination=\"other\">o</i><a>p</a></p>")},
        {"pages container without a sample keeps its links",
         R"(<div data-moxal-pagination="pages"><a href="list.html">1</a></div>)",
         wrapped("<div><a href=\"list.html\">1</a></div>")},
        {"no markers, no links: stays static", R"(<nav><span>1</span></nav>)", std::nullopt},
        {"already Publii-ready",
         R"({{#if @pagination}}<a data-moxal-pagination="next"></a>{{/if}})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Previous and next controls get two branches: a link when that page exists, else a
        // disabled button or a span without href. The link branch drops type and disabled, and a
        // missing aria-label is filled in while "Go on" is kept. Adjacent numbers get no else
        // branch, so they vanish at the ends. An unknown marker such as "other" stays in place,
        // and a "page" sample outside a pages container merely loses its marker.
        EXPECT_EQ(publii::render_pagination(c.partial), c.rendered);
    }
}

TEST(PubliiPagination, UnmarkedSampleLinksBecomePageLinksInTheirMarkup) {
    // No markers here: the pagination class and the page links have to be enough. The first item
    // carries "active", and that class must end up on the current page alone.
    std::optional<std::string> out = publii::render_pagination(
        R"(<nav aria-label="Posts pages"><ul class="pagination mb-4">)"
        R"(<li class="page-item active"><a class="page-link" href="#!">1</a></li>)"
        R"(<li class="page-item"><a class="page-link" href="list.html">2</a></li></ul></nav>)");
    // The checks below read through the optional, so the test has to stop here if it is empty.
    ASSERT_TRUE(out);
    // The parts are searched for one by one, so their order in the output is not checked. The two
    // adjacent page addresses are expected although the sample shows only numbers.
    for (const char* part :
         {"{{#if @pagination}}", "<nav aria-label=\"Posts pages\">",
          "<ul class=\"pagination mb-4\">", "{{#each @pagination.pages}}",
          "href=\"{{pageUrl @pagination.context this}}\"",
          "{{#isCurrentPage @pagination.currentPage this}} active{{/isCurrentPage}}",
          "{{@pagination.nextPageUrl}}", "{{@pagination.previousPageUrl}}"}) {
        EXPECT_NE(out->find(part), std::string::npos) << part << "\n" << *out;
    }
    // The sample addresses must not survive, or readers would be sent to the static pages of the
    // design.
    EXPECT_EQ(out->find("list.html"), std::string::npos) << *out;
    EXPECT_EQ(out->find("#!"), std::string::npos) << *out;
}

TEST(PubliiPagination, PartialFileIsRewrittenOnlyWhenMarked) {
    fs_utils::TempDir tmp;
    // The partial ends in a newline; the result must not gain a blank line before the closing
    // {{/if}}.
    test::write(tmp.path() / "pagination.hbs", "<a data-moxal-pagination=\"current\">1</a>\n");
    publii::complete_pagination_partial(tmp.path());
    EXPECT_EQ(test::read(tmp.path() / "pagination.hbs"),
              "{{#if @pagination}}\n<a>{{@pagination.currentPage}}</a>\n{{/if}}\n");
    // A folder without a pagination partial is accepted and simply does nothing.
    publii::complete_pagination_partial(tmp.path() / "none");
}

}  // namespace
}  // namespace moxal
