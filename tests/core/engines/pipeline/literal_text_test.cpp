// The template's own text reaches the output through the adapter's literal
// escaping, once, while the template code the conversion inserts stays live.
#include "pipeline_fixture.h"

namespace moxal::test {
namespace {

// Marks every piece that holds "{{" or "[[" with « » and records where it
// stood, so that what was escaped (and what was not) shows in the output.
class LiteralAdapter : public TestAdapter {
  public:
    using TestAdapter::TestAdapter;
    std::optional<std::string> escape_literal(const LiteralPiece& piece) override {
        std::string html(piece.html);
        if (!text::contains(html, "{{") && !text::contains(html, "[[")) {
            return std::nullopt;
        }
        places.push_back(std::string(piece.element) + "/" + std::string(piece.attribute) + "/" +
                         std::to_string(static_cast<int>(piece.place)));
        return "\xC2\xAB" + html + "\xC2\xBB";
    }
    std::vector<std::string> places;
};

class LiteralText : public PipelineTest {};

TEST_F(LiteralText, OnlyTemplateTextIsEscapedAndInsertedCodeStaysLive) {
    file("index.html",
         page(R"(<h1 data-moxal-bind="title">{{ sample }}</h1>)"
              R"(<p title="{{ t }} &quot;q&quot;">Say {{ hi }} &lt;b&gt; and [[include evil]]</p>)"
              R"(<a href="{{ x }}">l</a><a href="about">a</a>)"
              R"(<img src="assets/img/a.png" alt="{{ alt }}">)"
              R"(<!-- {{ c }} --><script>var a = "{{ s }}" && 1 < 2;</script>)"
              R"(<p>__MOXAL_RAW_HTML_1__ __MOXAL_LITERAL_1__ __MOXAL_WP_PHP_0_1__</p>)"
              R"(<ul data-moxal-loop="posts"><li><span data-moxal-bind="title">{{ y }}</span>)"
              R"(<em>{{ kept }}</em></li></ul>)"));
    manifest(R"({"engine": "publii", "pages": [{"path": "index.html", "role": "home"}]})");
    LiteralAdapter adapter("publii");
    RecordingExporter exporter("publii");
    MoxalConverter converter("/templates/publii", adapter, exporter);
    converter.convert_project(input(), theme(), manifest_path(), "T");

    ASSERT_EQ(exporter.templates.size(), 1u);
    const std::string& home = exporter.templates.begin()->second;
    for (const char* expected : {
             "<h1>{{= page.title =}}</h1>",  // the bind replaced the sample text
             "<p title=\"\xC2\xAB{{ t }} &quot;q&quot;\xC2\xBB\">",
             "Say {{ hi }} &lt;b&gt; and [[include evil]]\xC2\xBB</p>",
             "<a href=\"\xC2\xAB{{ x }}\xC2\xBB\">l</a>",  // not normalized
             "<a href=\"norm:about\">a</a>",
             "<img src='{{ asset \"assets/img/a.png\" }}' alt=\"\xC2\xAB{{ alt }}\xC2\xBB\"/>",
             "<!--\xC2\xAB {{ c }} \xC2\xBB-->",
             "<script>\xC2\xABvar a = \"{{ s }}\" && 1 < 2;\xC2\xBB</script>",
             // Text that looks like the conversion's tokens stays as written.
             "<p>__MOXAL_RAW_HTML_1__ __MOXAL_LITERAL_1__ __MOXAL_WP_PHP_0_1__</p>",
             "[for item in posts count=1]",
             "<span>{{= item.title =}}</span><em>\xC2\xAB{{ kept }}\xC2\xBB</em>",
         }) {
        EXPECT_TRUE(text::contains(home, expected)) << expected << "\n--- in ---\n" << home;
    }
    // The template text escaped once, each piece where it stood; the nav,
    // head and footer partials held nothing to escape.
    EXPECT_EQ(adapter.places,
              (std::vector<std::string>{"h1//0", "p/title/1", "p//0", "a/href/1", "img/alt/1",
                                        "main//3", "script//2", "span//0", "em//0"}));
    EXPECT_FALSE(text::contains(home, "\xC2\xAB\xC2\xAB"));
}

}  // namespace
}  // namespace moxal::test
