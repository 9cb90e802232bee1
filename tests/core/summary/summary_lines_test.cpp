// The inspector's summary lines for every assignment, kind and engine
// branch, with fields on, off, blank and missing.
#include <gtest/gtest.h>

#include "core/summary_templates.h"

namespace moxal {
namespace {

// One call of build_summary_lines and its full answer. The title is only for the test report and
// takes no part in the call, so it may hold spaces and commas.
struct SummaryCase {
    const char* title;
    // Given as a project might store it, with or without a version suffix. The rows also use an
    // empty engine and one with capitals and outer spaces.
    const char* engine;
    const char* assignment;
    // Tells a folder from a file. The same assignment key can give different lines for the two, as
    // the Fallback rows show.
    bool is_dir;
    // JSON text, parsed when the test runs. It must be an object in valid JSON, with "{}" standing
    // for a mapping that has no fields set.
    const char* fields;
    // The whole list in display order. An empty list means that no summary is shown at all, which
    // differs from the single general line of the Fallback rows.
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of SummaryCase.
// Without it a failing case would be reported as a dump of the raw bytes of the struct.
void PrintTo(const SummaryCase& c, std::ostream* os) {
    *os << c.title;
}

class SummaryTable : public ::testing::TestWithParam<SummaryCase> {};

// The lists are compared as a whole, so a missing line, an extra line or a changed order fails the
// case. A new line in the summary therefore means updating each row whose engine, key and kind
// produce it.
TEST_P(SummaryTable, Lines) {
    const SummaryCase& c = GetParam();
    EXPECT_EQ(build_summary_lines(c.engine, c.assignment, c.is_dir, Json::parse(c.fields)),
              c.expected);
}

// The two sidebar sentences are shared by the WordPress rows of several groups and by the flag
// test at the end. Where one of them is expected it is the last line, after the lines that belong
// to the assignment itself.
const char* const kSidebarOn = "- WordPress sidebar widgets are enabled for this project.";
const char* const kSidebarOff = "- WordPress sidebar widgets are disabled for this project.";

// These keys give an empty list instead of the general line: no key, "none" and "unmapped". The
// rows vary the engine and the kind. The suites pass no name generator, so GoogleTest numbers the
// cases, and inserting a row shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(
    NoLines, SummaryTable,
    ::testing::Values(SummaryCase{"empty key", "hugo", "", true, "{}", {}},
                      SummaryCase{"none", "wordpress", "none", false, "{}", {}},
                      SummaryCase{"unmapped", "wordpress", "unmapped", true, "{}", {}}));

// The second line is there in both states of copySubdirs, and a missing field reads as false. The
// Pelican line needs both the engine and a folder name that is not blank after trimming: "  theme
// " prints as 'theme', while "   " prints nothing. The first row sets pelicanStaticDir under Hugo
// to show that it is ignored there. The engine " Pelican.v4_11_plus " still counts as Pelican, so
// outer spaces, capitals and the version suffix must not matter.
INSTANTIATE_TEST_SUITE_P(
    Assets, SummaryTable,
    ::testing::Values(
        SummaryCase{"subfolders copied",
                    "hugo.v0_146_plus",
                    "assets",
                    true,
                    R"({"copySubdirs": true, "pelicanStaticDir": "theme"})",
                    {"- Moxal will copy this folder into your generated theme assets.",
                     "- Subfolders will be copied."}},
        SummaryCase{"files only when copySubdirs is false or missing",
                    "hugo",
                    "assets",
                    true,
                    "{}",
                    {"- Moxal will copy this folder into your generated theme assets.",
                     "- Only files in this folder will be copied (no subfolders)."}},
        SummaryCase{"pelican static dir trimmed",
                    " Pelican.v4_11_plus ",
                    "assets",
                    true,
                    R"({"copySubdirs": false, "pelicanStaticDir": "  theme "})",
                    {"- Moxal will copy this folder into your generated theme assets.",
                     "- Only files in this folder will be copied (no subfolders).",
                     "- For Pelican, assets will be published under 'theme'."}},
        SummaryCase{"pelican with blank static dir",
                    "pelican",
                    "assets",
                    true,
                    R"({"copySubdirs": true, "pelicanStaticDir": "   "})",
                    {"- Moxal will copy this folder into your generated theme assets.",
                     "- Subfolders will be copied."}}));

// Two lines are common to all engines, and the engine decides what follows. Hugo ignores index and
// name, even when both are set. Jekyll states the index choice either way but drops the name line
// when the name is empty; " Blog " is trimmed and printed as "Blog.". Pelican states the scope
// either way, then adds target, include and exclude in that order, leaving out the ones that are
// empty or missing. WordPress adds the sidebar line. Some sentences are split over two literals
// that the compiler joins, so no comma may come between them.
INSTANTIATE_TEST_SUITE_P(
    Sections, SummaryTable,
    ::testing::Values(
        SummaryCase{"hugo section",
                    "hugo",
                    "section",
                    true,
                    R"({"index": true, "name": "Blog"})",
                    {"- Moxal will treat this folder as a content section.",
                     "- It looks for section templates like list and single variants in this "
                     "folder."}},
        SummaryCase{"wordpress section with sidebar",
                    "wordpress.v6_9_plus",
                    "section",
                    true,
                    R"({"sidebarEnabled": true})",
                    {"- Moxal will treat this folder as a content section.",
                     "- It looks for section templates like list and single variants in this "
                     "folder.",
                     kSidebarOn}},
        SummaryCase{"jekyll section with index and name",
                    "jekyll.v4_4_1_plus",
                    "section",
                    true,
                    R"({"index": true, "name": " Blog "})",
                    {"- Moxal will treat this folder as a content section.",
                     "- It looks for section templates like list and single variants in this "
                     "folder.",
                     "- Moxal will generate a section index page.",
                     "- Section name shown in output: Blog."}},
        SummaryCase{"jekyll section without index or name",
                    "jekyll",
                    "section",
                    true,
                    R"({"index": false, "name": ""})",
                    {"- Moxal will treat this folder as a content section.",
                     "- It looks for section templates like list and single variants in this "
                     "folder.",
                     "- Moxal will not generate a section index page."}},
        SummaryCase{"pelican section for all sections with lists",
                    "pelican",
                    "section",
                    true,
                    R"({"useForAllSections": true, "pelicanTarget": "article",
                        "pelicanInclude": "author, category", "pelicanExclude": "archives"})",
                    {"- Moxal will treat this folder as a content section.",
                     // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line cut in two
                     "- It looks for section templates like list and single variants in this "
                     "folder.",
                     "- These Pelican template rules apply to all sections.",
                     "- Pelican target template: article.",
                     "- Pelican templates to include: author, category.",
                     "- Pelican templates to exclude: archives."}},
        SummaryCase{"pelican section for this section only",
                    "pelican",
                    "section",
                    true,
                    R"({"useForAllSections": false, "pelicanTarget": ""})",
                    {"- Moxal will treat this folder as a content section.",
                     "- It looks for section templates like list and single variants in this "
                     "folder.",
                     "- These Pelican template rules apply only to this section."}}));

