/*
 * Pins the exact Hugo template text and output paths that HugoAdapter returns. The adapter is
 * asked for small pieces: bind expressions, loop pairs, includes, the wrapper around a page's main
 * content, and the file each kind of template goes to. No call here needs another before it, and
 * nothing touches the disk. Strings are compared whole, so even a changed space inside an action
 * fails a test. The last test also fixes which optional members answer with nothing.
 */
#include "core/engines/hugo/hugo_adapter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace moxal {
namespace {

TEST(HugoAdapter, BindKeysMapToPageVariablesOrParams) {
    struct Case {
        const char* key;
        const char* expr;
    };
    // Known keys are matched after trimming and without regard to case, so "  Title " and "title"
    // both give .Title. Any other key is trimmed but keeps its case, and is looked up with index
    // and a quoted name, which also works for names with a space such as "reading time".
    const Case cases[] = {
        {"title", ".Title"},
        {"  Title ", ".Title"},
        {"author", ".Params.author"},
        {"date", ".Date"},
        {"publish_date", ".Date"},
        {"PublishDate", ".Date"},
        {"summary", ".Summary"},
        {"description", ".Summary"},
        {"category", ".Params.category"},
        {"Featured_Image", ".Params.featured_image"},
        {"featuredimage", ".Params.featured_image"},
        {"image", ".Params.featured_image"},
        {"url", ".RelPermalink"},
        {"permalink", ".RelPermalink"},
        {"LINK", ".RelPermalink"},
        {"Subtitle", "index .Params \"Subtitle\""},
        {"  reading time ", "index .Params \"reading time\""},
    };
    HugoAdapter adapter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(adapter.expr_for_bind(c.key, std::nullopt), c.expr);
        // Inside a range the dot is the entry, so loops use the same expression.
        EXPECT_EQ(adapter.expr_for_bind(c.key, std::string("item")), c.expr);
    }
}

TEST(HugoAdapter, LoopRangesOverTheNewestPagesOfTheSection) {
    HugoAdapter adapter;
    // ByDate sorts oldest first, so Reverse has to come before first takes its 3 entries;
    // otherwise the loop would show the oldest pages.
    EXPECT_EQ(
        adapter.loop_open_close("blog", 3, std::string("item")),
        TextPair(
            "{{ range first 3 (where site.RegularPages \"Section\" \"blog\").ByDate.Reverse }}",
            "{{ end }}"));
    // The section name goes into the query as given, with its capitals and space, and a missing
    // loop variable changes nothing.
    EXPECT_EQ(
        adapter.loop_open_close("Case Studies", 12, std::nullopt).first,
        "{{ range first 12 (where site.RegularPages \"Section\" \"Case Studies\").ByDate.Reverse "
        "}}");
}

TEST(HugoAdapter, IncludesAssetsTitleAndTemplatePaths) {
    HugoAdapter adapter;
    EXPECT_EQ(adapter.name(), "hugo");
    EXPECT_EQ(adapter.include_partial("nav"), "{{ partial \"nav.html\" . }}");
    EXPECT_EQ(adapter.asset_url_expr("assets/css/site.css?v=2"),
              "{{ \"assets/css/site.css?v=2\" | relURL }}");
    EXPECT_EQ(adapter.head_title_template(),
              "{{ if .IsHome }}{{ site.Title }}{{ else }}"
              "{{ printf \"%s | %s\" .Title site.Title }}{{ end }}");
    EXPECT_EQ(adapter.out_home_template(), "home.html");
    EXPECT_EQ(adapter.out_section_list_template("blog"), "blog/section.html");
    EXPECT_EQ(adapter.out_section_single_template("blog"), "blog/page.html");
    EXPECT_EQ(adapter.out_landing_template("launch"), "page/launch.html");
}

TEST(HugoAdapter, WrapMainDefinesTheMainBlockAroundTrimmedHtml) {
    HugoAdapter adapter;
    EXPECT_EQ(adapter.wrap_main("\n  <section>x</section>\n\n"),
              "{{ define \"main\" }}\n<section>x</section>\n{{ end }}\n");
    // Empty input still yields a complete block with a blank line between the tags.
    EXPECT_EQ(adapter.wrap_main(""), "{{ define \"main\" }}\n\n{{ end }}\n");
}

// Hugo's only optional members: the base layout's block and the place of
// extra single layouts.
TEST(HugoAdapter, OptionalMembers) {
    HugoAdapter adapter;
    EXPECT_EQ(adapter.layout_placeholder(), R"({{ block "main" . }}{{ end }})");
    EXPECT_EQ(adapter.extra_single_layout_target("blog", "wide"),
              OutputTarget::template_file("blog/single-wide.html"));
    // A layout name that already starts with "single-" doesn't get the prefix twice: "wide" and
    // "single-wide" share one file.
    EXPECT_EQ(adapter.extra_single_layout_target("blog", "single-wide"),
              OutputTarget::template_file("blog/single-wide.html"));
    // An empty optional differs from an empty string: it says that Hugo has no answer of its own
    // here.
    EXPECT_EQ(adapter.content_placeholder(), std::nullopt);
    EXPECT_EQ(adapter.format_bind_expr(".Title", true), std::nullopt);
    EXPECT_EQ(adapter.condition_open_close("featured"), std::nullopt);
    EXPECT_EQ(adapter.moxal_link_url_expr("/about/"), std::nullopt);
    EXPECT_EQ(adapter.normalize_href_url_expr("about.html"), std::nullopt);
    EXPECT_EQ(adapter.rewrite_asset_urls(), std::nullopt);
    EXPECT_EQ(adapter.postprocess_output("x"), std::nullopt);
    EXPECT_FALSE(adapter.set_asset_renames({}));
    EXPECT_EQ(adapter.landing_template_header("x"), std::nullopt);
    EXPECT_EQ(adapter.out_search_template(), std::nullopt);
    EXPECT_EQ(adapter.out_paginated_section_list_template("blog"), std::nullopt);
    EXPECT_FALSE(adapter.begin_paginated_section("blog"));
    EXPECT_EQ(adapter.section_list_targets({"blog", nullptr}), std::nullopt);
    EXPECT_EQ(adapter.section_single_targets({"blog", nullptr}), std::nullopt);
    EXPECT_FALSE(adapter.converts_post_folders());
}

}  // namespace
}  // namespace moxal
