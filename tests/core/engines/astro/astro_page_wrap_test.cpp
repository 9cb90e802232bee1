// The frontmatter each page gets from its loops, bound fields and conditions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/engines/astro/astro_adapter.h"
#include "core/engines/astro/astro_frontmatter.h"
#include "core/util/text.h"

namespace moxal {
namespace {

// The loop variable's name as handed to loop_open_close. Passing std::nullopt, as the last test
// does, also gives "item".
const std::optional<std::string> kItem = std::string("item");
// The layout path is still a placeholder at this stage, so wrap_main is expected to emit it
// unresolved, as the first frontmatter line of every page.
const std::string kImport = "import BaseLayout from \"__MOXAL_ASTRO_BASE_LAYOUT__\";";
const std::string kGetCollection = "import { getCollection } from \"astro:content\";";
// This line and the next come from the implementation's own constants, so the tests check when and
// where the helpers appear, not their wording. Using either helper brings in both.
const std::string kFormatDate(astro::kFormatDateLine);
const std::string kTaxonomy(astro::kTaxonomyValueLine);
// Entries come newest first by their date field.
const std::string kNewestFirst =
    ".sort((a, b) => new Date(b.data.date ?? b.data.pubDate ?? b.data.publishDate ?? "
    "0).valueOf() - new Date(a.data.date ?? a.data.pubDate ?? a.data.publishDate ?? "
    "0).valueOf())";

// Drafts are filtered out by either marker, draft or status. An entry with just a pubDate sorts by
// that, and one with no date counts as 0, the 1970 epoch, so it lands after later-dated entries.
std::string published(const std::string& variable, const std::string& collection) {
    return "const " + variable + " = (await getCollection(\"" + collection +
           "\", (entry) => !entry.data.draft && entry.data.status !== \"draft\"))" + kNewestFirst +
           ";";
}

// The query sits inside getStaticPaths because Astro runs that function in its own scope, apart
// from the frontmatter's variables. Sorting comes before the split: with size 5, twelve entries
// give pages of 5, 5 and 2, newest first.
std::vector<std::string> paginated(const std::string& collection, int size) {
    return {"export async function getStaticPaths({ paginate }) {",
            "  const entries = (await getCollection(\"" + collection +
                "\", (entry) => !entry.data.draft && entry.data.status !== \"draft\"))" +
                kNewestFirst + ";",
            "  return paginate(entries, { pageSize: " + std::to_string(size) + " });", "}"};
}

std::vector<std::string> concat(std::vector<std::vector<std::string>> groups) {
    std::vector<std::string> out;
    for (auto& group : groups) {
        out.insert(out.end(), group.begin(), group.end());
    }
    return out;
}

// One page: calls runs on a fresh adapter, then main is wrapped. The frontmatter lines are listed
// in output order, and a missing, extra or moved line fails the comparison.
struct WrapCase {
    const char* name;
    std::function<void(AstroAdapter&)> calls;  // what the page's conversion did
    std::string main;
    std::vector<std::string> frontmatter;
};

TEST(AstroPageWrap, FrontmatterFollowsWhatThePageUsed) {
    const std::vector<WrapCase> cases{
        {"plain page", [](AstroAdapter&) {}, "<p>x</p>", {kImport}},
        {"date bind in a loop",
         [](AstroAdapter& a) { a.loop_open_close("blog", 3, kItem); },
         "{formatDate(item.data.date ?? item.data.pubDate)}",
         {kImport, kGetCollection, kFormatDate, kTaxonomy, published("blogItems", "blog")}},
        {"category bind outside loops",
         [](AstroAdapter&) {},
         "{taxonomyValue(Astro.props)}",
         {kImport, kFormatDate, kTaxonomy}},
        {"two loops over one collection, then another",
         [](AstroAdapter& a) {
             // Both blog loops share one blogItems declaration. Their counts 3 and 2 do not show
             // up in it, since the slice belongs to the loop markup.
             a.loop_open_close("blog", 3, kItem);
             a.loop_open_close("blog", 2, kItem);
             a.loop_open_close("news", 4, kItem);
         },
         "<p></p>",
         {kImport, kGetCollection, published("blogItems", "blog"), published("newsItems", "news")}},
        {"capitals read the lower-cased collection",
         [](AstroAdapter& a) { a.loop_open_close("Case-Studies", 1, kItem); },
         "<p></p>",
         {kImport, kGetCollection, published("caseStudiesItems", "case-studies")}},
        {"paginated list with five sample items",
         [](AstroAdapter& a) {
             // The padded name still matches "blog", and the loop's count of 5 becomes the page
             // size.
             a.begin_paginated_section(" blog ");
             a.loop_open_close("blog", 5, kItem, LoopScope::paginated);
         },
         "<p></p>",
         concat({{kImport, kGetCollection, kFormatDate, kTaxonomy}, paginated("blog", 5)})},
        {"paginated list without a loop over itself keeps six, other loops stay ordinary",
         [](AstroAdapter& a) {
             a.begin_paginated_section("blog");
             a.loop_open_close("news", 2, kItem);
         },
         "<p></p>",
         concat({{kImport, kGetCollection, kFormatDate, kTaxonomy},
                 paginated("blog", 6),
                 {published("newsItems", "news")}})},
        {"conditions read the page's properties",
         [](AstroAdapter& a) {
             a.condition_open_close("announcement");
             a.condition_open_close("user.loggedIn");
             a.condition_open_close("user");
             a.condition_open_close("Astro.props.show");
             a.condition_open_close("item.data.featured");
             a.condition_open_close("count > 2");
         },
         "<p></p>",
         {kImport, "const announcement = Astro.props.announcement;",
          "const user = Astro.props.user ?? {};"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        AstroAdapter adapter;
        c.calls(adapter);
        // The added newlines and indentation are expected to be trimmed off around the body.
        std::string wrapped = adapter.wrap_main("\n  " + c.main + "\n");
        EXPECT_EQ(wrapped, "---\n" + text::join(c.frontmatter, "\n") +
                               "\n---\n<BaseLayout title={Astro.props.title}>\n" + c.main +
                               "\n</BaseLayout>\n");
        // Wrapping clears the page's state: the next page starts afresh.
        EXPECT_EQ(adapter.wrap_main("<p></p>"),
                  "---\n" + kImport +
                      "\n---\n<BaseLayout title={Astro.props.title}>\n<p></p>\n</BaseLayout>\n");
    }
}

// The same collection name yields different loops depending on the scope and on whether pagination
// has begun, so the order of these calls matters.
TEST(AstroPageWrap, LoopsOverThePaginatedCollectionIterateThePage) {
    AstroAdapter adapter;
    EXPECT_EQ(adapter.loop_open_close("blog", 3, kItem),
              TextPair("{blogItems.slice(0, 3).map((item) => (", "))}"));
    adapter.begin_paginated_section("blog");
    // The current page's entries are already cut to size, so there is no slice. A count of 0 is
    // raised to a page size of 1.
    EXPECT_EQ(adapter.loop_open_close(" blog ", 0, kItem, LoopScope::paginated),
              TextPair("{Astro.props.page.data.map((item) => (", "))}"));
    EXPECT_EQ(adapter._pagination_page_size, 1);
    // The full_list scope reads the whole collection even on a paginated page, and ignores the
    // count of 3.
    EXPECT_EQ(adapter.loop_open_close("blog", 3, kItem, LoopScope::full_list),
              TextPair("{blogItems.map((item) => (", "))}"));
    // An empty collection name falls back to "items", which gives the variable itemsItems.
    EXPECT_EQ(adapter.loop_open_close("", 2, std::nullopt),
              TextPair("{itemsItems.slice(0, 2).map((item) => (", "))}"));
}

}  // namespace
}  // namespace moxal