// The first line does not depend on the engine, and an empty engine gets nothing more. Jekyll and
// WordPress each add a sentence of their own, and WordPress ends with the sidebar state. Its row
// sets sidebarEnabled to false explicitly, while the Pages rows cover the field being absent; both
// give the disabled sentence.
INSTANTIATE_TEST_SUITE_P(
    Posts, SummaryTable,
    ::testing::Values(
        SummaryCase{"plain posts",
                    "",
                    "posts",
                    true,
                    "{}",
                    {"- Moxal will treat this folder as blog post content."}},
        SummaryCase{"jekyll posts",
                    "jekyll",
                    "posts",
                    true,
                    "{}",
                    {"- Moxal will treat this folder as blog post content.",
                     "- For Jekyll, this becomes the posts source and post layout flow."}},
        SummaryCase{"wordpress posts",
                    "wordpress",
                    "posts",
                    true,
                    R"({"sidebarEnabled": false})",
                    {"- Moxal will treat this folder as blog post content.",
                     "- For WordPress, Moxal will build blog archive and single post templates.",
                     kSidebarOff}}));

// The post type key is required: a blank one such as " " still gets its line, with "(required)" as
// the value. Label, plural label, slug and supported fields are optional, and their lines vanish
// when they are missing. The archive and block editor flags get a sentence in both states, so the
// second row has four lines from a single blank field. Its engine is Hugo, which is why no sidebar
// line follows, whereas the WordPress row ends with one.
INSTANTIATE_TEST_SUITE_P(
    PostTypes, SummaryTable,
    ::testing::Values(
        SummaryCase{
            "full post type under wordpress",
            "wordpress.v6_9_plus",
            "post_type",
            true,
            R"({"postType": "episode", "label": "Episode", "pluralLabel": "Episodes",
                        "postTypeSlug": "episodes", "supports": "title, editor",
                        "hasArchive": true, "showInRest": true, "sidebarEnabled": true})",
            {"- Moxal will create a custom post type from this folder.", "- Post type key: episode",
             "- Label: Episode.", "- Plural label: Episodes.", "- URL slug: episodes.",
             "- Supported fields: title, editor.", "- Archive page will be generated.",
             "- The block editor will be enabled for this post type.", kSidebarOn}},
        SummaryCase{"empty post type elsewhere",
                    "hugo",
                    "post_type",
                    true,
                    R"({"postType": " "})",
                    {"- Moxal will create a custom post type from this folder.",
                     "- Post type key: (required)", "- Archive page will not be generated.",
                     "- The block editor will not be enabled for this post type."}}));

