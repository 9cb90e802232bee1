// Bound elements that Publii renders with a block of its own instead of one
// expression: tag lists, featured images and background images.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "core/engines/bind_keys.h"
#include "core/engines/publii/publii_adapter.h"
#include "core/engines/publii/publii_text.h"
#include "core/html/node.h"
#include "core/util/text.h"

namespace moxal {

namespace {

using html::Node;

bool one_of(std::string_view value, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), value) != names.end();
}

// Attributes whose value is a list of blank-separated tokens.
bool is_list_valued(std::string_view name) {
    return one_of(name,
                  {"class", "rel", "rev", "headers", "accesskey", "accept-charset", "dropzone"});
}

// Runs of blanks and line breaks in list values shrink to one blank, so a class of "a", two blanks
// and "b" becomes "a b"; other values stay as they are.
std::string attribute_value(const html::Attribute& attr) {
    return is_list_valued(attr.name) ? text::join(text::split_whitespace(attr.value), " ")
                                     : attr.value;
}

// The element's attributes as ` name="value"` each, in source order, without
// the conversion's markers and without the names in `skip`.
std::string copied_attributes(const Node& element, std::initializer_list<std::string_view> skip) {
    // Each attribute brings its own leading blank, so the result can be set straight after a tag
    // name, and an empty result leaves no stray blank.
    std::string out;
    for (const html::Attribute& attr : element.attributes()) {
        if (attr.name.starts_with("data-moxal-") || one_of(attr.name, skip)) {
            continue;
        }
        out += " " + attr.name + "=\"" + publii::escape_double_quoted(attribute_value(attr)) + "\"";
    }
    return out;
}

// The post's tags, linked on an `a`, as plain names in any other element.
std::string tag_list_block(const Node& element) {
    // An `a` is repeated for each tag with its own href, so the source href is dropped; any other
    // element is written once around all the names. The comma is left out before the first item
    // only: News and Tips give "News, Tips". A post without tags yields no element at all.
    if (element.is("a")) {
        return "{{#if tags}}{{#each tags}}{{#unless @first}}, {{/unless}}<a" +
               copied_attributes(element, {"href"}) +
               " href=\"{{url}}\">{{name}}</a>{{/each}}{{/if}}";
    }
    const std::string tag = element.tag().empty() ? "span" : element.tag();
    return "{{#if tags}}<" + tag + copied_attributes(element, {}) +
           ">{{#each tags}}{{#unless @first}}, {{/unless}}{{name}}{{/each}}</" + tag + ">{{/if}}";
}

std::string attribute_line(const Node& element, std::string_view name) {
    // The six blanks match the indentation of the image block's attribute lines. A missing
    // attribute would give an empty value, so the caller checks for one first.
    html::Attribute attr{std::string(name), element.attr_or(name)};
    return std::string(6, ' ') + attr.name + "=\"" +
           publii::escape_double_quoted(attribute_value(attr)) + "\"";
}

// Publii's featured image with its responsive attributes; only the class and
// a non-empty id of the source image remain.
std::string featured_image_block(const Node& img) {
    std::string kept;
    if (img.has_attr("class")) {
        kept += " class=\"" +
                publii::escape_double_quoted(attribute_value({"class", img.attr_or("class")})) +
                "\"";
    }
    if (!img.attr_or("id").empty()) {
        kept += " id=\"" + publii::escape_double_quoted(img.attr_or("id")) + "\"";
    }
    // The img tag stays open across these lines, and the size lines may still follow. Inside the
    // featuredImage context `url` and `alt` belong to the image, and a post without an image URL
    // gets no img.
    std::vector<std::string> lines = {
        "{{#featuredImage}}",
        "  {{#if url}}",
        "    <img" + kept,
        "      src=\"{{url}}\"",
        "      {{#if @config.site.responsiveImages}}",
        "        {{responsiveImageAttributes 'featuredImage' srcset sizes}}",
        "      {{/if}}",
        "      {{ lazyload \"lazy\" }}",
    };
    for (std::string_view size : {"height", "width"}) {
        if (!img.attr_or(size).empty()) {
            lines.push_back(attribute_line(img, size));
        }
    }
    // The alt line carries the closing ">" of the img tag, so attribute lines must be added before
    // it.
    lines.insert(lines.end(), {"      alt=\"{{alt}}\">", "  {{/if}}", "{{/featuredImage}}"});
    return text::join(lines, "\n");
}

