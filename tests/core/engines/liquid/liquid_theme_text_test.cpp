/*
 * Checks the text steps that finish Liquid theme files, and the path guard used when they are
 * written. Front matter is stripped or replaced, a child layout is made to print its content, and
 * a base layout gets the includes it lacks. The three text functions take a string and return a
 * new one, so the tests are tables of input and expected output. Text that does not fit the
 * expected form mostly comes back unchanged, and many rows pin that behaviour.
 */
#include "core/engines/liquid/liquid_theme_text.h"

#include <gtest/gtest.h>

#include "core/util/error.h"
#include "core/util/fs_utils.h"

namespace moxal::liquid {
namespace {

// One row: a label for the failure trace, the text given and the text expected.
struct TextCase {
    const char* name;
    std::string in;
    std::string out;
};

// The opening marker must be the very first characters, though blanks may follow it; the closing
// marker may also be indented. White space after the block is dropped, so the body starts at its
// first visible character. "---\n---\n" has no third line and is kept, while "---\n---\nbody"
// loses its block.
TEST(LiquidThemeText, StripsALeadingFrontMatterBlockOnly) {
    const TextCase cases[] = {
        {"closed block", "---\ntitle: A\n---\n\n  <p>x</p>\n", "<p>x</p>\n"},
        {"spaces around markers", " ---\n---  \nbody", " ---\n---  \nbody"},
        {"marker line with trailing blanks", "---  \na: 1\n --- \nbody", "body"},
        {"crlf lines", "---\r\na: 1\r\n---\r\nbody\r\n", "body\r\n"},
        {"empty block of three lines", "---\n---\nbody", "body"},
        {"two lines only", "---\n---\n", "---\n---\n"},
        {"no closing line", "---\ntitle: A\n<p>x</p>\n", "---\ntitle: A\n<p>x</p>\n"},
        {"first line not a marker", "---x\na\n---\nbody", "---x\na\n---\nbody"},
        {"no front matter", "<p>x</p>\n", "<p>x</p>\n"},
        {"closing line ends the text", "---\na: 1\n---", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(strip_front_matter(c.in), c.out);
    }
}

TEST(LiquidThemeText, ChildLayoutsGetFrontMatterAndContent) {
    // Ends with a newline, so the body can be joined to it directly.
    const std::string fm = "---\nlayout: default\n---\n";
    // An existing block is replaced whole, and the content output is added only where the text has
    // none. With two closing body tags it goes before both; with no such tag it goes at the end. A
    // text that starts with a marker but has no block to replace, being unclosed or indented, gets
    // no second front matter in front of it.
    const TextCase cases[] = {
        {"front matter replaced", "---\nlayout: other\ntitle: T\n---\n<p>{{ content }}</p>\n",
         fm + "<p>{{ content }}</p>\n"},
        {"content before every body end", "<div></div></body>x</body>",
         fm + "<div></div>  {{ content }}\n</body>x  {{ content }}\n</body>"},
        {"content appended without body", fm + "<article></article>\n",
         fm + "<article></article>\n\n{{ content }}\n"},
        {"unclosed front matter kept", "---\nno end\n<p>{{ content }}</p>",
         "---\nno end\n<p>{{ content }}</p>"},
        {"indented front matter is not replaced", "  ---\nlayout: x\n---\nbody",
         "  ---\nlayout: x\n---\nbody\n{{ content }}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(finish_child_layout(c.in, fm), c.out);
    }
}

TEST(LiquidThemeText, DefaultIncludesGoWhereTheBaseLayoutLacksThem) {
    // The order of the values is nav, footer, scripts.
    const DefaultIncludeTexts inc{"{% include nav.html %}", "{% include footer.html %}",
                                  "{% include scripts.html %}"};
    const std::string page = "<html><body>\n{{ content }}\n</body></html>";
    // Nav goes right after a body tag without attributes, footer and scripts before the closing
    // one. An include that is already present is not added twice, and a name other than these
    // three changes nothing. Without a closing body tag the texts are appended, each with a
    // newline before and after, hence the blank line between footer and scripts.
    struct Case {
        const char* name;
        std::string in;
        std::vector<std::string> names;
        std::string out;
    } cases[] = {
        {"all three",
         page,
         {"nav", "footer", "scripts"},
         "<html><body>\n  {% include nav.html %}\n{{ content }}\n"
         "  {% include footer.html %}\n  {% include scripts.html %}\n</body></html>"},
        {"already present",
         "<body>{% include nav.html %}{% include footer.html %}</body>",
         {"nav", "footer"},
         "<body>{% include nav.html %}{% include footer.html %}</body>"},
        {"body with attributes takes no nav",
         "<body class=\"x\">\n</body>",
         {"nav"},
         "<body class=\"x\">\n</body>"},
        {"appended without a body end",
         "<div>{{ content }}</div>",
         {"footer", "scripts"},
         "<div>{{ content }}</div>\n{% include footer.html %}\n\n{% include scripts.html %}\n"},
        {"names not listed", page, {"sidebar"}, page},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(add_default_includes(c.in, c.names, inc), c.out);
    }
}

// Liquid templates are written through the shared write guard.
TEST(LiquidThemeText, ContainedPathRefusesLeavingTheRoot) {
    const std::filesystem::path root = "/theme";
    EXPECT_EQ(fs_utils::contained_path(root, "blog/index.html"), root / "blog/index.html");
    // Going up is allowed as long as the resolved path stays inside: a/../b.html is simply b.html.
    EXPECT_EQ(fs_utils::contained_path(root, "a/../b.html"), root / "b.html");
    // a/../../x.html goes down once and up twice, so it ends outside. An absolute path would
    // replace the root when joined to it. The empty path and "." name the root itself, which is no
    // file to write.
    for (const char* bad : {"../x.html", "a/../../x.html", "/etc/x.html", "", "."}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(fs_utils::contained_path(root, bad), Error);
    }
}

}  // namespace
}  // namespace moxal::liquid
