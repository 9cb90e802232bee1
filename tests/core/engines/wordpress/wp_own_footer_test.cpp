/*
 * Checks how a footer written inside a WordPress page template is moved into a footer file of its
 * own. split_own_footer works on page text and gives back the page without its footer, paired with
 * that footer, or nothing when the page does not qualify. footer_file_with takes the text of
 * footer.php and puts such a footer where the site footer stood, asking a callback for the text of
 * template parts. The last test writes a small theme to a temporary folder, runs
 * give_pages_their_own_footers on it and reads the files back, so the same two results are seen on
 * disk.
 */
#include "core/engines/wordpress/wp_own_footer.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal::wordpress {
namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t count(const std::string& text, std::string_view what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

constexpr std::string_view kOwnFooter =
    "<footer class=\"site-footer\">\n"
    "  <div class=\"container\"><a href=\"/\">Back</a></div>\n"
    "</footer>";

// The card footer inside the section must stay, since only a footer at the top level of the page
// can be its own. Scripts and a get_sidebar() call may stand between that footer and get_footer().
TEST(WpOwnFooterTest, SplitsTheFooterThatEndsTheFramedPage) {
    const std::string page =
        "<?php get_header(); ?>\n"
        "<section class=\"hero\"><footer class=\"card__footer\">x</footer></section>\n" +
        std::string(kOwnFooter) +
        "\n<script src=\"a.js\"></script>\n"
        "<?php get_sidebar(); ?>\n"
        "<?php get_footer(); ?>\n";
    auto split = split_own_footer(page);
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->second, kOwnFooter);
    // One line break goes with the footer, otherwise an empty line would be left between the
    // section and the script.
    EXPECT_EQ(split->first,
              "<?php get_header(); ?>\n"
              "<section class=\"hero\"><footer class=\"card__footer\">x</footer></section>\n"
              "<script src=\"a.js\"></script>\n"
              "<?php get_sidebar(); ?>\n"
              "<?php get_footer(); ?>\n");
}

// The split has to pair start and end tags by depth: stopping at the first end tag would cut after
// "i" and leave "o</FOOTER >" in the page. Upper case names and a space before ">" must match as
// well.
TEST(WpOwnFooterTest, KeepsNestedFootersInsideTheOwnFooter) {
    const std::string own = "<FOOTER class=\"outer\"><footer class=\"inner\">i</footer>o</FOOTER >";
    auto split =
        split_own_footer("<?php get_header(); ?>\n<p>a</p>\n" + own + "\n<?php get_footer(); ?>\n");
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->second, own);
    EXPECT_EQ(split->first, "<?php get_header(); ?>\n<p>a</p>\n<?php get_footer(); ?>\n");
}

