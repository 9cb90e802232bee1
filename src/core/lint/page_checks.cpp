// Checks on the annotations of one page: the vocabulary, loops and their
// items, binds, and elements removed as sample-only.
#include <set>
#include <vector>

#include "core/engines/bind_keys.h"
#include "core/lint/lint_context.h"
#include "core/lint/vocabulary.h"
#include "core/util/text.h"

namespace moxal::lint {

namespace {

using html::Node;
// Removed from both sides before names are compared for typos. The shared 11 characters would
// otherwise raise the allowed distance: "data-moxal-if" has 13 characters and would tolerate 4
// edits, enough to match "data-moxal-xyzw", while "if" alone tolerates 1.
constexpr std::string_view kPrefix = "data-moxal-";

std::string in_quotes(std::string_view value) {
    return "'" + std::string(value) + "'";
}

// Gives an empty string when there is no suggestion, so callers can append the result to a message
// unconditionally.
std::string did_you_mean(const std::optional<std::string>& name) {
    return name ? " (did you mean " + in_quotes(*name) + "?)" : std::string();
}

// Completes "outside a loop on ..." in check_bind. The kinds that reach the default are the ones
// for which shows_one_entry() is true, and check_bind does not ask for a description of those.
const char* page_description(PageKind kind) {
    switch (kind) {
        case PageKind::Home:
            return "the home page";
        case PageKind::SectionList:
        case PageKind::PostIndex:
            return "a list page";
        case PageKind::Landing:
            return "a landing page";
        case PageKind::Search:
            return "the search page";
        default:
            return "this page";
    }
}

// The nearest ancestor (not the element itself) carrying the attribute.
const Node* ancestor_with(const Node& element, std::string_view attribute) {
    // The walk starts at the parent and ends at the first node that is no element, so the first
    // hit is the nearest one and an element never finds itself.
    for (const Node* n = element.parent(); n != nullptr && n->is_element(); n = n->parent()) {
        if (n->has_attr(attribute)) {
            return n;
        }
    }
    return nullptr;
}

// A bind that replaces the element's content (no attribute takes the value).
bool binds_as_text(const Node& element) {
    return !bind_target_attribute(element, element.attr_or("data-moxal-bind"));
}

// Holds the state for checking one page. A new checker is needed for each page, because
// landing_reported_ would otherwise silence warnings on the next one.
class PageChecker {
  public:
    PageChecker(LintContext& context, const TemplatePage& page) : context_(context), page_(page) {
        // The suffixes are views into the static attribute table, so they stay valid without
        // copies. check_vocabulary puts the prefix back when it suggests one.
        for (std::string_view name : known_attributes()) {
            suffixes_.push_back(name.substr(kPrefix.size()));
        }
    }

    // The sample-only test runs before the skip, since a removed element gets that one check and
    // no other. A marked element below a sample-only parent is not tested again: the check of the
    // outer element already went through its descendants.
    void run(Node& root) {
        for (Node* element : root.descendants()) {
            if (has_sample_only_marker(*element) && !ancestor_is_sample_only(*element)) {
                check_sample_only(*element);
            }
            // What is removed never has its annotations applied, so a typo or a misplaced bind in
            // there is not worth a finding.
            if (is_sample_only(*element)) {
                continue;
            }
            check_vocabulary(*element);
            check_loop(*element);
            check_item(*element);
            check_bind(*element);
            check_partial_name(*element);
            check_landing_copy(*element);
        }
    }

  private:
    void report(const Node& element, Severity severity, std::string message) {
        context_.report(page_.file, element, severity, std::move(message));
    }

    static bool ancestor_is_sample_only(const Node& element) {
        return element.parent() != nullptr && element.parent()->is_element() &&
               is_sample_only(*element.parent());
    }

    // Names are compared exactly, while suggestions come from the suffix: "data-moxal-bnd" leaves
    // "bnd", one insertion away from "bind", and the message proposes "data-moxal-bind". Values
    // are checked only for a known name, so one attribute yields at most one finding here.
    void check_vocabulary(const Node& element) {
        for (const html::Attribute& a : element.attributes()) {
            if (!a.name.starts_with(kPrefix)) {
                continue;
            }
            bool known = false;
            for (std::string_view name : known_attributes()) {
                known = known || a.name == name;
            }
            if (!known) {
                std::optional<std::string> near =
                    closest_name(std::string_view(a.name).substr(kPrefix.size()), suffixes_);
                report(element, Severity::Error,
                       "unknown attribute " + in_quotes(a.name) +
                           did_you_mean(near ? std::optional(std::string(kPrefix) + *near)
                                             : std::nullopt));
            } else if (!is_known_value(a.name, a.value)) {
                report(element, Severity::Error,
                       "unknown value " + in_quotes(a.value) + " of " + a.name +
                           did_you_mean(closest_name(a.value, known_values(a.name))));
            }
        }
    }

    // A blank name ends the check, because such an element is not treated as a loop. Otherwise the
    // two checks that follow are independent, and a nested loop without an item gets both
    // findings.
    void check_loop(const Node& element) {
        const std::string* value = element.attr("data-moxal-loop");
        if (value == nullptr) {
            return;
        }
        const std::string name = text::trim(*value);
        if (name.empty()) {
            report(element, Severity::Warning,
                   "data-moxal-loop without a collection name is not a loop");
            return;
        }
        // Only child elements count, so a loop that holds nothing but text is reported too.
        if (element.element_children().empty()) {
            report(element, Severity::Error,
                   "loop " + in_quotes(name) + " has no item: it holds no element to repeat");
        }
        if (const Node* outer = ancestor_with(element, "data-moxal-loop")) {
            report(element, Severity::Warning,
                   "loop " + in_quotes(name) + " inside loop " +
                       in_quotes(text::trim(outer->attr_or("data-moxal-loop"))) +
                       " is not expanded: the outer loop takes its item as it is");
        }
    }

