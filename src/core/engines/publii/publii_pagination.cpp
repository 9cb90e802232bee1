/*
 * Turns a theme's static pagination markup into a Handlebars partial driven by Publii's
 * `@pagination` data. render_pagination chooses between three ways: leave the text alone, build
 * page links in the shape of an unmarked partial, or rewrite the marked parts inside a parsed
 * document tree. On the marked way, generated markup waits in a Replacements object while the tree
 * holds plain placeholders, and page loops are rendered before the single parts. The final text is
 * put together in a fixed order: placeholders, then escapes, then guarded attributes.
 * complete_pagination_partial applies the result to the file on disk.
 */
#include "core/engines/publii/publii_pagination.h"

#include <system_error>
#include <utility>
#include <vector>

#include "core/engines/page_links/page_links.h"
#include "core/engines/publii/publii_text.h"
#include "core/html/node.h"
#include "core/util/text.h"

namespace moxal::publii {

namespace fs = std::filesystem;
using html::Node;

namespace {

constexpr std::string_view kMarker = "data-moxal-pagination";

struct Direction {
    std::string page_key;  // previousPage / nextPage
    std::string url_key;   // previousPageUrl / nextPageUrl
    std::string label;
};

Direction direction(bool previous) {
    return previous ? Direction{"previousPage", "previousPageUrl", "Previous page"}
                    : Direction{"nextPage", "nextPageUrl", "Next page"};
}

// Markup that replaces marked parts: kept aside while the tree is written
// and put back afterwards by placeholder.
class Replacements {
  public:
    explicit Replacements(std::string text) : text_(std::move(text)) {}
    std::string add(std::string markup) {
        // The number is the count of items stored so far, so the placeholders of one object differ
        // from each other as well as from the text: the first gets 0, the second 1.
        std::string placeholder =
            unique_placeholder(text_, "PAGINATION", static_cast<int>(items_.size()));
        items_.emplace_back(placeholder, std::move(markup));
        return placeholder;
    }
    // Works on the tree after it has been written out, so the stored markup is not escaped a
    // second time as text would be.
    std::string apply(std::string out) const {
        for (const auto& [placeholder, markup] : items_) {
            out = text::replace_all(out, placeholder, markup);
        }
        return out;
    }