// The inner HTML with its bound elements as plain expressions; inside the
// featured image's context the paths reach the post through "../".
std::string nested_binds(const Node& element, bool parent_context) {
    std::string inner = element.inner_html();
    // Markup without bindings is returned untouched and is spared a parse and a new serialization.
    if (!text::contains(inner, "data-moxal-bind")) {
        return inner;
    }
    auto doc = html::Document::parse(inner);
    for (Node* bound : doc->root()->find_all_with_attr("data-moxal-bind")) {
        std::string key = text::trim(bound->attr_or("data-moxal-bind"));
        // An element with a blank key keeps its marker and its content.
        if (key.empty()) {
            continue;
        }
        bound->remove_attr("data-moxal-bind");
        std::string path = publii_bind_path(key);
        std::string expr = parent_context ? "../" + path : path;
        // A link bound to a URL changes only its href; its label and child elements stay.
        if (bound->is("a") && is_url_bind_key(key)) {
            bound->set_attr("href", "{{" + expr + "}}");
            continue;
        }
        if (path == "createdAt") {
            // A machine-readable date is written only where the element already had a datetime
            // attribute.
            if (bound->has_attr("datetime")) {
                bound->set_attr("datetime",
                                "{{" + publii_date_expr(expr, DateFormat::iso()) + "}}");
            }
            // The visible sample date picks the output format, so it must be read before the
            // children are cleared.
            std::string sample = bound->text();
            bound->clear_children();
            bound->append_text("{{" + publii_date_expr(expr, date_format_for_sample(sample)) +
                               "}}");
            continue;
        }
        bound->clear_children();
        // These three hold HTML, so triple braces print them unescaped; other values go through
        // the escaping of double braces.
        if (one_of(path, {"text", "excerpt", "author.description"})) {
            bound->append_text("{{{" + expr + "}}}");
        } else {
            bound->append_text("{{" + expr + "}}");
        }
    }
    // The expressions were inserted as text and attribute values, so the serialized HTML passes
    // through unescape_handlebars before it is used as template source.
    return publii::unescape_handlebars(doc->html());
}

// The attribute a background image is bound through.
std::string background_attribute(const Node& element) {
    // The order of this list decides, not the order in the source: an element with both `src` and
    // `data-bg` is bound through `data-bg`. With none of them, `data-src` is added to the element.
    for (std::string_view name : {"data-src", "data-bg", "data-background", "src", "href"}) {
        if (element.has_attr(name)) {
            return std::string(name);
        }
    }
    return "data-src";
}

// For the data attributes the image is also written as an inline background, so the source style
// is left out of the copy and rebuilt below. With `src` or `href` the style is copied unchanged.
std::string featured_attributes(const Node& element, const std::string& bound) {
    bool data_attr = one_of(bound, {"data-bg", "data-src", "data-background"});
    std::string out = data_attr ? copied_attributes(element, {bound, "style"})
                                : copied_attributes(element, {bound});
    out += " " + bound + "='{{url}}'";
    if (data_attr) {
        std::string style = text::trim(element.attr_or("style"));
        // The added semicolon separates the last source declaration from the new one: "color: red"
        // becomes style='color: red; background-image: url({{url}});'.
        if (!style.empty() && !style.ends_with(';')) {
            style += ';';
        }
        std::string value = style.empty() ? "" : publii::escape_single_quoted(style) + " ";
        out += " style='" + value + "background-image: url({{url}});'";
    }
    return out;
}

// A background image from the featured image, and the element without it
// when the post has none.
std::string background_block(const Node& element) {
    const std::string tag = element.tag().empty() ? "div" : element.tag();
    const std::string bound = background_attribute(element);
    // The outer condition is tested at post level so that its else branch can print the element
    // without an image. The content is built twice because its paths differ: a bound path `title`
    // becomes `../title` inside the featuredImage context and stays `title` in the else branch.
    // That branch also drops the bound attribute but keeps the source style.
    std::vector<std::string> lines = {
        "{{#if featuredImage.url}}",
        "{{#featuredImage}}",
        "  {{#if url}}",
        "    <" + tag + featured_attributes(element, bound) + ">" + nested_binds(element, true) +
            "</" + tag + ">",
        "  {{/if}}",
        "{{/featuredImage}}",
        "{{else}}",
        "  <" + tag + copied_attributes(element, {bound}) + ">" + nested_binds(element, false) +
            "</" + tag + ">",
        "{{/if}}",
    };
    return text::join(lines, "\n");
}

}  // namespace

std::optional<std::string> PubliiAdapter::replace_bind_node_for_bind(const std::string& key,
                                                                     html::Node& element) {
    // The key is trimmed and lowered first because one_of compares exactly; "Featured_Image"
    // therefore matches too.
    std::string name = text::to_lower(text::trim(key));
    // An img cannot hold a list of names, so with a tag key it falls through to nullopt, which
    // means that no block applies.
    if (one_of(name, {"category", "tag", "tags"}) && !element.is("img")) {
        return tag_list_block(element);
    }
    if (one_of(name, {"featured_image", "featuredimage", "image"})) {
        return element.is("img") ? featured_image_block(element) : background_block(element);
    }
    return std::nullopt;
}

}  // namespace moxal