    // The search begins above the element, so an item marker on the loop element itself also
    // counts as outside unless another loop encloses it.
    void check_item(const Node& element) {
        if (element.has_attr("data-moxal-item") &&
            ancestor_with(element, "data-moxal-loop") == nullptr) {
            report(element, Severity::Warning, "data-moxal-item outside a loop has no effect");
        }
    }

    // An empty bind is ignored. For the rest, three independent checks follow, and one element can
    // collect a warning from each.
    void check_bind(const Node& element) {
        const std::string* value = element.attr("data-moxal-bind");
        if (value == nullptr || text::trim(*value).empty()) {
            return;
        }
        const std::string key = text::trim(*value);
        // A warning and not an error, since an unknown key is a valid way to read a custom field.
        // The suggestion helps when it was a slip, as with "sumary" for "summary".
        if (!is_known_bind_key(key)) {
            report(element, Severity::Warning,
                   "bind key " + in_quotes(key) +
                       " is no field that an engine knows; it reads a custom field of that "
                       "name" +
                       did_you_mean(closest_name(key, known_bind_keys())));
        }
        // A loop on the bound element itself counts as being in a loop. Outside one, "date" on the
        // home page is reported, but "title" is not, because it is a page field and
        // is_entry_field() rejects it.
        const bool in_loop = element.has_attr("data-moxal-loop") ||
                             ancestor_with(element, "data-moxal-loop") != nullptr;
        if (!in_loop && is_entry_field(key) && !shows_one_entry(page_.kind)) {
            report(element, Severity::Warning,
                   "bind " + in_quotes(key) + " outside a loop on " + page_description(page_.kind) +
                       " has no entry to read from; put it inside a data-moxal-loop");
        }
        // Only the nearest enclosing bind is looked at. If its value goes into an attribute, the
        // element keeps its children and the inner bind survives, so no warning is due.
        if (const Node* outer = ancestor_with(element, "data-moxal-bind")) {
            if (binds_as_text(*outer) && !text::trim(outer->attr_or("data-moxal-bind")).empty()) {
                report(element, Severity::Warning,
                       "bind " + in_quotes(key) + " is lost: the enclosing element bound to " +
                           in_quotes(text::trim(outer->attr_or("data-moxal-bind"))) +
                           " replaces all its content");
            }
        }
    }

    void check_partial_name(const Node& element) {
        const std::string* value = element.attr("data-moxal-partial");
        if (value != nullptr && text::trim(*value).empty()) {
            report(element, Severity::Warning,
                   "data-moxal-partial without a name: the element stays in the page");
        }
    }

    // Engines other than WordPress and Publii copy landing pages as they are:
    // only links are rewritten and sample-only elements removed.
    void check_landing_copy(const Node& element) {
        const std::string& engine = context_.request().engine;
        if (page_.kind != PageKind::Landing || engine == "wordpress" || engine == "publii") {
            return;
        }
        for (const html::Attribute& a : element.attributes()) {
            // Links and blocks are exempt because link rewriting and sample-only removal still
            // happen on copied pages. The insert comes last in the condition, so a name is
            // recorded only when it is about to be reported; an attribute used on twenty elements
            // gives one warning, at the first element met.
            if (a.name.starts_with(kPrefix) && a.name != "data-moxal-link" &&
                a.name != "data-moxal-block" && landing_reported_.insert(a.name).second) {
                report(element, Severity::Warning,
                       a.name + " on a landing page is not applied: " + engine +
                           " copies landing pages as they are, so it stays in the theme");
            }
        }
    }

    void check_sample_only(const Node& element) {
        // The element itself comes first, because a bind on the removed element is lost just like
        // one inside it.
        std::vector<const Node*> inside{&element};
        for (const Node* n : element.descendants()) {
            inside.push_back(n);
        }
        for (const Node* n : inside) {
            for (std::string_view marker :
                 {"data-moxal-bind", "data-moxal-loop", "data-moxal-partial", "data-moxal-menu"}) {
                // A marker with a blank value binds nothing, so losing it is harmless.
                if (n->has_attr(marker) && !text::trim(n->attr_or(marker)).empty()) {
                    report(element, Severity::Error,
                           "element removed as sample-only (" + sample_reason(element) +
                               ") holds bound content: " + std::string(marker) + "=" +
                               in_quotes(text::trim(n->attr_or(marker))) + " at line " +
                               std::to_string(n->source_line()) + " is lost");
                    // One finding per removed element is enough. It is placed on that element and
                    // names the first bound content found, with the line where that content
                    // stands.
                    return;
                }
            }
        }
    }

    // Whatever is not an "ignore" block is put down to the class, so a further kind of sample-only
    // marker would need its own branch here to be named correctly.
    static std::string sample_reason(const Node& element) {
        const std::string* block = element.attr("data-moxal-block");
        if (block != nullptr && text::to_lower(text::trim(*block)) == "ignore") {
            return "data-moxal-block=\"" + *block + "\"";
        }
        return "class 'd-none'";
    }

    LintContext& context_;
    // Held by reference like the context; both must outlive the checker, which check_page()
    // creates for a single run.
    const TemplatePage& page_;
    std::vector<std::string_view> suffixes_;
    std::set<std::string> landing_reported_;
};

}  // namespace

void check_page(LintContext& context, const TemplatePage& page, html::Document& doc) {
    PageChecker(context, page).run(*doc.root());
}

}  // namespace moxal::lint
