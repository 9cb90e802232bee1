// Page links (data-moxal-link) and asset URLs in pages: the template's own
// stylesheets, scripts, images and fonts are addressed through the engine.
#include "core/engines/converter/moxal_converter.h"
#include "core/engines/converter/tree_helpers.h"
#include "core/util/regex.h"

namespace moxal {

using namespace converter_detail;
using html::Node;

std::string MoxalConverter::_rewrite_moxal_links(const std::string& html) {
    if (html.empty()) {
        return html;
    }
    auto doc = parse(html);
    Node& root = *doc->root();
    for (Node* element : root.find_all_with_attr(link_attr)) {
        std::string target = trimmed_attr(*element, link_attr);
        if (!target.empty()) {
            std::string value = _format_moxal_link_target(target);
            if (element->is("a")) {
                element->set_attr("href", value);
            } else if (element->is("img") || element->is("script") || element->is("iframe")) {
                element->set_attr("src", value);
            } else if (element->has_attr("href")) {
                element->set_attr("href", value);
            } else if (element->has_attr("src")) {
                element->set_attr("src", value);
            }
        }
        element->remove_attr(link_attr);
    }
    for (Node* anchor : root.find_all_tag("a")) {
        const std::string* href = anchor->attr("href");
        if (href == nullptr || text::trim_view(*href).empty()) {
            continue;
        }
        if (std::optional<std::string> normalized = _normalize_href(*href)) {
            anchor->set_attr("href", std::move(*normalized));
        }
    }
    return doc->html();
}

bool MoxalConverter::_should_skip_url(std::string_view url) {
    if (url.empty()) {
        return true;
    }
    std::string lowered = text::to_lower(text::trim_view(url));
    for (std::string_view prefix : {"http://", "https://", "//", "data:", "mailto:", "tel:", "#"}) {
        if (lowered.starts_with(prefix)) {
            return true;
        }
    }
    return text::contains(url, "{{") || text::contains(url, "}}");
}

std::optional<std::string> MoxalConverter::_normalize_rel_url(std::string_view url) {
    std::string_view path = text::trim_view(url);
    if (path.empty()) {
        return std::nullopt;
    }
    while (path.starts_with("../")) {
        path.remove_prefix(3);
    }
    while (path.starts_with("./")) {
        path.remove_prefix(2);
    }
    if (path.starts_with("/")) {
        path.remove_prefix(1);
    }
    for (std::string_view prefix : _asset_root_prefixes) {
        if (path.starts_with(prefix)) {
            return std::string(path);
        }
    }
    return std::nullopt;
}

std::string MoxalConverter::_rewrite_urls_in_css(const std::string& css) {
    if (css.empty()) {
        return css;
    }
    static const Regex css_url_re(R"(url\(\s*(['"]?)([^'"\)]+)\1\s*\))", Regex::IgnoreCase);
    return css_url_re.replace(css, [this](const RegexMatch& match) {
        std::string url = match.str(2);
        std::optional<std::string> path;
        if (!_should_skip_url(url)) {
            path = _normalize_rel_url(url);
        }
        return path ? "url(" + adapter_.asset_url_expr(*path) + ")" : match.str(0);
    });
}

std::string MoxalConverter::_rewrite_asset_urls(const std::string& html) {
    if (!_asset_rewriting_enabled() || html.empty()) {
        return html;
    }
    static constexpr std::pair<std::string_view, std::string_view> kTargets[] = {
        {"link", "href"},  {"script", "src"},   {"img", "src"},
        {"source", "src"}, {"video", "poster"}, {"audio", "src"}};
    auto doc = parse(html);
    Node& root = *doc->root();
    for (const auto& [tag, attr] : kTargets) {
        for (Node* element : root.find_all_tag(tag)) {
            const std::string* value = element->attr(attr);
            if (value == nullptr || _should_skip_url(*value)) {
                continue;
            }
            if (std::optional<std::string> path = _normalize_rel_url(*value)) {
                element->set_attr(attr, adapter_.asset_url_expr(*path));
            }
        }
    }
    for (Node* element : root.find_all_with_attr("style")) {
        const std::string* style = element->attr("style");
        if (!text::trim_view(*style).empty()) {
            element->set_attr("style", _rewrite_urls_in_css(*style));
        }
    }
    for (Node* style : root.find_all_tag("style")) {
        Node* only = style->first_child();
        if (only != nullptr && only->is_text() && only == style->last_child()) {
            only->set_data(_rewrite_urls_in_css(only->data()));
        }
    }
    return doc->html();
}

}  // namespace moxal