  private:
    std::string text_;
    std::vector<std::pair<std::string, std::string>> items_;
};

// The element without any pagination marker, in a document of its own.
struct Copy {
    // Owns the tree that `node` points into, so a Copy has to outlive every use of its `node`.
    // Moving the Copy keeps the pointer valid, because the document itself stays where it is.
    std::unique_ptr<html::Document> doc;
    Node* node;
};

Copy copy_without_markers(const Node& element) {
    Copy copy{html::Document::parse(element.outer_html()), nullptr};
    std::vector<Node*> top = copy.doc->root()->element_children();
    // Markup that yields no element when parsed alone is replaced by an empty span, so callers can
    // use `node` without a check.
    if (top.empty()) {
        copy.node = copy.doc->create_element("span");
        copy.doc->root()->append_child(copy.node);
    } else {
        copy.node = top.front();
    }
    copy.node->remove_attr(kMarker);
    for (Node* inner : copy.node->find_all_with_attr(kMarker)) {
        inner->remove_attr(kMarker);
    }
    return copy;
}

// "0" when the element's text begins with a zero (numbers shown as 01, 02).
std::string zero_prefix(const Node& element) {
    std::vector<std::string> pieces;
    for (std::string_view piece : element.text_pieces()) {
        std::string trimmed = text::trim(piece);
        if (!trimmed.empty()) {
            pieces.push_back(trimmed);
        }
    }
    // The first non-blank text decides: "01" gives "0", while "1" or an element without text gives
    // an empty prefix.
    return text::join(pieces, "").starts_with('0') ? "0" : "";
}

void set_content(Node& node, const std::string& content) {
    node.clear_children();
    node.append_text(content);
}

// Both forms start from the same sample, so its classes and other attributes carry over to the
// link and to the current page. With a sample showing "01" the content is "0{{this}}", which
// prints 02 for page 2.
std::string page_item(const Node& sample) {
    const std::string number = zero_prefix(sample) + "{{this}}";
    Copy link = copy_without_markers(sample);
    link.node->set_tag("a");
    link.node->set_attr("href", "{{pageUrl @pagination.context this}}");
    set_content(*link.node, number);
    Copy current = copy_without_markers(sample);
    // The page being shown does not link to itself: a sample link becomes a span without `href`,
    // and a sample with another tag keeps that tag.
    if (current.node->is("a")) {
        current.node->set_tag("span");
        current.node->remove_attr("href");
    }
    set_content(*current.node, number);
    return "{{#isCurrentPage @pagination.currentPage this}}\n" + current.node->outer_html() +
           "\n{{else}}\n" + link.node->outer_html() + "\n{{/isCurrentPage}}";
}

// Unlike the number functions, this keeps the element's children, so an icon or a text inside the
// control survives in both forms. Which form is printed depends on whether the neighbouring page
// exists.
std::string control(const Node& element, const Direction& dir) {
    Copy active = copy_without_markers(element);
    active.node->set_tag("a");
    // The source element may be a button; `type` and `disabled` describe a button and not the link
    // it becomes.
    active.node->remove_attr("type");
    active.node->remove_attr("disabled");
    active.node->set_attr("href", "{{@pagination." + dir.url_key + "}}");
    Copy inactive = copy_without_markers(element);
    if (inactive.node->is("a")) {
        inactive.node->set_tag("span");
    }
    inactive.node->remove_attr("href");
    if (inactive.node->is("button")) {
        // HTML treats a button without a type as a submit button, so the type is spelled out; one
        // written in the source is kept.
        if (!inactive.node->has_attr("type")) {
            inactive.node->set_attr("type", "button");
        }
        inactive.node->set_attr("disabled", "");
    }
    for (Node* form : {active.node, inactive.node}) {
        // A label from the source wins, and the English default fills in for a missing or empty
        // one.
        if (form->attr_or("aria-label").empty()) {
            form->set_attr("aria-label", dir.label);
        }
    }
    return "{{#if @pagination." + dir.page_key + "}}\n" + active.node->outer_html() +
           "\n{{else}}\n" + inactive.node->outer_html() + "\n{{/if}}";
}

std::string number(const Node& element, const std::string& expression) {
    Copy copy = copy_without_markers(element);
    set_content(*copy.node, zero_prefix(element) + "{{" + expression + "}}");
    return copy.node->outer_html();
}

// Without a neighbouring page the whole element disappears, where control() would print an
// inactive form instead. The address is set only when the element is a link.
std::string adjacent_number(const Node& element, const Direction& dir) {
    Copy copy = copy_without_markers(element);
    set_content(*copy.node, zero_prefix(element) + "{{@pagination." + dir.page_key + "}}");
    if (copy.node->is("a")) {
        copy.node->set_attr("href", "{{@pagination." + dir.url_key + "}}");
    }
    return "{{#if @pagination." + dir.page_key + "}}\n" + copy.node->outer_html() + "\n{{/if}}";
}

// Has to run before render_marked_parts, which strips the "page" and "pages" markers that this
// loop looks for.
void render_page_loops(Node& root, Replacements& replacements) {
    for (Node* pages : root.find_all_attr_equals(kMarker, "pages")) {
        Node* sample = pages->find_first_attr_equals(kMarker, "page");
        pages->remove_attr(kMarker);
        if (sample == nullptr) {
            continue;  // the static links stay
        }
        // Built before the children are cleared, because the sample is one of the nodes that
        // clearing removes. Any further sample pages go with it, since the loop prints one item
        // for each real page.
        std::string item = page_item(*sample);
        pages->clear_children();
        pages->append_text(
            replacements.add("\n{{#each @pagination.pages}}\n" + item + "\n{{/each}}\n"));
    }
}

void render_marked_parts(Node& root, Replacements& replacements) {
    for (Node* part : root.find_all_with_attr(kMarker)) {
        // The list was gathered before the loop, so it can still hold parts nested in one that has
        // been replaced since; those are no longer in the tree.
        if (!part->is_attached()) {
            continue;
        }
        std::string value = text::to_lower(text::trim(part->attr_or(kMarker)));
        std::string markup;
        if (value == "previous" || value == "next") {
            markup = control(*part, direction(value == "previous"));
        } else if (value == "current") {
            markup = number(*part, "@pagination.currentPage");
        } else if (value == "previous-page" || value == "next-page") {
            markup = adjacent_number(*part, direction(value == "previous-page"));
        } else if (value == "page" || value == "pages") {
            // What is left here has no loop to belong to, such as a "page" outside any "pages"
            // element; it stays as static markup without its marker.
            part->remove_attr(kMarker);
            continue;
        } else {
            continue;  // stripped with the other markers when the theme is finished
        }
        part->replace_with_text(replacements.add(markup));
    }
}

// Page links in the partial's own markup over Publii's `@pagination`.
std::string publii_page_links(const std::string& partial_html) {
    page_links::Syntax syntax;
    syntax.many_pages_open = "{{#if @pagination}}";
    syntax.end_if = "{{/if}}";
    syntax.else_ = "{{else}}";
    syntax.has_previous_open = "{{#if @pagination.previousPage}}";
    syntax.has_next_open = "{{#if @pagination.nextPage}}";
    syntax.each_page = "{{#each @pagination.pages}}";
    syntax.end_each = "{{/each}}";
    syntax.page_number = "{{this}}";
    syntax.previous_href = [] { return std::string(" href=\"{{@pagination.previousPageUrl}}\""); };
    syntax.next_href = [] { return std::string(" href=\"{{@pagination.nextPageUrl}}\""); };
    syntax.page_href = [] { return std::string(" href=\"{{pageUrl @pagination.context this}}\""); };
    // The blank sits inside the block, so other pages get no trailing space. Base "page" and
    // current "active" print "page active" on the current page and "page" elsewhere.
    syntax.page_class = [](const std::string& base, const std::string& current) {
        return " class=\"" + page_links::quoted(base) +
               "{{#isCurrentPage @pagination.currentPage this}} " + page_links::quoted(current) +
               "{{/isCurrentPage}}\"";
    };
    return page_links::render(page_links::read_shape(partial_html), syntax) + "\n";
}

}  // namespace

std::optional<std::string> render_pagination(const std::string& input) {
    // Rendered output mentions `@pagination` itself, so a second run over the same partial changes
    // nothing.
    if (text::contains(input, "@pagination")) {
        return std::nullopt;
    }
    if (!text::contains(input, kMarker)) {
        // Unmarked sample links would point nowhere: the partial's markup
        // becomes page links over the pages Publii renders.
        if (!text::contains(text::to_lower(input), "<a")) {
            return std::nullopt;
        }
        return publii_page_links(input);
    }
    TagHandlebarsGuard guard;
    auto doc = html::Document::parse(guard.protect(input));
    Replacements replacements(input);
    render_page_loops(*doc->root(), replacements);
    render_marked_parts(*doc->root(), replacements);
    // Placeholders go first, because elements copied into the stored markup can carry escapes and
    // guard markers too. The saved attributes return last, so that unescaping does not touch them.
    std::string out = guard.restore(unescape_handlebars(replacements.apply(doc->html())));
    // The outer condition makes the partial print nothing on a page without pagination data.
    return "{{#if @pagination}}\n" + text::trim(out) + "\n{{/if}}\n";
}

void complete_pagination_partial(const fs::path& partials_dir) {
    fs::path file = partials_dir / "pagination.hbs";
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return;
    }
    // The file is written only when there is a new text, so a partial that needs no change keeps
    // its bytes.
    if (std::optional<std::string> rendered = render_pagination(read_text(file))) {
        write_text(file, *rendered);
    }
}

}  // namespace moxal::publii
