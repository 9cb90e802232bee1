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

}  // namespace moxal
