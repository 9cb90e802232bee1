// Pages nested far deeper than any call stack allows: every operation of the
// tree walks it with a stack of its own. The work runs on a thread with a
// 256 KB stack, so that any recursion on depth fails here at once.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <string>

#include "core/html/node.h"
#include "core/html/walk.h"

namespace moxal::html {
namespace {

void run_with_small_stack(const std::function<void()>& work) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, std::size_t{256} * 1024);
    pthread_t thread;
    auto call = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, call, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

std::string repeat(std::string_view piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

constexpr int kDepth = 200000;

TEST(DeepTree, EveryOperationWorksAtAnyDepth) {
    run_with_small_stack([] {
        const std::string open = repeat("<div class=\"a\">", kDepth);
        const std::string close = repeat("</div>", kDepth);
        const std::string html = open + "<p>x</p>" + close;
        auto doc = Document::parse(html);
        EXPECT_TRUE(doc->html() == html);
        Node* top = doc->root()->first_child();
        EXPECT_EQ(top->text(), "x");
        EXPECT_EQ(top->text_pieces().size(), 1u);
        EXPECT_TRUE(top->inner_html() == html.substr(15, html.size() - 21));
        EXPECT_EQ(top->descendants().size(), static_cast<std::size_t>(kDepth));
        Node* p = top->find_first_tag("p");
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(top->contains(p));
        EXPECT_TRUE(p->is_attached());
        EXPECT_EQ(p->ancestor("body"), nullptr);
        EXPECT_EQ(top->find_all_with_attr("class").size(), static_cast<std::size_t>(kDepth - 1));

        Node* copy = top->clone();
        EXPECT_TRUE(copy->outer_html() == html);
        auto other = std::make_unique<Document>();
        other->root()->append_child(other->import(*top));
        EXPECT_TRUE(other->html() == html);
        other.reset();  // destroying a deep tree needs no recursion either

        // Inserting at the bottom of the deep tree.
        p->insert_text_after("y");
        p->append_child(doc->create_element("b"));
        EXPECT_EQ(top->text(), "xy");
    });
}

// Reading stays linear whatever the stack of open elements holds: each of
// these makes every new tag ask about an element far down the stack.
TEST(DeepTree, ClosingRulesStayLinearUnderDeepNesting) {
    struct Case {
        const char* label;
        std::string html;
        const char* tag;       // counted in the result
        std::size_t expected;  // elements of that tag
    };
    const int n = 100000;
    const auto count = [](int k) { return static_cast<std::size_t>(k); };
    const Case cases[] = {
        {"blocks under a paragraph out of scope", "<p><object>" + repeat("<div>", n), "div",
         count(n)},
        {"blocks under a paragraph out of button scope",
         "<p><button>" + repeat("<span>", n) + repeat("<div></div>", n), "div", count(n)},
        {"list items under a nested list", "<dd><ul>" + repeat("<div>", n) + repeat("<dt></dt>", n),
         "dt", count(n)},
        {"options under a special element",
         "<option><div>" + repeat("<b>", n) + repeat("<option></option>", n), "option",
         count(n + 1)},
        {"cells under a nested table", "<td><table>" + repeat("<b>", n) + repeat("<td></td>", n),
         "td", count(n + 1)},
        {"ruby text out of scope", "<ruby><object>" + repeat("<b>", n) + repeat("<rt></rt>", n),
         "rt", count(n)},
        {"stray end tags of unknown names", repeat("<x-a>", n) + repeat("</x-b>", n), "x-a",
         count(n)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto doc = Document::parse(c.html);
        EXPECT_EQ(doc->root()->find_all_tag(c.tag).size(), c.expected);
        EXPECT_TRUE(reserialize(doc->html()) == doc->html());
    }
}

TEST(DeepTree, ManyAttributesKeepTheFirstOfEachName) {
    const int n = 80000;
    std::string tag = "<p";
    for (int i = 0; i < n; ++i) {
        tag += " a" + std::to_string(i) + "=" + std::to_string(i);
    }
    for (int i = 0; i < n; i += 2) {
        tag += " a" + std::to_string(i) + "=again";  // repeats are dropped
    }
    tag += " A7=upper>";
    auto doc = Document::parse(tag);
    const Node* p = doc->root()->first_child();
    ASSERT_EQ(p->attributes().size(), static_cast<std::size_t>(n));
    EXPECT_EQ(p->attr_or("a0"), "0");
    EXPECT_EQ(p->attr_or("a7"), "7");
    EXPECT_EQ(p->attr_or("a79998"), "79998");
    // A few attributes are checked without the set, many with it: both drop repeats.
    EXPECT_EQ(reserialize("<p b=1 c=2 b=3 B=4>"), "<p b=\"1\" c=\"2\"></p>");
}

TEST(DeepTree, WalkVisitsWhatEditsLeaveInPlace) {
    run_with_small_stack([] {
        auto doc = Document::parse(repeat("<div>", kDepth) + "<i>x</i>" + repeat("</div>", kDepth) +
                                   "<b class=drop><i>gone</i></b><u>kept</u><s>over<i>no</i></s>");
        std::string seen;
        walk_elements(*doc->root(), [&](Node& el) {
            if (!el.is("div")) {
                seen += el.tag() + ",";
            }
            if (el.has_class("drop")) {
                el.replace_with_text("dropped");
                return Walk::Into;
            }
            if (el.is("u")) {
                el.insert_after(doc->create_element("em"));  // inserted after: visited next
            }
            return el.is("s") ? Walk::Over : Walk::Into;
        });
        EXPECT_EQ(seen, "i,b,u,em,s,");
        EXPECT_EQ(doc->root()->last_child()->outer_html(), "<s>over<i>no</i></s>");
    });
}

}  // namespace
}  // namespace moxal::html
