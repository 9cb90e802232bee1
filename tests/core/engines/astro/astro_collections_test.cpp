/*
 * Pins down, by comparing exact strings, how a section of the site becomes an Astro content
 * collection and how its list pages get page links. One half copies Markdown, then adds the route
 * script, the entry body, the category expression and the collection configuration to page text.
 * The other half reads the look of a pagination partial into a PaginationParts value and writes it
 * back as Astro markup wherever a marker stands. Apart from the copy, which runs in a temporary
 * directory, the functions under test take text and return text, so a change in spacing or line
 * breaks in the generated code shows up here.
 */
#include "core/engines/astro/astro_collections.h"

#include <gtest/gtest.h>

#include "core/engines/astro/astro_frontmatter.h"
#include "core/engines/astro/astro_pagination.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal::astro {
namespace {

namespace fs = std::filesystem;
using fs_utils::write_file_bytes;

TEST(AstroCollections, SectionMarkdownIsCopiedWithoutSampleFolders) {
    fs_utils::TempDir dir;
    fs::path src = dir.path() / "input";
    // Four of the eight files qualify. Folders named list or single are skipped whatever their
    // case, so blog/List/a.md and blog/single/readme.md stay behind, while the file blog/list.md
    // is content because only folders are matched by that name. The extension is matched without
    // regard to case too, which keeps NOTES.MD, and sub-folders such as drafts are kept with their
    // structure.
    for (const char* file :
         {"blog/post-1.md", "blog/drafts/x.mdx", "blog/NOTES.MD", "blog/list/index.html",
          "blog/single/readme.md", "blog/List/a.md", "blog/list.md", "blog/single.html"}) {
        write_file_bytes(src / file, "x");
    }
    fs::path content = dir.path() / "theme" / "src" / "content";
    // Blanks and slashes around the section name are trimmed before it is used, and the result is
    // the folder name under the content directory. An empty result means that nothing was copied.
    EXPECT_EQ(copy_section_markdown(src, " /blog/ ", content), "blog");
    std::vector<std::string> copied;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (entry.is_regular_file()) {
            copied.push_back(entry.path().lexically_relative(content).generic_string());
        }
    }
    // Directory iteration has no specified order, so the list is sorted before comparing. The sort
    // is by character code, which puts NOTES.MD ahead of the lower-case names.
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (std::vector<std::string>{"blog/NOTES.MD", "blog/drafts/x.mdx",
                                                "blog/list.md", "blog/post-1.md"}));
    // A folder that does not exist and a name that trims down to nothing both give the empty
    // result instead of an error.
    EXPECT_EQ(copy_section_markdown(src, "missing", content), "");
    EXPECT_EQ(copy_section_markdown(src, " / ", content), "");
}

// The script expected in every entry route of the blog collection. Drafts are filtered by either
// of two fields, and entries are sorted newest first by the first date field present; an undated
// entry counts as time 0, so it follows those dated after 1970. In the props, entry comes after
// the spread data and therefore wins over a data field of the same name. The text ends without a
// line break, so each expectation adds its own before the closing fence.
const std::string kRoute =
    "import { getCollection, render } from \"astro:content\";\n"
    "export async function getStaticPaths() {\n"
    "  const entries = (await getCollection(\"blog\", (entry) => !entry.data.draft && "
    "entry.data.status !== \"draft\")).sort((a, b) => new Date(b.data.date ?? b.data.pubDate ?? "
    "b.data.publishDate ?? 0).valueOf() - new Date(a.data.date ?? a.data.pubDate ?? "
    "a.data.publishDate ?? 0).valueOf());\n"
    "  return entries.map((entry) => ({\n"
    "    params: { slug: entry.slug ?? entry.id },\n"
    "    props: { ...entry.data, entry }\n"
    "  }));\n"
    "}\n"
    "const { entry } = Astro.props;\n"
    "const { Content } = await render(entry);";