// These keys apply to files. Required values (slug, layoutSection, layoutName) show "(required)"
// when blank or missing. WordPress home adds menu, page builder and sidebar lines in both states,
// so "{}" still gives five lines. For a landing page the url field counts only under Pelican: "
// /about/ " prints as "/about/.", while "/x/" under WordPress is ignored. There defaultLandingPage
// chooses between copying and templating, and a missing value means templating. Search ignores
// exposeNavigation unless the engine is WordPress, and neither search nor screenshot gets a
// sidebar line.
INSTANTIATE_TEST_SUITE_P(
    Pages, SummaryTable,
    ::testing::Values(
        SummaryCase{"home with scaffold",
                    "hugo",
                    "home",
                    false,
                    R"({"scaffold": true})",
                    {"- Moxal will use this file as your home page template.",
                     "- Moxal will create scaffold/partials from this page."}},
        SummaryCase{
            "wordpress home, everything on",
            "wordpress.v6_9_plus",
            "home",
            false,
            R"({"scaffold": false, "exposeNavigation": true,
                        "generatePageBuilderPage": true, "sidebarEnabled": true})",
            {"- Moxal will use this file as your home page template.",
             "- Moxal will use this page directly without scaffold generation.",
             "- Moxal will create the WordPress menus for your theme.",
             "- Moxal will create a page builder page for this home template.", kSidebarOn}},
        SummaryCase{"wordpress home, everything off",
                    "wordpress",
                    "home",
                    false,
                    "{}",
                    {"- Moxal will use this file as your home page template.",
                     "- Moxal will use this page directly without scaffold generation.",
                     "- WordPress menus will not be generated for this page.",
                     "- Moxal will not create a page builder page for home.", kSidebarOff}},
        SummaryCase{"landing without slug",
                    "hugo",
                    "landing",
                    false,
                    R"({"slug": ""})",
                    {"- Moxal will copy this page into your generated site as a landing page.",
                     "- URL slug: (required)"}},
        SummaryCase{"pelican landing with url",
                    "pelican",
                    "landing",
                    false,
                    R"({"slug": "about", "url": " /about/ "})",
                    {"- Moxal will copy this page into your generated site as a landing page.",
                     "- URL slug: about", "- Pelican output URL: /about/."}},
        SummaryCase{
            "wordpress landing copied as-is",
            "wordpress",
            "landing",
            false,
            R"({"slug": "about", "defaultLandingPage": true, "url": "/x/"})",
            {"- Moxal will copy this page into your generated site as a landing page.",
             "- URL slug: about",
             "- Moxal will copy this landing page as-is (no extra templating).", kSidebarOff}},
        SummaryCase{
            "wordpress landing templated",
            "wordpress",
            "landing",
            false,
            R"({"slug": "about", "sidebarEnabled": true})",
            {"- Moxal will copy this page into your generated site as a landing page.",
             "- URL slug: about",
             "- Moxal will build a landing page template and extract reusable parts.", kSidebarOn}},
        SummaryCase{"additional layout complete",
                    "hugo",
                    "additional_layout",
                    false,
                    R"({"layoutSection": "blog", "layoutName": "single-fullwidth"})",
                    {"- Moxal will create an additional single layout for this section.",
                     "- Section: blog", "- Layout name: single-fullwidth"}},
        SummaryCase{"additional layout missing both",
                    "hugo",
                    "additional_layout",
                    false,
                    "{}",
                    {"- Moxal will create an additional single layout for this section.",
                     "- Section: (required)", "- Layout name: (required)"}},
        SummaryCase{"search elsewhere",
                    "",
                    "search",
                    false,
                    R"({"exposeNavigation": true})",
                    {"- Moxal will use this file for search results."}},
        SummaryCase{"wordpress search in navigation",
                    "wordpress",
                    "search",
                    false,
                    R"({"exposeNavigation": true})",
                    {"- Moxal will use this file for search results.",
                     "- In WordPress output, this becomes search.php.",
                     "- Search links will appear in navigation."}},
        SummaryCase{"wordpress search not in navigation",
                    "wordpress",
                    "search",
                    false,
                    R"({"exposeNavigation": false})",
                    {"- Moxal will use this file for search results.",
                     "- In WordPress output, this becomes search.php.",
                     "- Search links will not appear in navigation."}},
        SummaryCase{"screenshot",
                    "wordpress",
                    "screenshot",
                    false,
                    "{}",
                    {"- Moxal will use this file as the WordPress theme screenshot."}}));

