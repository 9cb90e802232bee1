// Whole-element replacements of the Publii adapter: tag lists, featured
// images and background images.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/engines/publii/publii_adapter.h"
#include "core/html/node.h"

namespace moxal {
namespace {

// The adapter's block for the first element of `html`, bound with its own key.
std::optional<std::string> block_for(const std::string& html) {
    // The parsed document is held in a local until the return, because element is a raw pointer
    // into its tree.
    auto doc = html::Document::parse(html);
    // Each html passed in must hold an element with data-moxal-bind, as the pointer is used right
    // away. The search takes the first match in document order, so in a row with nested binds it
    // is the outer element that gets replaced.
    html::Node* element = doc->root()->find_first_with_attr("data-moxal-bind");
    PubliiAdapter adapter;
    // The key goes in exactly as the markup spells it: " Category " arrives with its spaces and
    // capital letter, so the rows also cover how the adapter trims and folds keys.
    return adapter.replace_bind_node_for_bind(element->attr_or("data-moxal-bind"), *element);
}

// The placing of the loop is what matters here. A span or paragraph wraps the loop once, while a
// link is repeated inside it, since each tag needs its own href. The outer if on tags drops the
// wrapper when a post has none, and the unless on @first puts the comma before each name but the
// first: a, b, c prints as "a, b, c".
TEST(PubliiBindBlocks, TagListsAndPlainBinds) {
    struct Case {
        const char* name;
        const char* html;
        // nullopt means the adapter offers no replacement for the whole element. It is a different
        // result from an empty string, which would replace the element with nothing.
        std::optional<std::string> block;
    } cases[] = {
        {"tags on a span", R"(<span class="meta  x" data-moxal-bind="tags">News</span>)",
         "{{#if tags}}<span class=\"meta x\">{{#each tags}}{{#unless @first}}, "
         "{{/unless}}{{name}}{{/each}}</span>{{/if}}"},
        {"category on a link keeps its attributes but href",
         R"(<a class="tag" href="/t" title='a"b' data-moxal-link="/x" data-moxal-bind=" Category ">T</a>)",
         "{{#if tags}}{{#each tags}}{{#unless @first}}, {{/unless}}<a class=\"tag\" "
         "title=\"a&quot;b\" href=\"{{url}}\">{{name}}</a>{{/each}}{{/if}}"},
        {"tag on a paragraph without attributes", R"(<p data-moxal-bind="tag">x <b>y</b></p>)",
         "{{#if tags}}<p>{{#each tags}}{{#unless @first}}, "
         "{{/unless}}{{name}}{{/each}}</p>{{/if}}"},
        {"tags on an image is no tag list", R"(<img src="a.png" data-moxal-bind="tags">)",
         std::nullopt},
        {"title is bound normally", R"(<h1 data-moxal-bind="title">T</h1>)", std::nullopt},
        {"summary is bound normally", R"(<p data-moxal-bind="summary">T</p>)", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(block_for(c.html), c.block);
    }
}

// The source's src and alt give way to values of the post's image, while class, id, width and
// height are carried over. The class is normalized on the way: "cover  wide" comes out as "cover
// wide".
TEST(PubliiBindBlocks, FeaturedImageKeepsClassIdAndSize) {
    EXPECT_EQ(block_for(R"(<img class="cover  wide" id="c" src="x.jpg" alt="A" width="600")"
                        R"( loading="lazy" data-moxal-bind="featured_image">)"),
              "{{#featuredImage}}\n"
              "  {{#if url}}\n"
              "    <img class=\"cover wide\" id=\"c\"\n"
              "      src=\"{{url}}\"\n"
              "      {{#if @config.site.responsiveImages}}\n"
              "        {{responsiveImageAttributes 'featuredImage' srcset sizes}}\n"
              "      {{/if}}\n"
              "      {{ lazyload \"lazy\" }}\n"
              "      width=\"600\"\n"
              "      alt=\"{{alt}}\">\n"
              "  {{/if}}\n"
              "{{/featuredImage}}");
    // The capitalized key "Image" leads to the same block as featured_image. The empty id is
    // dropped and there is no class, so the tag opens with a bare img line. The lazyload helper is
    // written although this source has no loading attribute.
    EXPECT_EQ(block_for(R"(<img id="" height="90" width="160" data-moxal-bind="Image">)"),
              "{{#featuredImage}}\n"
              "  {{#if url}}\n"
              "    <img\n"
              "      src=\"{{url}}\"\n"
              "      {{#if @config.site.responsiveImages}}\n"
              "        {{responsiveImageAttributes 'featuredImage' srcset sizes}}\n"
              "      {{/if}}\n"
              "      {{ lazyload \"lazy\" }}\n"
              "      height=\"90\"\n"
              "      width=\"160\"\n"
              "      alt=\"{{alt}}\">\n"
              "  {{/if}}\n"
              "{{/featuredImage}}");
}

// Inside the featuredImage block the context is the image, so nested binds climb out with ../, as
// in ../title; the else branch runs in the page's own context and uses plain title. Style values
// sit in single quotes in the first branch, hence b'c becomes b&#39;c there and stays as it is in
// the double-quoted fallback. The background is joined with one semicolon whether or not the style
// already ended in one: "color:red" and "a:b'c;" both work.
TEST(PubliiBindBlocks, BackgroundImagesHaveAFeaturedAndAFallbackBranch) {
    struct Case {
        const char* name;
        const char* html;
        const char* block;
    } cases[] = {
        {"data-bg with a style and nested binds",
         R"(<div class="hero" data-bg="x.jpg" style="color:red" data-moxal-bind="image">)"
         R"(<h1 data-moxal-bind="title">T</h1><a href="x" data-moxal-bind="url">more</a>)"
         R"(<time data-moxal-bind="date">d</time><p data-moxal-bind="summary">s</p>)"
         R"(<a href="/about/" data-moxal-link="/about/">a</a></div>)",
         "{{#if featuredImage.url}}\n"
         "{{#featuredImage}}\n"
         "  {{#if url}}\n"
         "    <div class=\"hero\" data-bg='{{url}}' style='color:red; background-image: "
         "url({{url}});'><h1>{{../title}}</h1><a href=\"{{../url}}\">more</a>"
         "<time>{{date ../createdAt 'MMMM D, YYYY'}}</time><p>{{{../excerpt}}}</p>"
         "<a href=\"/about/\" data-moxal-link=\"/about/\">a</a></div>\n"
         "  {{/if}}\n"
         "{{/featuredImage}}\n"
         "{{else}}\n"
         "  <div class=\"hero\" style=\"color:red\"><h1>{{title}}</h1><a href=\"{{url}}\">more</a>"
         "<time>{{date createdAt 'MMMM D, YYYY'}}</time><p>{{{excerpt}}}</p>"
         "<a href=\"/about/\" data-moxal-link=\"/about/\">a</a></div>\n"
         "{{/if}}"},
        {"no bound attribute: data-src, style ending in a semicolon",
         R"(<section style="a:b'c;" data-moxal-bind="featuredimage"><p>x</p></section>)",
         "{{#if featuredImage.url}}\n"
         "{{#featuredImage}}\n"
         "  {{#if url}}\n"
         "    <section data-src='{{url}}' style='a:b&#39;c; background-image: "
         "url({{url}});'><p>x</p></section>\n"
         "  {{/if}}\n"
         "{{/featuredImage}}\n"
         "{{else}}\n"
         "  <section style=\"a:b'c;\"><p>x</p></section>\n"
         "{{/if}}"},
        {"src keeps the style as it is",
         R"(<div src="a.jpg" style="x" data-moxal-bind="image"></div>)",
         "{{#if featuredImage.url}}\n"
         "{{#featuredImage}}\n"
         "  {{#if url}}\n"
         "    <div style=\"x\" src='{{url}}'></div>\n"
         "  {{/if}}\n"
         "{{/featuredImage}}\n"
         "{{else}}\n"
         "  <div style=\"x\"></div>\n"
         "{{/if}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected block is a plain string here, since each row must yield one; an empty
        // optional compares unequal and fails the row.
        EXPECT_EQ(block_for(c.html), c.block);
    }
}

}  // namespace
}  // namespace moxal
