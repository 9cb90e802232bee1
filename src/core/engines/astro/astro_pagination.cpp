/*
 * Turns the HTML of a pagination partial into Astro markup with live page links, and puts that
 * markup where a text has the `AstroPagination` tag. `replace_pagination_marker` chooses between
 * two ways. A partial with list items goes to `list_pagination_markup`, which supplies the Astro
 * expressions to the shared `page_links` renderer. Other partials are taken apart by
 * `pagination_parts` and built up again by `pagination_markup`. Both ways read `Astro.props.page`,
 * the property that Astro's `paginate` gives each page of a route.
 */
#include "core/engines/astro/astro_pagination.h"

#include <algorithm>
#include <vector>

#include "core/engines/page_links/page_links.h"
#include "core/html/node.h"
#include "core/util/json_io.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::astro {

using html::Node;

namespace {

bool contains_token(const std::vector<std::string>& tokens, const std::string& token) {
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

// An attribute value for a double-quoted attribute.
std::string quoted_value(const std::string& value) {
    // The ampersand must be replaced first; in the other order the "&" of each new "&quot;" would
    // be escaped again.
    return text::replace_all(text::replace_all(value, "&", "&amp;"), "\"", "&quot;");
}

// Each attribute is written with a space in front, so the result can follow the tag name directly.
// A label is added just when the partial has none of its own.
std::string wrapper_attributes(const Node& wrapper) {
    std::string out;
    bool has_label = false;
    for (const html::Attribute& attr : wrapper.attributes()) {
        if (attr.name == "data-moxal-partial") {
            continue;
        }
        has_label = has_label || attr.name == "aria-label";
        std::string value =
            attr.name == "class" ? text::join(wrapper.class_list(), " ") : attr.value;
        out += " " + attr.name + "=\"" + quoted_value(value) + "\"";
    }
    return has_label ? out : out + " aria-label=\"Pagination\"";
}

// The link that marks the current page: one with "active", else one with a
// class the first link lacks.
const Node* active_link(const std::vector<Node*>& links, const std::vector<std::string>& base) {
    // The search for "active" covers all links before classes are compared. In the second pass the
    // first link cannot be chosen, because `base` is its own class list.
    for (const Node* link : links) {
        if (link->has_class("active")) {
            return link;
        }
    }
    for (const Node* link : links) {
        for (const std::string& cls : link->class_list()) {
            if (!contains_token(base, cls)) {
                return link;
            }
        }
    }
    return nullptr;
}

// Needs at least one link. With the classes "btn", "btn on" and "btn", the second link is the
// active one, "on" becomes the active class and "btn" the link class. If the first link itself is
// the active one, no class differs from `base`, and `active_class` keeps its initial value.
void read_link_classes(const std::vector<Node*>& links, PaginationParts& parts) {
    std::vector<std::string> base = links.front()->class_list();
    const Node* active = active_link(links, base);
    const Node* sample = active != nullptr ? active : links.front();
    std::vector<std::string> sample_classes = sample->class_list();
    if (active != nullptr) {
        for (const std::string& cls : sample_classes) {
            if (!contains_token(base, cls)) {
                parts.active_class = cls;  // the last one wins
            }
        }
    }
    std::vector<std::string> link_classes;
    for (const std::string& cls : sample_classes) {
        // The active class is taken out of the shared ones; left in, it would mark every page link
        // as current.
        if (cls != parts.active_class) {
            link_classes.push_back(cls);
        }
    }
    std::string joined = text::trim(text::join(link_classes, " "));
    parts.link_class = joined.empty() ? "pagination-btn" : joined;
}

}  // namespace

// Blank input, or a partial without a wrapper or links, returns the parts with their initial
// values, so the markup can still be built.
PaginationParts pagination_parts(const std::string& partial_html) {
    PaginationParts parts;
    if (text::trim_view(partial_html).empty()) {
        return parts;
    }
    auto doc = html::Document::parse(partial_html);
    const Node* wrapper =
        doc->root()->find_first([](const Node& node) { return !node.is("html"); });
    if (wrapper == nullptr) {
        return parts;
    }
    std::vector<Node*> links = wrapper->find_all_tag("a");
    if (links.empty()) {
        return parts;
    }
    parts.wrapper_tag = wrapper->tag();
    parts.wrapper_attributes = wrapper_attributes(*wrapper);
    read_link_classes(links, parts);
    // The first and last links are taken as previous and next; a single link serves as both. Their
    // inner HTML is kept rather than the text, so icons survive.
    std::string previous = text::trim(links.front()->inner_html());
    std::string next = text::trim(links.back()->inner_html());
    parts.previous_content = previous.empty() ? "Previous" : previous;
    parts.next_content = next.empty() ? "Next" : next;
    return parts;
}

std::string pagination_markup(const PaginationParts& parts) {
    // Dumping as JSON gives a quoted and escaped string, which is also a valid JavaScript literal
    // inside the braces.
    const std::string b = Json(parts.link_class).dump();
    const std::string a = Json(parts.active_class).dump();
    const std::string& pv = parts.previous_content;
    const std::string& nx = parts.next_content;
    // Cuts the page number off the current path: "/blog/3/" becomes "/blog/", and "/blog/" stays
    // as it is. Page 1 links to that path, page 2 to "/blog/2/".
    const std::string base_path = R"(Astro.url.pathname.replace(/\/\d+\/?$/, "/"))";
    const std::string page_link =
        "<a class:list={[" + b + ", pageNumber === Astro.props.page.currentPage && " + a +
        "]} href={pageNumber === 1 ? " + base_path + " : `${" + base_path +
        "}${pageNumber}/`} aria-current={pageNumber === Astro.props.page.currentPage ? \"page\" "
        ": undefined}>{pageNumber}</a>";
    const std::string page_numbers =
        "    {Array.from({ length: Astro.props.page.lastPage }, (_, index) => index + 1)"
        ".map((pageNumber) => (";
    // The outer condition leaves the controls out when the list fits on one page. On the first and
    // last page Astro gives no `prev` or `next` URL, so a disabled `span` takes the place of the
    // link.
    const std::vector<std::string> lines{
        "{Astro.props.page && Astro.props.page.lastPage > 1 && (",
        "  <" + parts.wrapper_tag + parts.wrapper_attributes + ">",
        "    {Astro.props.page.url.prev ? (",
        "      <a class={" + b +
            "} href={Astro.props.page.url.prev} aria-label=\"Previous page\">" + pv + "</a>",
        "    ) : (",
        "      <span class={" + b + " + \" disabled\"} aria-disabled=\"true\">" + pv + "</span>",
        "    )}",
        page_numbers,
        "      " + page_link,
        "    ))}",
        "    {Astro.props.page.url.next ? (",
        "      <a class={" + b + "} href={Astro.props.page.url.next} aria-label=\"Next page\">" +
            nx + "</a>",
        "    ) : (",
        "      <span class={" + b + " + \" disabled\"} aria-disabled=\"true\">" + nx + "</span>",
        "    )}",
        "  </" + parts.wrapper_tag + ">",
        ")}",
    };
    return text::join(lines, "\n");
}

std::string list_pagination_markup(const std::string& partial_html) {
    const std::string page = "Astro.props.page";
    const std::string base_path = R"(Astro.url.pathname.replace(/\/\d+\/?$/, "/"))";
    page_links::Syntax syntax;
    // The openings must pair with the shared closings: `end_if` ends both the "&&" form and the "?
    // (" forms, while `else_` fits just the latter. `end_each` has one more parenthesis, for the
    // call of `map`.
    syntax.many_pages_open = "{" + page + " && " + page + ".lastPage > 1 && (";
    syntax.end_if = ")}";
    syntax.else_ = ") : (";
    syntax.has_previous_open = "{" + page + ".url.prev ? (";
    syntax.has_next_open = "{" + page + ".url.next ? (";
    syntax.each_page = "{Array.from({ length: " + page +
                       ".lastPage }, (_, index) => index + 1).map((pageNumber) => (";
    syntax.end_each = "))}";
    syntax.page_number = "{pageNumber}";
    // Every link takes the same URL form: the list's own path for page 1,
    // "<path><n>/" after it.
    auto page_url = [base_path](const std::string& number) {
        return " href={" + number + " === 1 ? " + base_path + " : `${" + base_path + "}${" +
               number + "}/`}";
    };
    syntax.previous_href = [page, page_url] { return page_url(page + ".currentPage - 1"); };
    syntax.next_href = [page, page_url] { return page_url(page + ".currentPage + 1"); };
    syntax.page_href = [page_url] { return page_url("pageNumber"); };
    syntax.page_class = [page](const std::string& base, const std::string& current) {
        return " class:list={[" + Json(base).dump() + ", pageNumber === " + page +
               ".currentPage && " + Json(current).dump() + "]}";
    };
    std::string markup = page_links::render(page_links::read_shape(partial_html), syntax);
    return std::string(text::trim_view(markup));
}

std::string replace_pagination_marker(const std::string& text, const std::string& partial_html) {
    // Spares texts without the tag the parsing below. The check ignores case because the two
    // patterns do.
    if (!text::contains(text::to_lower(text), "astropagination")) {
        return text;
    }
    static const Regex self_closing(R"(<AstroPagination\s*/>)", Regex::IgnoreCase);
    static const Regex empty_pair(R"(<AstroPagination\s*>\s*</AstroPagination\s*>)",
                                  Regex::IgnoreCase);
    // A partial that lists its links keeps its list; links that stand in the
    // wrapper are laid out as they stand.
    auto doc = html::Document::parse(partial_html);
    const bool listed = doc->root()->find_first_tag("li") != nullptr;
    const std::string markup = listed ? list_pagination_markup(partial_html)
                                      : pagination_markup(pagination_parts(partial_html));
    // The explicit return type hands out a reference instead of a copy for each match; `markup`
    // outlives both replacements.
    auto to_markup = [&markup](const RegexMatch&) -> const std::string& { return markup; };
    return empty_pair.replace(self_closing.replace(text, to_markup), to_markup);
}

}  // namespace moxal::astro
