#include "core/engines/astro/astro_adapter.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/engines/astro/astro_frontmatter.h"
#include "core/engines/astro/astro_literal.h"
#include "core/engines/astro/astro_names.h"
#include "core/engines/static_assets/asset_paths.h"
#include "core/util/json_io.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal {

namespace {

bool is_js_identifier(std::string_view name) {
    static const Regex identifier(R"(^[A-Za-z_$][A-Za-z0-9_$]*$)");
    return identifier.search(name);
}

// A property of an entry's data: `item.data.title`, or `item.data["reading-time"]`
// for a key that is no JavaScript identifier and would otherwise read as an
// expression.
std::string property(const std::string& object, const std::string& key) {
    if (is_js_identifier(key)) {
        return object + "." + key;
    }
    std::string quoted;
    for (char c : key) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return object + "[\"" + quoted + "\"]";
}

// An entry's date under either of the names Astro's own templates use.
std::string date_value(const std::string& data) {
    return data + ".date ?? " + data + ".pubDate";
}

std::string loop_variable(const std::optional<std::string>& loop_var) {
    std::string name = loop_var ? text::trim(*loop_var) : std::string();
    return name.empty() ? "item" : name;
}

}  // namespace

std::string AstroAdapter::expr_for_bind(const std::string& key,
                                        const std::optional<std::string>& loop_var) {
    std::string k = text::to_lower(text::trim(key));
    bool in_loop = loop_var && !text::trim_view(*loop_var).empty();
    std::string v = in_loop ? text::trim(*loop_var) : std::string();
    std::string data = in_loop ? v + ".data" : "Astro.props";
    if (k == "date" || k == "publish_date" || k == "publishdate") {
        return "formatDate(" + date_value(data) + ")";
    }
    if (k == "summary" || k == "description") {
        return data + ".summary ?? " + data + ".description";
    }
    if (k == "category") {
        return "taxonomyValue(" + data + ")";
    }
    if (k == "featured_image" || k == "featuredimage" || k == "image") {
        return data + ".featured_image ?? " + data + ".image ?? " + data + ".heroImage";
    }
    if (k == "url" || k == "permalink" || k == "link") {
        return in_loop ? "'/' + " + v + ".collection + '/' + (" + v + ".slug ?? " + v + ".id) + '/'"
                       : "Astro.url.pathname";
    }
    return property(data, k);  // title, author and every other field
}

// The page's formatDate helper (astro_frontmatter.h) takes strftime
// directives and reads the date in UTC.
std::optional<std::string> AstroAdapter::expr_for_date_bind(
    const std::string& key, const std::optional<std::string>& loop_var, const DateFormat& format) {
    std::string expr = expr_for_bind(key, loop_var);
    if (!expr.starts_with("formatDate(")) {
        return std::nullopt;
    }
    bool in_loop = loop_var && !text::trim_view(*loop_var).empty();
    std::string data = in_loop ? text::trim(*loop_var) + ".data" : "Astro.props";
    return "formatDate(" + date_value(data) + ", '" +
           date_format_string(format, kStrftimeDirectives) + "')";
}

std::optional<std::string> AstroAdapter::format_bind_expr(const std::string& expr,
                                                          bool /*in_attr*/) {
    return "{" + expr + "}";
}

// The entries come newest first (published_entries_call); a teaser shows the
// first `count`, the section's own list all of them or its page of them.
TextPair AstroAdapter::loop_open_close(const std::string& section, int count,
                                       const std::optional<std::string>& loop_var,
                                       LoopScope scope) {
    std::string name = text::trim(section);
    if (name.empty()) {
        name = "items";
    }
    const std::string v = loop_variable(loop_var);
    if (scope == LoopScope::paginated && _paginated_collection) {
        _pagination_page_size = std::max(1, count);
        return {"{Astro.props.page.data.map((" + v + ") => (", "))}"};
    }
    if (std::find(_loop_collections.begin(), _loop_collections.end(), name) ==
        _loop_collections.end()) {
        _loop_collections.push_back(name);
    }
    const std::string entries = astro::collection_variable(name);
    if (scope == LoopScope::teaser) {
        return {"{" + entries + ".slice(0, " + std::to_string(std::max(1, count)) + ").map((" + v +
                    ") => (",
                "))}"};
    }
    return {"{" + entries + ".map((" + v + ") => (", "))}"};
}

std::optional<TextPair> AstroAdapter::condition_open_close(const std::string& condition) {
    std::string name = text::trim(condition);
    if (name.empty()) {
        return TextPair{"", ""};
    }
    record_condition_root(name);
    return TextPair{"{" + name + " && (", ")}"};
}

std::string AstroAdapter::component_name(const std::string& partial_name) const {
    return astro::component_name(partial_name);
}

std::string AstroAdapter::include_partial(const std::string& name) {
    if (text::to_lower(text::trim(name)) == "pagination") {
        return "<AstroPagination />";
    }
    // The head shows the title of the page that the layout wraps.
    if (text::to_lower(text::trim(name)) == "head") {
        return "<" + component_name(name) + " title={Astro.props.title} />";
    }
    return "<" + component_name(name) + " />";
}

