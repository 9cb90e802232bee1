// Where each element's start tag stood in the parsed text.
#include <gtest/gtest.h>

#include "core/html/node.h"

namespace moxal::html {
namespace {

struct Position {
    const char* tag;
    std::uint32_t line;
    std::uint32_t column;
};

std::vector<Position> positions(std::string_view html) {
    static thread_local std::unique_ptr<Document> doc;
    doc = Document::parse(html);
    std::vector<Position> out;
    for (const Node* n : doc->root()->descendants()) {
        out.push_back({n->tag().c_str(), n->source_line(), n->source_column()});
    }
    return out;
}

void expect_positions(std::string_view html, const std::vector<Position>& expected) {
    std::vector<Position> got = positions(html);
    ASSERT_EQ(got.size(), expected.size()) << html;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_STREQ(got[i].tag, expected[i].tag) << html;
        EXPECT_EQ(got[i].line, expected[i].line) << got[i].tag << " in " << html;
        EXPECT_EQ(got[i].column, expected[i].column) << got[i].tag << " in " << html;
    }
}

TEST(SourcePosition, LinesAndColumnsOfStartTags) {
    // Columns count characters: "é" is two bytes, one column.
    expect_positions("<div>\n  <p>é <b>x</b></p>\n</div>",
                     {{"div", 1, 1}, {"p", 2, 3}, {"b", 2, 8}});
    // CR LF and lone CR end lines like LF.
    expect_positions("<a>\r\n<b></b>\r<i></i>", {{"a", 1, 1}, {"b", 2, 1}, {"i", 3, 1}});
    // Comments, script text and attribute values with "<" and line ends
    // move the count on without making elements.
    expect_positions("<!-- <x>\n --><script>if (a<b) {}\n</script>\n<p title=\"<\n>\"><br></p>",
                     {{"script", 2, 5}, {"p", 4, 1}, {"br", 5, 4}});
}

TEST(SourcePosition, NodesMadeByEditsHaveNone) {
    auto doc = Document::parse("<p>x</p>");
    Node* made = doc->create_element("span");
    EXPECT_EQ(made->source_line(), 0u);
    EXPECT_EQ(made->source_column(), 0u);
}

}  // namespace
}  // namespace moxal::html
