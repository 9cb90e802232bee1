// Edits of the tree, checked through the document's output.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/html/node.h"

namespace moxal::html {
namespace {

// Edits parsed or hand-built trees and compares the document's written output, the links between
// nodes, or both with what the edit should leave. A test finds its nodes by tag or attribute and
// holds them as raw pointers, while a Document held by value or by unique_ptr has to outlive them.
// Created nodes start out detached and reach the output only once an insertion places them. The
// last tests cover refused edits, with std::logic_error for a missing parent and
// std::invalid_argument for a cycle or a node of another document, and fragments whose nodes the
// caller places itself.
std::unique_ptr<Document> parse(std::string_view html) {
    return Document::parse(html);
}

// The children of `parent` by their tags, read forwards through the next
// links and checked against the backward links from the last child.
std::string children_both_ways(const Node& parent) {
    std::vector<const Node*> forwards;
    for (const Node* c = parent.first_child(); c != nullptr; c = c->next_sibling()) {
        forwards.push_back(c);
    }
    std::vector<const Node*> backwards;
    for (const Node* c = parent.last_child(); c != nullptr; c = c->prev_sibling()) {
        // Inserting at the front turns the backward walk into forward order, so the two lists can
        // be compared as they are.
        backwards.insert(backwards.begin(), c);
    }
    // The pointers are compared, not the tags, so two different nodes with the same tag still
    // count as a disagreement. The returned text equals no expected child list, so the caller's
    // check fails and shows it.
    if (forwards != backwards) {
        return "links disagree";
    }
    std::string tags;
    for (const Node* c : forwards) {
        tags += (tags.empty() ? "" : " ") + c->tag();
    }
    return tags;
}

TEST(NodeEdit, SiblingLinksHoldThroughEveryKindOfEdit) {
    auto doc = parse("<ul><a></a><b></b><c></c></ul>");
    Node* ul = doc->root()->find_first_tag("ul");
    // Looks the name up afresh in the current tree at each call. A pointer taken once would not do
    // for "b" or "e", which later steps find again after other edits.
    auto tag = [&](const char* name) { return ul->find_first_tag(name); };
    // The steps build on each other: `children` is the list left by this edit and all edits before
    // it, so a step cannot be moved, added or dropped without redoing the lists after it.
    struct Step {
        const char* what;
        std::function<void()> edit;
        const char* children;
    };
    // The lambdas run in the loop below, not while this table is built, so each lookup sees the
    // tree its predecessors left. For example, "a b c" loses its first and last child and becomes
    // "b"; "d" goes before it and "e" after it, which gives "d b e".
    const Step steps[] = {
        {"remove the first", [&] { tag("a")->remove(); }, "b c"},
        {"remove the last", [&] { tag("c")->remove(); }, "b"},
        {"insert before the only one", [&] { tag("b")->insert_before(doc->create_element("d")); },
         "d b"},
        {"insert after the last", [&] { tag("b")->insert_after(doc->create_element("e")); },
         "d b e"},
        {"prepend", [&] { ul->prepend_child(doc->create_element("f")); }, "f d b e"},
        {"insert before the last", [&] { tag("e")->insert_before(doc->create_element("g")); },
         "f d b g e"},
        {"move the last to the front", [&] { ul->prepend_child(tag("e")); }, "e f d b g"},
        {"move the first to the end", [&] { ul->append_child(tag("e")); }, "f d b g e"},
        {"replace the first", [&] { tag("f")->replace_with(doc->create_element("h")); },
         "h d b g e"},
        {"remove a middle one", [&] { tag("b")->remove(); }, "h d g e"},
        {"clear", [&] { ul->clear_children(); }, ""},
        {"append to none", [&] { ul->append_child(doc->create_element("i")); }, "i"},
        {"remove the only one", [&] { tag("i")->remove(); }, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        EXPECT_EQ(children_both_ways(*ul), step.children);
        // An outer end must not point on to a removed or moved neighbour, and an empty list must
        // have lost both of its ends, not just the first.
        if (ul->first_child() != nullptr) {
            EXPECT_EQ(ul->first_child()->prev_sibling(), nullptr);
            EXPECT_EQ(ul->last_child()->next_sibling(), nullptr);
        } else {
            EXPECT_EQ(ul->last_child(), nullptr);
        }
    }
    // A detached node has no siblings, and an unwrapped element's children
    // take its place in order.
    Node* removed = doc->create_element("j");
    EXPECT_EQ(removed->prev_sibling(), nullptr);
    // The last step left `ul` empty, so the children are now k, l and o. Unwrapping l puts m and n
    // between k and o.
    ul->append_html("<k></k><l><m></m><n></n></l><o></o>");
    tag("l")->replace_with_children();
    EXPECT_EQ(children_both_ways(*ul), "k m n o");
}

TEST(NodeReplace, ByTextWrittenEscapedOnlyForAmpLtGt) {
    auto doc = parse(R"(<div><nav data-moxal-partial="nav">x</nav><p>y</p></div>)");
    Node* nav = doc->root()->find_first_with_attr("data-moxal-partial");
    // Template syntax has to survive the writing: the quotes, braces and percent signs stay as
    // they are, and only the lone ampersand between the two tags becomes "&amp;".
    Node* text = nav->replace_with_text("{{ partial \"nav.html\" . }} & {% x %}");
    EXPECT_TRUE(text->is_text());
    EXPECT_FALSE(nav->is_attached());
    EXPECT_EQ(doc->html(), "<div>{{ partial \"nav.html\" . }} &amp; {% x %}<p>y</p></div>");
}

TEST(NodeReplace, ByAnotherElement) {
    auto doc = parse("<ul><li>a</li><li>b</li></ul>");
    Node* first = doc->root()->find_first_tag("li");
    first->replace_with(doc->create_element("hr"));
    EXPECT_EQ(doc->html(), "<ul><hr/><li>b</li></ul>");
}

TEST(NodeReplace, ByOneOfItsOwnChildren) {
    auto doc = parse("<div><section><p>x</p></section></div>");
    Node* section = doc->root()->find_first_tag("section");
    // The replacement sits inside the node it replaces, so it has to leave `section` and take its
    // place without being refused as a cycle or dropped together with it.
    section->replace_with(section->find_first_tag("p"));
    EXPECT_EQ(doc->html(), "<div><p>x</p></div>");
}

TEST(NodeReplace, WithChildrenUnwraps) {
    auto doc = parse("<p>a<span>b<i>c</i></span>d</p>");
    // The text "b" ends up right after the text "a". The output reads "ab" whether they stay two
    // nodes or not, so this test does not depend on merging.
    doc->root()->find_first_tag("span")->replace_with_children();
    EXPECT_EQ(doc->html(), "<p>ab<i>c</i>d</p>");
}

TEST(NodeInsert, TextBeforeAndAfter) {
    auto doc = parse("<div><main>m</main></div>");
    Node* main = doc->root()->find_first_tag("main");
    main->insert_text_before("{% block a %}");
    main->insert_text_after("{% endblock %}");
    EXPECT_EQ(doc->html(), "<div>{% block a %}<main>m</main>{% endblock %}</div>");
}

TEST(NodeInsert, MovesAnAttachedNode) {
    auto doc = parse("<p id=a>1</p><p id=b>2</p><p id=c>3</p>");
    Node* a = doc->root()->find_first_attr_equals("id", "a");
    Node* c = doc->root()->find_first_attr_equals("id", "c");
    // An attached node is moved, not copied: "a" leaves the front, and the order goes from 1 2 3
    // to 2 3 1.
    c->insert_after(a);
    EXPECT_EQ(doc->html(), R"(<p id="b">2</p><p id="c">3</p><p id="a">1</p>)");
    a->insert_before(c);  // c is right before a already: stays
    EXPECT_EQ(doc->html(), R"(<p id="b">2</p><p id="c">3</p><p id="a">1</p>)");
    // Edits do not apply the parser's nesting rules: a p inside a p is accepted here, although in
    // HTML text the second start tag would close the first.
    c->prepend_child(a);
    EXPECT_EQ(doc->html(), R"(<p id="b">2</p><p id="c"><p id="a">1</p>3</p>)");
}

TEST(NodeInsert, AppendTextAndHtml) {
    auto doc = parse("<ul></ul>");
    Node* ul = doc->root()->find_first_tag("ul");
    // The second li start tag closes the first, and the end of the fragment closes the second. The
    // text appended next therefore becomes the third child of `ul`, not part of the last li. The
    // class value is written with single spaces between its tokens.
    ul->append_html("<li>a<li class=' x  y '>b");
    ul->append_text("{% for p in posts %}");
    EXPECT_EQ(doc->html(), R"(<ul><li>a</li><li class="x y">b</li>{% for p in posts %}</ul>)");
    EXPECT_EQ(ul->children().size(), 3u);
}

TEST(NodeRemove, OldListStaysSafeToWalk) {
    auto doc =
        parse(R"(<div class="d-none"><div class="d-none">inner</div></div><p class="x">k</p>)");
    // The list is taken before any removal and has parents before their children, so by the time
    // the inner div comes up, its ancestor is already gone.
    const std::vector<Node*> all = doc->root()->descendants();
    ASSERT_EQ(all.size(), 3u);
    int removed = 0;
    for (Node* el : all) {
        if (!el->is_attached()) {
            continue;  // went with an ancestor
        }
        if (el->has_class("d-none")) {
            el->remove();
            ++removed;
        }
    }
    // Both divs carry the class, but the inner one is skipped as no longer attached, so only one
    // removal is counted.
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(doc->html(), R"(<p class="x">k</p>)");
    // The detached inner element still reads and edits.
    EXPECT_FALSE(all[1]->is_attached());
    // Only the outer div lost its parent. A node can thus have a parent and still not be attached,
    // so code that asks whether a node is in the document must not test parent() alone.
    EXPECT_EQ(all[1]->parent(), all[0]);
    all[1]->set_attr("id", "z");
    EXPECT_EQ(all[0]->outer_html(),
              R"(<div class="d-none"><div class="d-none" id="z">inner</div></div>)");
}

TEST(NodeRemove, ClearChildren) {
    auto doc = parse("<main><h1>t</h1>text<!--c--></main>");
    Node* main = doc->root()->find_first_tag("main");
    // Copied out first, because after the clearing the element, text and comment nodes can no
    // longer be reached from `main`.
    const std::vector<Node*> old = main->children();
    main->clear_children();
    EXPECT_FALSE(main->has_children());
    EXPECT_EQ(main->first_child(), nullptr);
    EXPECT_EQ(main->last_child(), nullptr);
    EXPECT_EQ(doc->html(), "<main></main>");
    for (Node* n : old) {
        EXPECT_EQ(n->parent(), nullptr);
        EXPECT_FALSE(n->is_attached());
    }
}

TEST(NodeClone, DeepDetachedAndIndependent) {
    auto doc = parse(R"(<nav data-moxal-partial="nav"><a href="/">H</a><!--c--></nav>)");
    Node* nav = doc->root()->find_first_tag("nav");
    Node* copy = nav->clone();
    EXPECT_FALSE(copy->is_attached());
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(&copy->document(), doc.get());
    // Changes the copy both at its top and in a nested element, so a clone that shared attributes
    // or children with `nav` would alter the output of `nav` below.
    copy->remove_attr("data-moxal-partial");
    copy->find_first_tag("a")->set_attr("href", "/x");
    EXPECT_EQ(copy->outer_html(), R"(<nav><a href="/x">H</a><!--c--></nav>)");
    EXPECT_EQ(nav->outer_html(),
              R"(<nav data-moxal-partial="nav"><a href="/">H</a><!--c--></nav>)");
}

TEST(NodeClone, ImportFromAnotherDocument) {
    auto a = parse("<div><x-card id=1><b>k</b></x-card></div>");
    Document b;
    // A node of another document cannot simply be appended, since that throws
    // std::invalid_argument; import makes a copy that belongs to `b`, which is then placed like
    // any other node.
    Node* copy = b.import(*a->root()->find_first_tag("x-card"));
    b.root()->append_child(copy);
    a.reset();  // the copy owns nothing of the first document
    EXPECT_EQ(b.html(), R"(<x-card id="1"><b>k</b></x-card>)");
    EXPECT_EQ(&copy->document(), &b);
}

TEST(NodeAttributes, SetAppendsNewLastAndKeepsPlaceOfExisting) {
    auto doc = parse(R"(<a class="c" href="/" id="i">x</a>)");
    Node* a = doc->root()->find_first_tag("a");
    // The existing href keeps its second place and only changes its value, while the new title
    // goes last. Removing an attribute that is not there does nothing.
    a->set_attr("href", "{{ url }}");
    a->set_attr("title", "t");
    EXPECT_EQ(a->outer_html(), R"(<a class="c" href="{{ url }}" id="i" title="t">x</a>)");
    a->remove_attr("class");
    a->remove_attr("missing");
    EXPECT_EQ(a->outer_html(), R"(<a href="{{ url }}" id="i" title="t">x</a>)");
    EXPECT_EQ(a->attr_or("id"), "i");
    EXPECT_EQ(a->attr_or("rel", "none"), "none");
    EXPECT_EQ(a->attr("rel"), nullptr);
}

TEST(NodeRename, KeepsAttributesAndContent) {
    auto doc = parse(R"(<div class="a">x<b>y</b></div><span>1 &lt; 2</span>)");
    doc->root()->find_first_tag("div")->set_tag("section");
    Node* span = doc->root()->find_first_tag("span");
    // The text node holds the decoded "1 < 2"; the tag at the time of writing decides whether "<"
    // is escaped, so the same node gave "&lt;" as a span.
    span->set_tag("script");  // content now written raw
    EXPECT_EQ(doc->html(), R"(<section class="a">x<b>y</b></section><script>1 < 2</script>)");
    span->set_tag("custom-el");
    EXPECT_EQ(span->tag(), "custom-el");
    EXPECT_TRUE(span->is("custom-el"));
    EXPECT_EQ(doc->root()->find_all_tag("custom-el").size(), 1u);
}

TEST(NodeCreate, ElementsTextAndComments) {
    Document doc;
    Node* img = doc.create_element("img", {{"src", "a.png"}, {"alt", ""}});
    doc.root()->append_child(img);
    doc.root()->append_child(doc.create_comment(" c "));
    doc.root()->append_child(doc.create_text("a<b"));
    EXPECT_EQ(doc.html(), R"(<img src="a.png" alt=""/><!-- c -->a&lt;b)");
}

TEST(NodeEditErrors, InsertionsNeedAParent) {
    Document doc;
    Node* loose = doc.create_element("div");
    EXPECT_THROW(loose->insert_before(doc.create_text("x")), std::logic_error);
    EXPECT_THROW(loose->insert_text_after("x"), std::logic_error);
    EXPECT_THROW(loose->replace_with_text("x"), std::logic_error);
    // The document's root has no parent either, so it cannot be replaced.
    EXPECT_THROW(doc.root()->replace_with(loose), std::logic_error);
    loose->remove();  // detaching a detached node is harmless
}

TEST(NodeEditErrors, CyclesAndForeignNodesRefused) {
    auto doc = parse("<div><p><b>x</b></p></div>");
    Node* div = doc->root()->find_first_tag("div");
    Node* b = doc->root()->find_first_tag("b");
    EXPECT_THROW(b->append_child(div), std::invalid_argument);
    EXPECT_THROW(div->append_child(div), std::invalid_argument);
    EXPECT_THROW(b->append_child(doc->root()), std::invalid_argument);
    Document other;
    EXPECT_THROW(div->append_child(other.create_text("t")), std::invalid_argument);
    // A refused edit must leave the tree as it was, so the checks have to come before the argument
    // is unlinked from its old place.
    EXPECT_EQ(doc->html(), "<div><p><b>x</b></p></div>");
}

TEST(DocumentFragment, NodesComeBackDetachedInOrder) {
    Document doc;
    // The second li is still open when the comment comes, so the comment becomes its child and
    // three nodes come back, not four.
    const std::vector<Node*> nodes = doc.parse_fragment("a<li>b<li>c<!--d-->");
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_TRUE(nodes[0]->is_text());
    EXPECT_EQ(nodes[1]->outer_html(), "<li>b</li>");
    EXPECT_EQ(nodes[2]->outer_html(), "<li>c<!--d--></li>");
    for (Node* n : nodes) {
        EXPECT_EQ(n->parent(), nullptr);
        doc.root()->append_child(n);
    }
    EXPECT_EQ(doc.html(), "a<li>b</li><li>c<!--d--></li>");
}

}  // namespace
}  // namespace moxal::html