TEST(AstroCollections, EntryRoutes) {
    const fs::path target = "src/pages/blog/[...slug].astro";
    // The route goes at the end of the existing frontmatter, and the blank line between the
    // closing fence and the markup is dropped.
    EXPECT_EQ(add_entry_route("---\nimport A from \"a\";\n---\n\n<p>x</p>", target),
              "---\nimport A from \"a\";\n" + kRoute + "\n---\n<p>x</p>");
    // A page without frontmatter gets a new block, and the blanks in front of its markup are
    // trimmed.
    EXPECT_EQ(add_entry_route("  <p>x</p>", target), "---\n" + kRoute + "\n---\n<p>x</p>");
    // The page's own import of getCollection would clash with the route's.
    EXPECT_EQ(add_entry_route("---\nimport { getCollection } from \"astro:content\";\nconst a = "
                              "1;\n---\n<p></p>",
                              target),
              "---\nconst a = 1;\n" + kRoute + "\n---\n<p></p>");
    // A section folder with capitals reads the lower-cased collection.
    EXPECT_NE(
        add_entry_route("<p></p>", "src/pages/Blog/[...slug].astro").find("getCollection(\"blog\""),
        std::string::npos);
    // The collection name comes from the folder between src/pages and the file name. The first
    // target has no such folder and the second does not lie under src/pages, so neither names a
    // collection and the text is returned as it was.
    for (const char* unchanged_target : {"src/pages/[...slug].astro", "blog/[...slug].astro"}) {
        EXPECT_EQ(add_entry_route("<p></p>", unchanged_target), "<p></p>") << unchanged_target;
    }
    // A page that already exports getStaticPaths keeps its own route code, since a module cannot
    // export the same name twice.
    EXPECT_EQ(add_entry_route("---\nexport function getStaticPaths() {}\n---\n<p></p>", target),
              "---\nexport function getStaticPaths() {}\n---\n<p></p>");
}

TEST(AstroCollections, ContentSlotBecomesTheEntryBody) {
    // Not every slot is replaced in every text. Here the `<slot />` form becomes the content and
    // the later `<slot/>` stays, while the text two lines down, which has only the other
    // spellings, has both replaced. Keep both cases passing when changing how slots are matched.
    EXPECT_EQ(replace_content_slot("<div><slot /></div><slot/>"), "<div><Content /></div><slot/>");
    // The tag name is matched without regard to case, and an opening tag with only blanks before
    // its closing tag counts as one slot.
    EXPECT_EQ(replace_content_slot("<SLOT > </slot>"), "<Content />");
    EXPECT_EQ(replace_content_slot("<slot/><slot></slot>"), "<Content /><Content />");
    // Only the rest-parameter file name marks an entry route; the index page of the same folder
    // does not.
    EXPECT_TRUE(is_entry_route("src/pages/blog/[...slug].astro"));
    EXPECT_FALSE(is_entry_route("src/pages/blog/index.astro"));
}

TEST(AstroCollections, StaticCategoryTextShowsTheEntrysCategory) {
    // The two helper definitions are added together, in this order, at the end of the frontmatter.
    const std::string functions =
        std::string(kFormatDateLine) + "\n" + std::string(kTaxonomyValueLine);
    // Only the text after the first label is replaced. The label itself stays, and so does the
    // later Tags paragraph.
    EXPECT_EQ(bind_taxonomy_text("---\nconst a = 1;\n---\n<p>Category: Design</p><p>Tags: x</p>"),
              "---\nconst a = 1;\n" + functions +
                  "\n---\n<p>Category: {taxonomyValue(Astro.props)}</p><p>Tags: x</p>");
    // The label is found in lower case and with a blank before its colon, and its spacing is kept.
    // The whole list "a, b" gives way to a single expression.
    EXPECT_EQ(bind_taxonomy_text("<span>tags :  a, b</span>"),
              "---\n" + functions + "\n---\n<span>tags :  {taxonomyValue(Astro.props)}</span>");
    // The first text already calls the helper, so its later static label is left alone. In the
    // second, the first label has no value and the search does not move on to the next one. The
    // third has no label at all.
    const char* unchanged[] = {
        "<p>{taxonomyValue(Astro.props)}</p><p>Category: Design</p>",
        "<p>Category: </p><p>Category: Design</p>",
        "<p>No label here</p>",
    };
    for (const char* text : unchanged) {
        EXPECT_EQ(bind_taxonomy_text(text), text) << text;
    }
    // Functions already defined are not added again.
    EXPECT_EQ(bind_taxonomy_text("---\n" + functions + "\n---\n<p>Category: Design</p>"),
              "---\n" + functions + "\n---\n<p>Category: {taxonomyValue(Astro.props)}</p>");
}

