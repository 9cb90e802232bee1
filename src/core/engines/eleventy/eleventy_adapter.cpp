#include "core/engines/eleventy/eleventy_adapter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/engines/eleventy/eleventy_theme_files.h"
#include "core/engines/liquid/liquid_literal.h"
#include "core/engines/liquid/liquid_theme_text.h"
#include "core/engines/static_assets/asset_paths.h"
#include "core/util/text.h"

namespace moxal {

namespace {

// A bound field: the expression inside a loop (after "<loop var>.") and the
// expression outside one.
struct BindField {
    std::string_view key;
    std::string_view in_loop;
    std::string_view outside;
};

constexpr std::array<BindField, 14> kBindFields{{
    {"title", "data.title", "title"},
    {"author", "data.author", "author"},
    {"date", "date", "page.date"},
    {"publish_date", "date", "page.date"},
    {"publishdate", "date", "page.date"},
    {"summary", "data.summary", "summary"},
    {"description", "data.summary", "summary"},
    {"category", "data.category", "category"},
    {"featured_image", "data.featured_image", "featured_image"},
    {"featuredimage", "data.featured_image", "featured_image"},
    {"image", "data.featured_image", "featured_image"},
    {"url", "url", "page.url"},
    {"permalink", "url", "page.url"},
    {"link", "url", "page.url"},
}};

// The loop variable, or empty outside a loop (absent or blank).
std::string loop_variable(const std::optional<std::string>& loop_var) {
    return loop_var ? text::trim(*loop_var) : std::string();
}

// A section's name in its list and single layout names.
std::string layout_section_name(const std::string& section) {
    std::string name = text::to_lower(text::trim(section));
    return name.empty() ? "section" : name;
}

}  // namespace

EleventyAdapter::EleventyAdapter(std::string layouts_dir) : layouts_dir_(std::move(layouts_dir)) {}

std::string EleventyAdapter::expr_for_bind(const std::string& key,
                                           const std::optional<std::string>& loop_var) {
    std::string lower = text::to_lower(text::trim(key));
    std::string var = loop_variable(loop_var);
    for (const BindField& field : kBindFields) {
        if (lower == field.key) {
            return var.empty() ? std::string(field.outside)
                               : var + "." + std::string(field.in_loop);
        }
    }
    return var.empty() ? lower : var + ".data." + lower;
}

// The theme's date filter (eleventy.config.js) reads the date in UTC.
std::optional<std::string> EleventyAdapter::expr_for_date_bind(
    const std::string& key, const std::optional<std::string>& loop_var, const DateFormat& format) {
    return expr_for_bind(key, loop_var) + " | " + std::string(kEleventyDateFilter) + ": \"" +
           date_format_string(format, kStrftimeDirectives) + "\"";
}

// Eleventy's collections run oldest first: every loop walks them reversed. A
// paginated list walks its page of the pagination that wrap_main declares
// in the layout's front matter.
TextPair EleventyAdapter::loop_open_close(const std::string& section, int count,
                                          const std::optional<std::string>& loop_var,
                                          LoopScope scope) {
    std::string var = loop_variable(loop_var);
    if (var.empty()) {
        var = "item";
    }
    const std::string collection = "collections." + eleventy_collection_name(section);
    if (scope == LoopScope::paginated) {
        pagination_ = Pagination{collection, std::max(count, 1)};
        return {"{% for " + var + " in pagination.items %}", "{% endfor %}"};
    }
    const std::string newest = var + "_newest";
    const std::string limit =
        scope == LoopScope::teaser ? " limit: " + std::to_string(std::max(count, 1)) : "";
    return {"{% assign " + newest + " = " + collection + " | reverse %}{% for " + var + " in " +
                newest + limit + " %}",
            "{% endfor %}"};
}

std::string EleventyAdapter::include_partial(const std::string& name) {
    return "{% include \"" + name + ".liquid\" %}";
}

std::string EleventyAdapter::asset_url_expr(const std::string& path) {
    return "{{ \"/" + path + "\" | url }}";
}

std::optional<std::string> EleventyAdapter::static_asset_path(const std::string& folder,
                                                              const std::string& inner) {
    return static_assets::path_under_assets_root(folder, inner);
}

std::string EleventyAdapter::head_title_template() {
    return "{% if page.url == '/' %}{{ site.title }}"
           "{% elsif title %}{{ title }} | {{ site.title }}"
           "{% else %}{{ site.title }}{% endif %}";
}

std::string EleventyAdapter::out_home_template() {
    return layouts_dir_ + "/home.liquid";
}

std::string EleventyAdapter::out_section_list_template(const std::string& section) {
    return layouts_dir_ + "/" + layout_section_name(section) + "_section_list.liquid";
}

std::string EleventyAdapter::out_section_single_template(const std::string& section) {
    return layouts_dir_ + "/" + layout_section_name(section) + "_section_single.liquid";
}

std::string EleventyAdapter::out_landing_template(const std::string& slug) {
    return layouts_dir_ + "/" + slug + ".liquid";
}

// A paginated list pages through its collection in the layout's front
// matter, which Eleventy applies to the page that uses the layout; the page
// is written even while the collection is empty.
std::string EleventyAdapter::wrap_main(const std::string& main_html) {
    std::string front(kEleventyBaseFrontMatter);
    if (pagination_) {
        front = "---\nlayout: base.liquid\npagination:\n  data: " + pagination_->collection +
                "\n  size: " + std::to_string(pagination_->size) +
                "\n  reverse: true\n  generatePageOnEmptyData: true\n---\n";
        pagination_.reset();
    }
    return front + liquid::liquid_content_placeholders(text::trim(main_html)) + "\n";
}

std::string eleventy_collection_name(const std::string& section) {
    std::string name = text::trim(section);
    return name == "_posts" ? "posts" : name;
}

std::optional<OutputTarget> EleventyAdapter::extra_single_layout_target(const std::string& section,
                                                                        const std::string& slug) {
    std::string suffix = slug.starts_with("single-") ? slug.substr(7) : slug;
    return OutputTarget::layout(section + "_section_single_" +
                                (suffix.empty() ? "variant" : suffix));
}

std::optional<std::string> EleventyAdapter::escape_literal(const LiteralPiece& piece) {
    return liquid::escape_literal(piece.html);
}

// Eleventy's Liquid prints values as they are: every bound field (front
// matter text, dates, URLs) is HTML-escaped.
std::optional<std::string> EleventyAdapter::format_bind_expr(const std::string& expr,
                                                             bool /*in_attr*/) {
    return "{{ " + expr + " | escape }}";
}

// A list page without a title of its own shows the section's.
std::optional<std::string> EleventyAdapter::list_page_expr_for_bind(const std::string& key,
                                                                    const SectionEntry& entry) {
    if (text::to_lower(text::trim(key)) != "title") {
        return std::nullopt;
    }
    std::string title = entry.title();
    std::erase(title, '"');  // a Liquid string cannot hold its own quote
    return "title | default: \"" + title + "\"";
}

}  // namespace moxal
