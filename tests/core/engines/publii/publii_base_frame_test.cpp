// The template's frame read from the scaffold layout, and root templates
// framed with it.
#include "core/engines/publii/publii_base_frame.h"

#include <gtest/gtest.h>

#include "core/engines/publii/publii_page_frame.h"

namespace moxal {
namespace {

// A blog's scaffold layout as the pipeline writes it: head, navigation and
// footer partials as includes, the main wrapper holding the placeholder, the
// template's scripts after the footer.
constexpr const char* kBlogLayout =
    "<!DOCTYPE html>\n<html lang=\"en\">\n  {{> head}}\n  <body id=\"top\">\n"
    "    <!-- Navigation-->\n    {{> nav}}\n    <div id=\"page\" class=\"wrap\">\n{{{text}}}\n"
    "</div>\n    <!-- Footer-->\n    {{> footer}}\n"
    "    <script src=\"https://cdn.example/bootstrap.js\"></script>\n"
    "    <script src='{{js \"scripts.js\"}}'></script>\n  </body>\n</html>\n";

// The layout is cut around the placeholder. An element counts as the wrapper only if nothing but
// blank space stands between it and the placeholder; with `<p>x</p>` beside it, the opening div
// falls into `before` and its closing tag into `after`. The last footer include separates `after`
// from `tail` and is itself kept only as a flag, so an earlier footer-alt stays in `after`.
// Without a footer include `tail` is empty.
TEST(PubliiBaseFrame, FrameAroundThePlaceholder) {
    struct Case {
        const char* name;
        const char* layout;
        publii::BaseFrame frame;
    } cases[] = {
        {"wrapper, navigation, footer and scripts",
         kBlogLayout,
         {"<body id=\"top\">", "<!-- Navigation-->\n    {{> nav}}",
          "<div id=\"page\" class=\"wrap\">", "</div>", "<!-- Footer-->", true,
          "<script src=\"https://cdn.example/bootstrap.js\"></script>\n"
          "    <script src='{{js \"scripts.js\"}}'></script>"}},
        {"the body is the main content",
         "<html>{{> head}}<BODY class=\"b\">\n{{{text}}}\n</BODY></html>",
         {"<BODY class=\"b\">", "", "", "", "", false, ""}},
        {"no footer include: all that follows stays in the frame",
         "<body><main>{{{text}}}</main><script src=\"a.js\"></script></body>",
         {"<body>", "", "<main>", "</main>", "<script src=\"a.js\"></script>", false, ""}},
        {"text beside the placeholder: no wrapper; the last footer include counts",
         "<body>{{> nav}}<div class=\"w\"><p>x</p>{{{text}}}</div>{{> footer-alt}}<p>y</p>"
         "{{> footer}}</body>",
         {"<body>", "{{> nav}}<div class=\"w\"><p>x</p>", "", "", "</div>{{> footer-alt}}<p>y</p>",
          true, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<publii::BaseFrame> frame =
            publii::base_frame(c.layout, publii::kLayoutPlaceholder);
        // Has to stop the test, as the lines below read through the optional.
        ASSERT_TRUE(frame);
        // The parts are compared one at a time so that a failure names the part that was cut
        // wrongly.
        EXPECT_EQ(frame->body_tag, c.frame.body_tag);
        EXPECT_EQ(frame->before, c.frame.before);
        EXPECT_EQ(frame->wrapper_open, c.frame.wrapper_open);
        EXPECT_EQ(frame->wrapper_close, c.frame.wrapper_close);
        EXPECT_EQ(frame->after, c.frame.after);
        EXPECT_EQ(frame->has_footer_include, c.frame.has_footer_include);
        EXPECT_EQ(frame->tail, c.frame.tail);
    }
    // There is no frame without a placeholder, nor when the placeholder stands before the body
    // tag, as in the next line.
    EXPECT_FALSE(publii::base_frame("<body><main></main></body>", publii::kLayoutPlaceholder));
    EXPECT_FALSE(publii::base_frame("{{{text}}}<body></body>", publii::kLayoutPlaceholder));
}

// Only the first element of the content is compared with the wrapper. The order of attributes, the
// spacing between classes and extra attributes such as data-x do not matter, but a missing class
// or another element name does. Leading blank space is ignored; leading text or another element is
// not.
TEST(PubliiBaseFrame, ContentThatOpensWithTheWrapper) {
    const char* wrapper = "<div id=\"page\" class=\"a  b\">";
    EXPECT_TRUE(
        publii::opens_with_wrapper("\n <div class=\"a b\" id=\"page\" data-x>x</div>", wrapper));
    EXPECT_FALSE(publii::opens_with_wrapper("<div id=\"page\">x</div>", wrapper));
    EXPECT_FALSE(publii::opens_with_wrapper("<main id=\"page\" class=\"a b\">x</main>", wrapper));
    EXPECT_FALSE(publii::opens_with_wrapper("<p>x</p><div id=\"page\" class=\"a b\">", wrapper));
    EXPECT_FALSE(publii::opens_with_wrapper("text", wrapper));
}

TEST(PubliiBaseFrame, RootTemplatesTakeTheTemplatesFrame) {
    std::optional<publii::BaseFrame> blog =
        publii::base_frame(kBlogLayout, publii::kLayoutPlaceholder);
    // A frame in which everything but the body tag is empty, to test what is added when the layout
    // has no navigation.
    std::optional<publii::BaseFrame> bare =
        publii::base_frame("<body>\n{{{text}}}\n</body>", publii::kLayoutPlaceholder);
    // Must come before the table, whose rows hold pointers into both optionals.
    ASSERT_TRUE(blog && bare);
    // The name replaces "nav" in the frame's own include, and the flag asks for the search include
    // after the navigation.
    publii::FrameIncludes navbar{"navbar", false};
    publii::FrameIncludes with_search{"navbar", true};
    struct Case {
        const char* name;
        const publii::BaseFrame* frame;
        publii::FrameIncludes includes;
        const char* path;
        const char* text;
        const char* footer;
        const char* framed;
    } cases[] = {
        {"a listing inside the wrapper, the frame's navigation include renamed", &*blog, navbar,
         "index.hbs", " <h1>x</h1> ", "footer",
         "{{> head}}\n<!-- Navigation-->\n    {{> navbar}}\n<div id=\"page\" class=\"wrap\">\n"
         "<h1>x</h1>\n</div>\n<!-- Footer-->\n{{> footer}}\n"},
        {"a post's context inside the wrapper, the search include after the navigation", &*blog,
         with_search, "post.hbs", "<h1>{{title}}</h1>", "footer",
         "{{> head}}\n<!-- Navigation-->\n    {{> navbar}}\n{{> search}}\n"
         "<div id=\"page\" class=\"wrap\">\n{{#post}}\n<h1>{{title}}</h1>\n{{/post}}\n</div>\n"
         "<!-- Footer-->\n{{> footer}}\n"},
        {"a landing page keeps its own wrapper, once, and its own footer", &*blog, navbar,
         "page-contact.hbs", "<div id=\"page\" class=\"wrap\">c</div>", "footer-contact",
         "{{> head}}\n<!-- Navigation-->\n    {{> navbar}}\n{{#page}}\n"
         "<div id=\"page\" class=\"wrap\">c</div>\n{{/page}}\n<!-- Footer-->\n"
         "{{> footer-contact}}\n"},
        {"a frame without navigation: the navigation opens the body", &*bare, with_search,
         "search.hbs", "<p>s</p>", "footer", "{{> head}}\n{{> navbar}}\n<p>s</p>\n{{> footer}}\n"},
        {"a frame without navigation: none added when the content includes it", &*bare, navbar,
         "index.hbs", "{{> nav}}\n<p>x</p>", "footer",
         "{{> head}}\n{{> nav}}\n<p>x</p>\n{{> footer}}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Content that already opens with the wrapper does not get a second one, and its context
        // block then goes around the wrapper instead of inside it. In the last row the content's
        // own `{{> nav}}` counts as navigation, so none is added and that include keeps its name.
        std::string framed = publii::page_frame(c.text, c.path, c.includes, c.footer, c.frame);
        EXPECT_EQ(framed, c.framed);
        // The context block step leaves a framed post or page as it is.
        EXPECT_EQ(publii::context_block(framed, c.path), framed);
    }
}

}  // namespace
}  // namespace moxal