TEST(AstroCollections, ContentConfiguration) {
    // Each pair is a collection name and its content folder. The name blog occurs twice and the
    // first pair wins, so the folder stays Blog. The names case-studies and case_studies both turn
    // into the identifier caseStudiesCollection, so the later one gets the suffix 2 to keep the
    // constants distinct.
    std::string config = content_config({{"blog", "Blog"},
                                         {"case-studies", "case-studies"},
                                         {"blog", "blog"},
                                         {"case_studies", "case_studies"}});
    EXPECT_TRUE(
        config.starts_with("import { defineCollection, z } from \"astro:content\";\n"
                           "import { glob } from \"astro/loaders\";\n\n"
                           "const blogCollection = defineCollection({\n"
                           "  loader: glob({ pattern: \"**/*.{md,mdx}\", base: "
                           "\"./src/content/Blog\" }),\n"
                           "  schema: z.object({\n"
                           "    title: z.string().optional(),\n"))
        << config;
    EXPECT_TRUE(config.ends_with(
        "    draft: z.boolean().optional()\n  })\n});\n\nexport const collections = { \"blog\": "
        "blogCollection, \"case-studies\": caseStudiesCollection, \"case_studies\": "
        "caseStudiesCollection2 };\n"))
        << config;
    // Three lines of imports and spacing, twenty for each of the three collections including the
    // blank line after it, then the export line and the empty piece after the last line break: 65
    // in total. A repeated collection would add another twenty.
    EXPECT_EQ(text::split(config, '\n').size(), 3 + 3 * 20 + 2);

    // Without sections no collection is declared (a declared one without its
    // folder makes every build warn).
    EXPECT_EQ(content_config({}), "export const collections = {};\n");
}

TEST(AstroPagination, PartsFromTheSourcePartial) {
    struct Case {
        const char* name;
        const char* html;
        PaginationParts expected;
    };
    // The default values stand for a partial that has no links to learn from. A wrapper alone is
    // not enough: the second case has a div with a class and still yields the defaults.
    const PaginationParts defaults;
    // The first link supplies the previous label and the last one the next label, inner markup
    // included; blank labels become "Previous" and "Next". From "btn btn-x is-current" the marker
    // is-current becomes the active class and the rest the link class, although the outer links
    // carry only btn. The wrapper keeps its tag and class, loses the data-moxal-partial attribute
    // and gets an aria-label unless it has one. Links without classes fall back to pagination-btn
    // and active.
    const Case cases[] = {
        {"no partial", "", defaults},
        {"no links", "<div class=\"pager\"><span>1</span></div>", defaults},
        {"bootstrap-like nav",
         "<nav class=\"pagination\" data-moxal-partial=\"pagination\"><ul><li><a "
         "class=\"page-link\" "
         "href=\"#\">&laquo; Prev</a></li><li><a class=\"page-link active\">1</a></li>"
         "<li><a class=\"page-link\">Next <b>&raquo;</b></a></li></ul></nav>",
         {"nav", " class=\"pagination\" aria-label=\"Pagination\"", "page-link", "active",
          "\u00ab Prev", "Next <b>\u00bb</b>"}},
        {"current page marked by another class, own label",
         "<div class=\"pager  wide\" aria-label=\"Pages\"><a class=\"btn\"></a><a class=\"btn "
         "btn-x is-current\">2</a><a class=\"btn\"> </a></div>",
         {"div", " class=\"pager wide\" aria-label=\"Pages\"", "btn btn-x", "is-current",
          "Previous", "Next"}},
        {"links without classes",
         "<nav><a href=\"/a\">a</a><a href=\"/b\">b</a></nav>",
         {"nav", " aria-label=\"Pagination\"", "pagination-btn", "active", "a", "b"}},
    };
    for (const Case& c : cases) {
        // The parts are compared one by one, so the trace is what tells which row a failing field
        // belongs to.
        SCOPED_TRACE(c.name);
        PaginationParts parts = pagination_parts(c.html);
        EXPECT_EQ(parts.wrapper_tag, c.expected.wrapper_tag);
        EXPECT_EQ(parts.wrapper_attributes, c.expected.wrapper_attributes);
        EXPECT_EQ(parts.link_class, c.expected.link_class);
        EXPECT_EQ(parts.active_class, c.expected.active_class);
        EXPECT_EQ(parts.previous_content, c.expected.previous_content);
        EXPECT_EQ(parts.next_content, c.expected.next_content);
    }
}