std::string AstroAdapter::asset_url_expr(const std::string& path) {
    std::string_view p = path;
    while (p.starts_with('/')) {
        p.remove_prefix(1);
    }
    return "/" + std::string(p);
}

std::optional<std::string> AstroAdapter::static_asset_path(const std::string& folder,
                                                           const std::string& inner) {
    return static_assets::path_under_assets_root(folder, inner);
}

void AstroAdapter::set_site_title(const std::string& title) {
    // A title holding text the template language would read is still a
    // placeholder here (its literal form is written later, for the page's own
    // markup, not for a script string): such a title names no site.
    if (site_title_.empty() && !text::contains(title, "__MOXAL_")) {
        site_title_ = text::trim(title);
    }
}

namespace {

// A JavaScript expression for a title's text as the page writes it: plain
// text, with the template's literal pieces in Astro's form {"..."} (already
// string literals) in between.
std::string title_text_expr(std::string_view title) {
    std::vector<std::string> parts;
    std::string plain;
    auto flush = [&] {
        if (!plain.empty()) {
            parts.push_back(Json(plain).dump());
            plain.clear();
        }
    };
    size_t i = 0;
    while (i < title.size()) {
        if (title.substr(i, 2) == "{\"") {
            size_t j = i + 2;
            while (j < title.size() && title[j] != '"') {
                j += title[j] == '\\' ? 2 : 1;
            }
            if (j + 1 < title.size() && title[j + 1] == '}') {
                flush();
                parts.emplace_back(title.substr(i + 1, j - i));
                i = j + 2;
                continue;
            }
        }
        plain += title[i++];
    }
    flush();
    if (parts.size() < 2) {
        return parts.empty() ? std::string("''") : parts.front();
    }
    return "(" + text::join(parts, " + ") + ")";
}

}  // namespace

std::string AstroAdapter::head_title_template() {
    const std::string site =
        "Astro.site?.hostname ?? " +
        (site_title_.empty() ? std::string("'Site'") : title_text_expr(site_title_));
    return "{Astro.props.title ? `${Astro.props.title} | ${" + site + "}` : " + site + "}";
}

namespace {

// The folder of a section's routes: its collection's name, so that the links
// to entries ("/" + collection + "/" + id) reach the routes whatever the
// folder's case.
std::string section_route_folder(const std::string& section) {
    std::string s = astro::collection_key(astro::trim_slashes(section));
    return s.empty() ? std::string("section") : s;
}

}  // namespace

std::string AstroAdapter::out_section_list_template(const std::string& section) {
    return "src/pages/" + section_route_folder(section) + "/index.astro";
}

std::optional<std::string> AstroAdapter::out_paginated_section_list_template(
    const std::string& section) {
    return "src/pages/" + section_route_folder(section) + "/[...page].astro";
}

// A rest parameter: entries in sub-folders ("2024/old") have a "/" in their id.
std::string AstroAdapter::out_section_single_template(const std::string& section) {
    return "src/pages/" + section_route_folder(section) + "/[...slug].astro";
}

std::string AstroAdapter::out_landing_template(const std::string& slug) {
    std::string g = astro::trim_slashes(slug);
    return "src/pages/" + (g.empty() ? std::string("page") : g) + ".astro";
}

bool AstroAdapter::begin_paginated_section(const std::string& section) {
    _paginated_collection = text::trim(section);
    _pagination_page_size = kDefaultPageSize;
    return true;
}

void AstroAdapter::set_section_names(std::vector<std::string> names) {
    section_names_ = std::move(names);
}

std::string AstroAdapter::section_route_url(std::string url) const {
    if (!url.starts_with('/') || url.starts_with("//")) {
        return url;
    }
    size_t end = url.find_first_of("/?#", 1);
    std::string_view first =
        std::string_view(url).substr(1, end == std::string::npos ? std::string::npos : end - 1);
    for (const std::string& section : section_names_) {
        if (text::iequals(first, section)) {
            url.replace(1, first.size(), section);
            break;
        }
    }
    return url;
}

std::optional<std::string> AstroAdapter::normalize_href_url_expr(const std::string& href) {
    if (text::contains(href, "{") || text::contains(href, "}")) {
        return href;
    }
    return section_route_url(astro_link_url(href));
}

std::optional<std::string> AstroAdapter::moxal_link_url_expr(const std::string& target) {
    return section_route_url(astro_link_url(target));
}

std::optional<std::string> AstroAdapter::postprocess_output(const std::string& text) {
    return astro_inline_classic_scripts(text);
}

std::optional<std::string> AstroAdapter::escape_literal(const LiteralPiece& piece) {
    return astro::escape_literal(piece);
}

// A list page's props hold its page of entries, not a title: the section's
// title stands in.
std::optional<std::string> AstroAdapter::list_page_expr_for_bind(const std::string& key,
                                                                 const SectionEntry& entry) {
    if (text::to_lower(text::trim(key)) != "title") {
        return std::nullopt;
    }
    return "Astro.props.title ?? " + Json(entry.title()).dump();
}

}  // namespace moxal
