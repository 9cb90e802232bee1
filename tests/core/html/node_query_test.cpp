// Searches, navigation and text of the tree.
#include <gtest/gtest.h>

#include "core/html/node.h"

namespace moxal::html {
namespace {

// Queries parsed trees for elements, relatives, text, classes and output, without changing them
// except for one comment's data. The page below serves the search tests and one text test. It
// nests div "b" in div "a" to tell a node from its descendants, and its double space in a class,
// its comment and its script string are there to be split or skipped correctly. Expected text
// includes the page's own line ends and indentation, so reformatting the literal changes results.
const char* const kPage = R"(<!DOCTYPE html>
<html><head><title>Site &amp; co</title><style>p{}</style></head>
<body>
<div id="a" data-moxal-block="main"><p class="x  y">one <b>two</b></p><!-- no -->
  <div id="b" data-moxal-block="content"><span>three</span><script>var s = "no";</script></div>
</div>
<footer data-moxal-partial="footer">four</footer>
</body></html>)";

// Turns nodes into comparable labels, the tag plus "#id" where there is an id, so that the two
// divs read as "div#a" and "div#b".
std::vector<std::string> ids(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (const Node* n : nodes) {
        std::string id = n->tag();
        if (n->has_attr("id")) {
            id.append("#").append(n->attr_or("id"));
        }
        out.push_back(id);
    }
    return out;
}

TEST(NodeSearch, DescendantsInDocumentOrderExcludingSelf) {
    auto doc = Document::parse(kPage);
    Node* a = doc->root()->find_first_attr_equals("id", "a");
    EXPECT_EQ(ids(a->descendants()),
              (std::vector<std::string>{"p", "b", "div#b", "span", "script"}));
    EXPECT_EQ(ids(doc->root()->find_all_tag("div")), (std::vector<std::string>{"div#a", "div#b"}));
    EXPECT_EQ(doc->root()->find_first_tag("div"), a);
    // The search starts below the node it is called on, so from div "a" the first div is "b".
    EXPECT_EQ(a->find_first_tag("div")->attr_or("id"), "b");
    EXPECT_EQ(a->find_first_tag("footer"), nullptr);
    EXPECT_TRUE(a->find_all_tag("footer").empty());
}

TEST(NodeSearch, ByAttributePresenceAndValue) {
    auto doc = Document::parse(kPage);
    Node* root = doc->root();
    EXPECT_EQ(ids(root->find_all_with_attr("data-moxal-block")),
              (std::vector<std::string>{"div#a", "div#b"}));
    EXPECT_EQ(root->find_first_attr_equals("data-moxal-block", "content")->attr_or("id"), "b");
    // Attribute values are compared with case, so "Content" does not find "content".
    EXPECT_EQ(root->find_first_attr_equals("data-moxal-block", "Content"), nullptr);
    EXPECT_EQ(root->find_all_attr_equals("data-moxal-partial", "footer").size(), 1u);
    EXPECT_EQ(ids(root->find_all([](const Node& n) { return n.has_class("y"); })),
              (std::vector<std::string>{"p"}));
    // Searches offer only elements to the predicate, so one that asks for text finds nothing
    // although the page has plenty.
    EXPECT_EQ(root->find_first([](const Node& n) { return n.is_text(); }), nullptr);
}

TEST(NodeNavigation, ChildrenSiblingsAncestors) {
    auto doc = Document::parse("<ul><li>1</li> <li>2<b>x</b></li><!--c--><li>3</li></ul>");
    Node* ul = doc->root()->find_first_tag("ul");
    // Counts every kind of node: three li elements, the space after the first and the comment.
    EXPECT_EQ(ul->children().size(), 5u);
    const std::vector<Node*> items = ul->element_children();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->following_element_siblings(), (std::vector<Node*>{items[1], items[2]}));
    EXPECT_TRUE(items[2]->following_element_siblings().empty());
    Node* b = doc->root()->find_first_tag("b");
    EXPECT_EQ(b->ancestor("ul"), ul);
    EXPECT_EQ(b->ancestor("li"), items[1]);
    // ancestor() starts at the parent, so a node is not its own ancestor, whereas contains() below
    // does count the node itself.
    EXPECT_EQ(b->ancestor("b"), nullptr);
    // The input has no body tag, and the parser adds none.
    EXPECT_EQ(ul->ancestor("body"), nullptr);
    EXPECT_EQ(ul->first_child(), items[0]);
    EXPECT_TRUE(ul->last_child()->is(("li")));
    EXPECT_EQ(items[1]->prev_sibling()->data(), " ");
    EXPECT_TRUE(ul->contains(b));
    EXPECT_TRUE(ul->contains(ul));
    EXPECT_FALSE(b->contains(ul));
    EXPECT_TRUE(b->is_attached());
    EXPECT_TRUE(doc->root()->is_document());
}

