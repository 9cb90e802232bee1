// A partial is written from the first page that defines it; every later page
// shows that first version. Two definitions that differ mean that a page will
// not look the way its template does.
#include <regex>

#include "core/lint/lint_context.h"
#include "core/util/text.h"

namespace moxal::lint {

namespace fs = std::filesystem;
using html::Node;

namespace {

constexpr std::string_view kUrlAttributes[] = {"href", "src", "poster", "action", "data-src"};

// The partial's markup as the site would show it: sample-only elements gone,
// URLs taken from the template's root (so "../assets/x.css" on a page in a
// folder equals "assets/x.css" at the root), the head's title left out (the
// engine writes its own), blanks between tags ignored.
std::string comparable_content(const Node& element, const std::string& name,
                               const fs::path& page_dir, const fs::path& root) {
    Node* copy = element.clone();
    copy->remove_attr("data-moxal-partial");
    std::vector<Node*> all = copy->descendants();
    all.insert(all.begin(), copy);
    for (Node* n : all) {
        if (n != copy && has_sample_only_marker(*n) && copy->contains(n)) {
            n->remove();
            continue;
        }
        if (n->has_attr("data-moxal-link")) {
            n->remove_attr("href");
            n->remove_attr("src");
        }
        for (std::string_view attribute : kUrlAttributes) {
            const std::string* value = n->attr(attribute);
            if (value == nullptr || is_external_url(*value) || value->starts_with('/')) {
                continue;
            }
            fs::path target = (page_dir / url_path(*value)).lexically_normal();
            n->set_attr(attribute, "/" + target.lexically_relative(root).generic_string());
        }
        if (text::to_lower(name) == "head" && n->is("title")) {
            n->clear_children();
        }
    }
    std::string html = copy->outer_html();
    static const std::regex between_tags(R"(>\s+<)");
    static const std::regex blanks(R"(\s+)");
    html = std::regex_replace(html, between_tags, "><");
    return text::trim(std::regex_replace(html, blanks, " "));
}

}  // namespace

void PartialTable::add(LintContext& context, const TemplatePage& page, html::Document& doc) {
    for (Node* element : doc.root()->find_all_with_attr("data-moxal-partial")) {
        const std::string name = text::trim(element->attr_or("data-moxal-partial"));
        if (name.empty() || is_sample_only(*element)) {
            continue;
        }
        std::string content =
            comparable_content(*element, name, page.file.parent_path(), context.source_root());
        std::string where = context.display_name(page.file) + ":" +
                            std::to_string(element->source_line()) + ":" +
                            std::to_string(element->source_column());
        auto [it, added] = first_.try_emplace(name, First{where, content});
        if (!added && it->second.content != content) {
            context.report(page.file, *element, Severity::Warning,
                           "partial '" + name + "' differs from its first definition at " +
                               it->second.where +
                               ", which is the one written; this page will show that one");
        }
    }
}

}  // namespace moxal::lint
