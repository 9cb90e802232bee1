// Inputs the data files cannot hold (line ends, NUL) and inputs too large
// for them (deep nesting, long runs).
#include <gtest/gtest.h>

#include <string>

#include "core/html/node.h"

namespace moxal::html {
namespace {

TEST(ParseInput, LineEndsReadAsLineFeeds) {
    EXPECT_EQ(reserialize("<p>a\r\nb\rc</p>\r\n<script>x\r\n</script>"),
              "<p>a\nb\nc</p>\n<script>x\n</script>");
    EXPECT_EQ(reserialize("<a title=\"1\r\n2\">x</a>\r"), "<a title=\"1\n2\">x</a>\n");
    // A carriage return from a reference is written as one: bare, it would
    // read back as a line feed.
    EXPECT_EQ(reserialize("a&#13;b<p title='&#xD;'>"), "a&#13;b<p title=\"&#13;\"></p>");
    EXPECT_EQ(Document::parse("&#13;")->root()->text(), "\r");
}

TEST(ParseInput, NullCharacters) {
    using namespace std::string_literals;
    EXPECT_EQ(reserialize("a\0b"s), "ab");  // dropped in HTML text
    EXPECT_EQ(reserialize("<p title=\"a\0\">x</p>"s), "<p title=\"a\xEF\xBF\xBD\">x</p>");
    EXPECT_EQ(reserialize("<script>a\0</script>"s), "<script>a\xEF\xBF\xBD</script>");
    EXPECT_EQ(reserialize("<svg><text>a\0</text></svg>"s), "<svg><text>a\xEF\xBF\xBD</text></svg>");
    EXPECT_EQ(reserialize("<!--a\0-->"s), "<!--a\xEF\xBF\xBD-->");
    // CDATA (only in svg and math) takes a NULL as their text does: written
    // raw it would read back as U+FFFD.
    EXPECT_EQ(reserialize("<svg><text><![CDATA[a\0b]]>\0</text></svg>"s),
              "<svg><text>a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD</text></svg>");
    EXPECT_EQ(reserialize("<math><![CDATA[\0"s), "<math>\xEF\xBF\xBD</math>");
}

TEST(ParseInput, EmptyAndTextOnly) {
    EXPECT_EQ(reserialize(""), "");
    EXPECT_EQ(reserialize("just text"), "just text");
    EXPECT_EQ(reserialize("\n\n"), "\n\n");
}

TEST(ParseInput, DeepNestingWithoutRecursion) {
    const int depth = 200000;
    std::string html;
    for (int i = 0; i < depth; ++i) {
        html += "<div>";
    }
    html += "x";
    std::string expected = html;
    for (int i = 0; i < depth; ++i) {
        expected += "</div>";
    }
    auto doc = Document::parse(html);
    EXPECT_EQ(doc->html(), expected);
    EXPECT_EQ(doc->root()->text(), "x");
    EXPECT_EQ(doc->root()->find_all_tag("div").size(), static_cast<std::size_t>(depth));
    Node* copy = doc->root()->first_child()->clone();
    EXPECT_EQ(copy->outer_html(), expected);
}

TEST(ParseInput, LongTextAndAttributeRuns) {
    const std::string text(100000, 'a');
    const std::string value(100000, 'v');
    EXPECT_EQ(reserialize("<p title=" + value + ">" + text + "&amp;</p>"),
              "<p title=\"" + value + "\">" + text + "&amp;</p>");
}

TEST(ParseInput, ManyStrayEndTagsInDeepDocument) {
    std::string html;
    for (int i = 0; i < 20000; ++i) {
        html += "<span>";
    }
    for (int i = 0; i < 20000; ++i) {
        html += "</b>";  // never open: each is dropped without a long search
    }
    EXPECT_EQ(Document::parse(html)->root()->find_all_tag("span").size(), 20000u);
}

}  // namespace
}  // namespace moxal::html
