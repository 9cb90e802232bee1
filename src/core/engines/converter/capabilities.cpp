// The optional adapter members, each looked up here and nowhere else: when an
// adapter does not provide one, its documented fallback applies.
#include <algorithm>

#include "core/engines/converter/moxal_converter.h"

namespace moxal {

// An empty string from the adapter counts as an answer here; only an absent value brings the
// fallback. build_scaffold_layout puts the result where the main content stood.
std::string PageRewriter::_layout_placeholder() {
    if (std::optional<std::string> text = adapter_.layout_placeholder()) {
        return *text;
    }
    return "{{ content }}";
}

// Used by collapse_content_body_to_dot_content for the body of a single page, so its fallback
// differs from the layout's.
std::string PageRewriter::_content_placeholder() {
    return adapter_.content_placeholder().value_or("{{ .Content }}");
}

// Only the adapter can tell attribute from text; the fallback ignores in_attr and turns ".Title"
// into "{{ .Title }}" in both places.
std::string PageRewriter::_format_bind_expr(const std::string& expr, bool in_attr) {
    if (std::optional<std::string> text = adapter_.format_bind_expr(expr, in_attr)) {
        return *text;
    }
    return "{{ " + expr + " }}";
}

std::string PageRewriter::_date_bind_expr(const std::string& key,
                                          const std::optional<std::string>& loop_var,
                                          const DateFormat& format) {
    if (std::optional<std::string> expr = adapter_.expr_for_date_bind(key, loop_var, format)) {
        return *expr;
    }
    // The fallback treats the date as a plain bind: the format is dropped, and the list page
    // lookup of _bind_expr is not consulted.
    return adapter_.expr_for_bind(key, loop_var);
}

std::string PageRewriter::_format_moxal_link_target(const std::string& target) {
    return adapter_.moxal_link_url_expr(target).value_or(target);
}

// Rewriting is on unless the adapter answers false.
bool PageRewriter::_asset_rewriting_enabled() const {
    return adapter_.rewrite_asset_urls().value_or(true);
}

SearchForm MoxalConverter::_search_form() {
    return adapter_.search_page_form().value_or(SearchForm::template_logic);
}

LandingForm MoxalConverter::_landing_form(const PageSpec& page) {
    return adapter_.landing_page_form(page).value_or(LandingForm::copied);
}

std::string MoxalConverter::_landing_template_header(const std::string& slug) {
    return adapter_.landing_template_header(slug).value_or("");
}

std::optional<TextPair> PageRewriter::_condition_open_close(const std::string& condition) {
    return adapter_.condition_open_close(condition);  // absent: the marker just goes
}

std::optional<std::string> PageRewriter::_raw_bind_replacement(const std::string& key,
                                                               html::Node& element) {
    std::optional<std::string> raw = adapter_.replace_bind_node_for_bind(key, element);
    // An empty replacement means the same as none, so an adapter cannot make an element vanish by
    // returning "". It receives the element itself, not a copy.
    if (!raw || raw->empty()) {
        return std::nullopt;  // bound the normal way
    }
    return raw;
}

std::string PageRewriter::_bind_expr(const std::string& key,
                                     const std::optional<std::string>& loop_var) {
    // Inside a loop the key belongs to the loop's entry, so the list page is asked only when there
    // is no loop variable. Its folder pointer is dereferenced and must be set whenever list_page_
    // is.
    if (!loop_var && list_page_) {
        if (std::optional<std::string> expr =
                adapter_.list_page_expr_for_bind(key, *list_page_->folder)) {
            return *expr;
        }
    }
    return adapter_.expr_for_bind(key, loop_var);
}

bool PageRewriter::_bind_holds_html(const std::string& key) {
    return adapter_.bind_holds_html(key).value_or(false);
}

// Both ways of returning nullopt mean that the href is left alone. The token test comes first so
// that the adapter never sees template text as an address.
std::optional<std::string> PageRewriter::_normalize_href(const std::string& href) {
    if (_is_literal_token(href)) {
        return std::nullopt;  // template text that must stay as written
    }
    return adapter_.normalize_href_url_expr(href);  // absent: the href stays
}

void MoxalConverter::_use_paginated_list(const std::string& section,
                                         std::vector<OutputTarget>& targets) {
    // The paginated path replaces all targets collected so far instead of joining them. The
    // section is announced to the adapter even when it names no such path.
    if (std::optional<std::string> path = adapter_.out_paginated_section_list_template(section)) {
        targets = {OutputTarget::template_file(*path)};
    }
    adapter_.begin_paginated_section(section);  // not called when absent
}

std::vector<OutputTarget> MoxalConverter::_section_list_targets(const SectionEntry& folder) {
    // An empty vector is an answer too and is returned as it is; only an absent one leads to the
    // single default template. _section_single_targets follows the same rule.
    if (std::optional<std::vector<OutputTarget>> targets = adapter_.section_list_targets(folder)) {
        return *targets;
    }
    return {OutputTarget::template_file(adapter_.out_section_list_template(folder.section))};
}

std::vector<OutputTarget> MoxalConverter::_section_single_targets(const SectionEntry& folder) {
    if (std::optional<std::vector<OutputTarget>> targets =
            adapter_.section_single_targets(folder)) {
        return *targets;
    }
    return {OutputTarget::template_file(adapter_.out_section_single_template(folder.section))};
}

OutputTarget MoxalConverter::_extra_layout_target(const std::string& section,
                                                  const std::string& slug) {
    if (std::optional<OutputTarget> target = adapter_.extra_single_layout_target(section, slug)) {
        return *target;
    }
    // Section "blog" with slug "wide" gives "blog/wide.html".
    return OutputTarget::template_file(section + "/" + slug + ".html");
}

std::string MoxalConverter::_section_list_text(std::string text, const SectionEntry& folder) {
    if (std::optional<std::string> completed = adapter_.complete_section_list(text, folder)) {
        return *completed;
    }
    return text;
}

void PageRewriter::_record_paginated_list(const std::string& collection, int page_size) {
    // Outside a list page there is no section to file the list under, so the call does nothing.
    if (list_page_) {
        exporter_.record_paginated_list(list_page_->folder->section, collection, page_size);
    }
}

void MoxalConverter::_hand_over_asset_renames() {
    // Both sides must take part: the exporter names the renames, the adapter
    // uses them in its asset URLs.
    if (std::optional<AssetRenames> renames = exporter_.asset_renames()) {
        adapter_.set_asset_renames(*renames);
    }
}

std::vector<std::string> MoxalConverter::_scaffold_includes() const {
    std::vector<std::string> standard;
    for (const auto& [name, content] : partials_.entries()) {
        // A partial already included within the page content is left out, or the scaffold would
        // bring it in a second time. The order is that of partials_.entries(), not that of the
        // names tested below.
        bool in_content =
            std::find(partials_in_page_content_.begin(), partials_in_page_content_.end(), name) !=
            partials_in_page_content_.end();
        if ((name == "nav" || name == "footer" || name == "scripts") && !in_content) {
            standard.push_back(name);
        }
    }
    // The standard list is only a proposal: the exporter's answer replaces it entirely, even when
    // empty.
    if (std::optional<std::vector<std::string>> names =
            exporter_.scaffold_includes(standard, manifest_, partials_)) {
        return *names;
    }
    return standard;
}

std::vector<std::string> MoxalConverter::_late_includes() const {
    return exporter_.late_includes(manifest_, partials_).value_or(std::vector<std::string>{});
}

}  // namespace moxal