// A key with no summary of its own gets one general line, and so does a known key used on the
// wrong kind. "home" on a folder under WordPress gives only that line, without the menu or sidebar
// lines that the same key has on a file. The kind therefore has to be checked along with the key,
// before any engine lines are added.
INSTANTIATE_TEST_SUITE_P(
    Fallback, SummaryTable,
    ::testing::Values(SummaryCase{"custom",
                                  "hugo",
                                  "custom",
                                  false,
                                  "{}",
                                  {"- Moxal will apply this mapping during conversion."}},
                      SummaryCase{"file key used on a folder",
                                  "wordpress",
                                  "home",
                                  true,
                                  "{}",
                                  {"- Moxal will apply this mapping during conversion."}},
                      SummaryCase{"folder key used on a file",
                                  "hugo",
                                  "assets",
                                  false,
                                  "{}",
                                  {"- Moxal will apply this mapping during conversion."}}));

// A truth test decides the flags: a non-empty text counts as on.
TEST(SummaryFlags, TextValuesCountByTruth) {
    // Neither value is a JSON boolean: one is a text and the other a number. Reading them strictly
    // as booleans would fail or fall back to a default instead of applying the truth test.
    const Json fields = Json::parse(R"({"copySubdirs": "yes", "sidebarEnabled": 0})");
    // Index 1 is the line about subfolders, after the general assets line. If the list were too
    // short, at() would throw and fail the test instead of reading past the end.
    EXPECT_EQ(build_summary_lines("hugo", "assets", true, fields).at(1),
              "- Subfolders will be copied.");
    // The field is present but zero, so this fails if mere presence were enough to switch the
    // sidebar on. The sidebar line is the last one for WordPress posts, hence back().
    EXPECT_EQ(build_summary_lines("wordpress", "posts", true, fields).back(), kSidebarOff);
}

}  // namespace
}  // namespace moxal
