// The optional adapter members, each looked up here and nowhere else: when an
// adapter does not provide one, its documented fallback applies.
#include "core/engines/converter/moxal_converter.h"

namespace moxal {

std::string MoxalConverter::_layout_placeholder() {
    if (std::optional<std::string> text = adapter_.layout_placeholder()) {
        return *text;
    }
    return is("hugo") ? R"({{ block "main" . }}{{ end }})" : "{{ content }}";
}

std::string MoxalConverter::_content_placeholder() {
    return adapter_.content_placeholder().value_or("{{ .Content }}");
}

std::string MoxalConverter::_format_bind_expr(const std::string& expr, bool in_attr) {
    if (std::optional<std::string> text = adapter_.format_bind_expr(expr, in_attr)) {
        return *text;
    }
    return "{{ " + expr + " }}";
}

std::string MoxalConverter::_format_moxal_link_target(const std::string& target) {
    return adapter_.moxal_link_url_expr(target).value_or(target);
}

bool MoxalConverter::_asset_rewriting_enabled() const {
    return adapter_.rewrite_asset_urls().value_or(true);
}

std::string MoxalConverter::_search_template_path() {
    return adapter_.out_search_template().value_or("search.php");
}

std::string MoxalConverter::_landing_template_header(const std::string& slug) {
    return adapter_.landing_template_header(slug).value_or("");
}

std::optional<TextPair> MoxalConverter::_condition_open_close(const std::string& condition) {
    return adapter_.condition_open_close(condition);  // absent: the marker just goes
}

std::optional<std::string> MoxalConverter::_raw_bind_replacement(const std::string& key,
                                                                 html::Node& element) {
    std::optional<std::string> raw = adapter_.replace_bind_node_for_bind(key, element);
    if (!raw || raw->empty()) {
        return std::nullopt;  // bound the normal way
    }
    return raw;
}

std::optional<std::string> MoxalConverter::_normalize_href(const std::string& href) {
    return adapter_.normalize_href_url_expr(href);  // absent: the href stays
}

std::string MoxalConverter::_paginated_section_list_path(const std::string& section,
                                                         const std::string& list_path) {
    std::string path = adapter_.out_paginated_section_list_template(section).value_or(list_path);
    adapter_.begin_paginated_section(section);  // not called when absent
    return path;
}

void MoxalConverter::_hand_over_asset_renames() {
    // Both sides must take part: the exporter names the renames, the adapter
    // uses them in its asset URLs.
    if (std::optional<AssetRenames> renames = exporter_.asset_renames()) {
        adapter_.set_asset_renames(*renames);
    }
}

}  // namespace moxal