TEST(WpOwnFooterTest, LeavesPagesWithoutAClosingFooterOfTheirOwn) {
    const std::string footer(kOwnFooter);
    // Each page breaks one condition: the footer must stand outside other elements, have no
    // content after it, sit between get_header() and a single unnamed get_footer(), and have both
    // its tags.
    const std::map<std::string, std::string> cases = {
        {"footer inside an article", "<?php get_header(); ?>\n<article><p>a</p>" + footer +
                                         "</article>\n"
                                         "<?php get_footer(); ?>\n"},
        {"content after the footer",
         "<?php get_header(); ?>\n" + footer + "\n<p>after</p>\n<?php get_footer(); ?>\n"},
        {"no frame", footer + "\n"},
        {"no get_header", footer + "\n<?php get_footer(); ?>\n"},
        {"a named footer already",
         "<?php get_header(); ?>\n" + footer + "\n<?php get_footer('x'); ?>\n"},
        {"two footer calls", "<?php get_header(); ?>\n" + footer +
                                 "\n<?php get_footer(); ?>\n<?php get_footer(); ?>\n"},
        {"an end tag without its start",
         "<?php get_header(); ?>\n</footer>\n<?php get_footer(); ?>\n"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(split_own_footer(text).has_value());
    }
}

TEST(WpOwnFooterTest, FooterFileReplacesTheSiteFooterWhereverFooterPhpShowsIt) {
    const std::map<std::string, std::string> parts = {
        {"footer", "<footer class=\"site-footer\">site</footer>\n"},
        {"scripts", "<script src=\"s.js\"></script>\n"},
    };
    // The keys carry no folder, so the call for 'template-parts/footer' has to arrive here as
    // "footer". An unknown name gives nullopt.
    auto part_text = [&](const std::string& name) -> std::optional<std::string> {
        auto it = parts.find(name);
        return it == parts.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    const std::string tail = "  <?php wp_footer(); ?>\n</body>\n</html>\n";
    const std::string own = "<footer>own</footer>";

    // The site footer as a template part, after a part that is no footer.
    EXPECT_EQ(
        footer_file_with("</main>\n  <?php get_template_part('template-parts/scripts'); ?>\n"
                         "  <?php get_template_part('template-parts/footer'); ?>\n" +
                             tail,
                         own, part_text),
        "</main>\n  <?php get_template_part('template-parts/scripts'); ?>\n  " + own + "\n" + tail);
    // The site footer written in footer.php.
    EXPECT_EQ(footer_file_with("</main>\n<footer class=\"f\"><footer>n</footer></footer>\n" + tail,
                               own, part_text),
              "</main>\n" + own + "\n" + tail);
    // No footer in the frame: nothing to replace.
    EXPECT_FALSE(footer_file_with(
                     "</main>\n  <?php get_template_part('template-parts/scripts'); ?>\n" + tail,
                     own, part_text)
                     .has_value());
}

// The theme needs footer.php and its template part in place before the call, because the new
// footer file is derived from them.
TEST(WpOwnFooterTest, ThemePageShowsItsOwnFooterOnceAndOtherPagesKeepTheSiteFooter) {
    fs_utils::TempDir dir;
    ThemeFolder theme(dir.path());
    const std::string footer_php =
        "</main>\n<?php get_template_part('template-parts/footer'); ?>\n<?php wp_footer(); ?>\n"
        "</body>\n</html>\n";
    theme.write("footer.php", footer_php);
    theme.write("header.php", "<!doctype html>\n<html>\n<body>\n<main>\n");
    theme.write("template-parts/footer.php", "<footer class=\"site-footer\">site</footer>\n");
    theme.write("template-launch.php", "<?php get_header(); ?>\n<section>hero</section>\n" +
                                           std::string(kOwnFooter) +
                                           "\n<?php get_sidebar(); ?>\n<?php get_footer(); ?>\n");
    const std::string page_php =
        "<?php get_header(); ?>\n<div>page</div>\n<?php get_footer(); ?>\n";
    theme.write("page.php", page_php);

    give_pages_their_own_footers(theme);

    // A file that cannot be read becomes an empty string, so the comparisons below fail instead of
    // reading an empty optional.
    const std::string launch = theme.read("template-launch.php").value_or("");
    // WordPress resolves get_footer('template-launch') to footer-template-launch.php, so the
    // argument and the new file's name must stay in step.
    EXPECT_EQ(launch,
              "<?php get_header(); ?>\n<section>hero</section>\n<?php get_sidebar(); ?>\n"
              "<?php get_footer('template-launch'); ?>\n");
    const std::string own_footer = theme.read("footer-template-launch.php").value_or("");
    // Counting over both texts together shows that the footer was moved, not copied: one left
    // behind in the page would make it 2.
    EXPECT_EQ(count(launch + own_footer, "<footer"), 1u);
    EXPECT_EQ(own_footer, "</main>\n" + std::string(kOwnFooter) +
                              "\n<?php wp_footer(); ?>\n</body>\n</html>\n");
    // page.php has no footer of its own, so it and the shared footer.php must come back byte for
    // byte, and no footer-page.php may appear.
    EXPECT_EQ(theme.read("page.php"), page_php);
    EXPECT_EQ(theme.read("footer.php"), footer_php);
    EXPECT_FALSE(theme.exists("footer-page.php"));
}

}  // namespace
}  // namespace moxal::wordpress
