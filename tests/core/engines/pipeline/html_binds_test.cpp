// A field holding HTML bound to a paragraph: the paragraph becomes a div, as
// the field's own paragraphs cannot stand inside it.
#include <gtest/gtest.h>

#include "test_engine.h"

namespace moxal::test {
namespace {

class HtmlFieldAdapter : public TestAdapter {
  public:
    using TestAdapter::TestAdapter;
    std::optional<bool> bind_holds_html(const std::string& key) override {
        return key == "summary";
    }
};

TEST(HtmlBinds, AParagraphHoldingHtmlBecomesADiv) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {R"(<p class="lead" data-moxal-bind="summary">x</p>)",
         R"(<div class="lead">{{ page.summary }}</div>)"},
        {R"(<p data-moxal-bind="title">x</p>)", R"(<p>{{ page.title }}</p>)"},
        {R"(<div data-moxal-bind="summary">x</div>)", R"(<div>{{ page.summary }}</div>)"},
        {R"(<span data-moxal-bind="summary">x</span>)", R"(<span>{{ page.summary }}</span>)"},
    };
    HtmlFieldAdapter adapter("hugo");
    RecordingExporter exporter("hugo");
    PageRewriter rewriter(adapter, exporter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(rewriter.apply_binds_in_html(c.input), c.expected);
    }
}

}  // namespace
}  // namespace moxal::test