TEST(AstroPagination, MarkerBecomesPageLinks) {
    const std::string partial =
        "<nav class=\"pagination\"><a class=\"page-link\">Prev</a><a class=\"page-link "
        "active\">1</a><a class=\"page-link\">Next</a></nav>";
    // The outer condition hides the links when there is just one page. Page addresses come from
    // the current path with a trailing number removed: on /blog/3/ the base is /blog/, so page 1
    // links to /blog/ and page 2 to /blog/2/. Page 1 has no number in its address. At either end
    // of the list the link becomes a disabled span, which keeps the layout steady.
    const std::string markup =
        "{Astro.props.page && Astro.props.page.lastPage > 1 && (\n"
        "  <nav class=\"pagination\" aria-label=\"Pagination\">\n"
        "    {Astro.props.page.url.prev ? (\n"
        "      <a class={\"page-link\"} href={Astro.props.page.url.prev} aria-label=\"Previous "
        "page\">Prev</a>\n"
        "    ) : (\n"
        "      <span class={\"page-link\" + \" disabled\"} aria-disabled=\"true\">Prev</span>\n"
        "    )}\n"
        "    {Array.from({ length: Astro.props.page.lastPage }, (_, index) => index + "
        "1).map((pageNumber) => (\n"
        "      <a class:list={[\"page-link\", pageNumber === Astro.props.page.currentPage && "
        "\"active\"]} href={pageNumber === 1 ? Astro.url.pathname.replace(/\\/\\d+\\/?$/, \"/\") "
        ": `${Astro.url.pathname.replace(/\\/\\d+\\/?$/, \"/\")}${pageNumber}/`} "
        "aria-current={pageNumber === Astro.props.page.currentPage ? \"page\" : "
        "undefined}>{pageNumber}</a>\n"
        "    ))}\n"
        "    {Astro.props.page.url.next ? (\n"
        "      <a class={\"page-link\"} href={Astro.props.page.url.next} aria-label=\"Next "
        "page\">Next</a>\n"
        "    ) : (\n"
        "      <span class={\"page-link\" + \" disabled\"} aria-disabled=\"true\">Next</span>\n"
        "    )}\n"
        "  </nav>\n"
        ")}";
    EXPECT_EQ(replace_pagination_marker("<p>\n<AstroPagination />\n</p>", partial),
              "<p>\n" + markup + "\n</p>");
    // Markers are matched without regard to case, in self-closing and paired form, and both are
    // replaced with nothing put between them.
    EXPECT_EQ(replace_pagination_marker("<astropagination  ></AstroPagination ><AstroPagination/>",
                                        partial),
              markup + markup);
    EXPECT_EQ(replace_pagination_marker("<p>none</p>", partial), "<p>none</p>");
    // An empty partial gives the default parts, so the marker still becomes working links inside
    // the default wrapper.
    EXPECT_NE(replace_pagination_marker("<AstroPagination />", "")
                  .find("<div class=\"tmp-pagination-button\" aria-label=\"Pagination\">"),
              std::string::npos);
}

}  // namespace
}  // namespace moxal::astro