TEST(NodeText, SkipsCommentsScriptAndStyle) {
    auto doc = Document::parse(kPage);
    Node* a = doc->root()->find_first_attr_equals("id", "a");
    // The comment and the script give nothing, but the line ends around them stay: "\n  " stands
    // before div "b" and "\n" after it.
    EXPECT_EQ(a->text(), "one two\n  three\n");
    EXPECT_EQ(a->text_pieces(),
              (std::vector<std::string_view>{"one ", "two", "\n  ", "three", "\n"}));
    EXPECT_EQ(doc->root()->find_first_tag("head")->text(), "Site & co");
}

TEST(NodeText, OfScriptTextAndEmptyElements) {
    auto doc = Document::parse("<script>a<b</script><p></p>t");
    // Script text is left out when an enclosing node is asked, as for the root below, but returned
    // when the script itself is asked.
    EXPECT_EQ(doc->root()->find_first_tag("script")->text(), "a<b");
    EXPECT_EQ(doc->root()->find_first_tag("p")->text(), "");
    EXPECT_EQ(doc->root()->last_child()->text(), "t");
    EXPECT_EQ(doc->root()->text(), "t");
}

TEST(NodeClasses, TokensOfTheClassAttribute) {
    // The tab separates tokens just as the spaces do, and "d-none-x" must not match "d-none",
    // since whole tokens are compared.
    auto doc = Document::parse("<p class=\" a\tb  d-none-x \">x</p><p>y</p>");
    const std::vector<Node*> ps = doc->root()->find_all_tag("p");
    EXPECT_EQ(ps[0]->class_list(), (std::vector<std::string>{"a", "b", "d-none-x"}));
    EXPECT_TRUE(ps[0]->has_class("b"));
    EXPECT_FALSE(ps[0]->has_class("d-none"));
    EXPECT_TRUE(ps[1]->class_list().empty());
}

TEST(NodeKinds, DataOfTextCommentAndDoctype) {
    auto doc = Document::parse("<!DOCTYPE html><!--c-->t");
    const std::vector<Node*> nodes = doc->root()->children();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->kind(), NodeKind::Doctype);
    EXPECT_EQ(nodes[0]->data(), "DOCTYPE html");
    EXPECT_TRUE(nodes[1]->is_comment());
    EXPECT_EQ(nodes[1]->data(), "c");
    EXPECT_EQ(nodes[2]->data(), "t");
    EXPECT_EQ(nodes[2]->tag(), "");
    nodes[1]->set_data(" changed ");
    EXPECT_EQ(doc->html(), "<!DOCTYPE html><!-- changed -->t");
}

TEST(NodeOutput, OuterAndInnerHtml) {
    auto doc = Document::parse(R"(<div id="w"><p>a&amp;b</p><br></div>)");
    Node* div = doc->root()->find_first_tag("div");
    EXPECT_EQ(div->inner_html(), "<p>a&amp;b</p><br/>");
    EXPECT_EQ(div->outer_html(), R"(<div id="w"><p>a&amp;b</p><br/></div>)");
    // The root has no tag of its own to write, so its outer and inner output are the same.
    EXPECT_EQ(doc->root()->outer_html(), doc->html());
    EXPECT_EQ(doc->root()->inner_html(), doc->html());
}

}  // namespace
}  // namespace moxal::html
