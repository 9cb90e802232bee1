// Per-template partial overrides: an element marked
// data-moxal-partial-override replaces one of the theme's standard partials
// for the template being written, where the exporter takes overrides.
#include "core/engines/converter/moxal_converter.h"
#include "core/engines/converter/tree_helpers.h"

namespace moxal {

using namespace converter_detail;
using html::Node;

namespace {

// Lower-case letters and digits, other runs as one "-"; "landing" when empty.
std::string safe_slug(std::string_view slug) {
    std::string lowered = text::to_lower(text::trim(slug));
    std::string out;
    // Works byte by byte, so a byte outside ASCII counts as a separator too: " My__Page! " gives
    // "my-page". No "-" is added while the output is still empty, which keeps one from leading the
    // slug.
    for (char c : lowered) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (keep) {
            out += c;
        } else if (!out.empty() && out.back() != '-') {
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-') {
        out.pop_back();
    }
    return out.empty() ? "landing" : out;
}

}  // namespace

std::string MoxalConverter::_extract_partial_overrides(const std::string& html,
                                                       const std::string& template_path,
                                                       const std::string& slug) {
    // An early return hands back the input itself, without a trip through the parser that could
    // change its markup.
    if (html.empty() || !exporter_.takes_partial_overrides()) {
        return html;
    }
    auto doc = parse(html);
    _extract_partial_overrides(*doc, template_path, slug);
    return doc->html();
}

void MoxalConverter::_extract_partial_overrides(html::Document& doc,
                                                const std::string& template_path,
                                                const std::string& slug) {
    if (!exporter_.takes_partial_overrides()) {
        return;
    }
    for (Node* element : doc.root()->find_all_with_attr(override_attr)) {
        std::string type = text::to_lower(trimmed_attr(*element, override_attr));
        if (type.empty()) {
            continue;
        }
        // Type "Header" with slug "blog-list" gives "header-blog-list", so templates with
        // different slugs get separate files for the same partial type.
        std::string name = type + "-" + safe_slug(slug);
        Node* copy = element->clone();
        copy->remove_attr(override_attr);
        std::string content =
            rewriter_.postprocess(rewriter_.body_pipeline(text::trim(copy->outer_html()), true));
        // _write_partial throws on a name that leaves the theme folder, so the exporter hears of
        // an override only after its name has passed that check.
        _write_partial(name, content);
        exporter_.set_template_partial_override(template_path, type, name);
        // The section writers extract the main content from this same tree afterwards; an element
        // left here would turn up there as well.
        element->remove();
    }
}

}  // namespace moxal
