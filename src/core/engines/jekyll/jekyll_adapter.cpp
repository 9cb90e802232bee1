#include "core/engines/jekyll/jekyll_adapter.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "core/engine_keys.h"
#include "core/engines/liquid/liquid_literal.h"
#include "core/engines/liquid/liquid_theme_text.h"
#include "core/engines/static_assets/asset_paths.h"
#include "core/util/text.h"

namespace moxal {

namespace {

// Field keys with a page variable of their own; every other key is read from
// the page's front matter under its lower-cased name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kBindFields{{
    {"title", "page.title"},
    {"author", "page.author"},
    {"date", "page.date"},
    {"publish_date", "page.date"},
    {"publishdate", "page.date"},
    {"summary", "page.excerpt"},
    {"description", "page.excerpt"},
    {"category", "page.category"},
    {"featured_image", "page.featured_image"},
    {"featuredimage", "page.featured_image"},
    {"image", "page.featured_image"},
    {"url", "page.url"},
    {"permalink", "page.url"},
    {"link", "page.url"},
}};

}  // namespace

std::string JekyllAdapter::expr_for_bind(const std::string& key,
                                         const std::optional<std::string>& /*loop_var*/) {
    std::string lower = text::to_lower(text::trim(key));
    for (const auto& [field, expr] : kBindFields) {
        if (lower == field) {
            return std::string(expr);
        }
    }
    return "page." + lower;
}

// Liquid's date filter (Ruby's strftime). A front matter or file name date
// without an offset is read as midnight in the site's zone and printed in
// that zone, so it keeps its day on any build machine.
std::optional<std::string> JekyllAdapter::expr_for_date_bind(
    const std::string& key, const std::optional<std::string>& loop_var, const DateFormat& format) {
    return expr_for_bind(key, loop_var) + " | date: \"" +
           date_format_string(format, kStrftimeDirectives) + "\"";
}

// Posts loop over `site.posts`; any other name is tried as a collection first
// and as a category of posts when no such collection has entries.
// site.posts and the category lists are newest first already; a
// collection's documents are sorted by date here. A paginated list walks the
// paginator's posts where Jekyll paginates the page, else every post.
TextPair JekyllAdapter::loop_open_close(const std::string& section, int count,
                                        const std::optional<std::string>& /*loop_var*/,
                                        LoopScope scope) {
    const std::string limit =
        scope == LoopScope::teaser ? " limit: " + std::to_string(std::max(count, 1)) : "";
    if (section == "_posts" || section == "posts") {
        if (scope == LoopScope::paginated) {
            return {
                "{% if paginator.posts %}{% assign items = paginator.posts %}"
                "{% else %}{% assign items = site.posts %}{% endif %}\n"
                "{% for page in items %}",
                "{% endfor %}"};
        }
        return {"{% for page in site.posts" + limit + " %}", "{% endfor %}"};
    }
    std::string open = "{% assign items = site[\"" + section +
                       "\"] %}\n"
                       "{% if items == nil or items == empty %}\n"
                       "{% assign items = site.categories[\"" +
                       section +
                       "\"] %}\n"
                       "{% endif %}\n"
                       "{% assign items = items | sort: \"date\" | reverse %}\n"
                       "{% for page in items" +
                       limit + " %}";
    return {open, "{% endfor %}"};
}

std::string JekyllAdapter::include_partial(const std::string& name) {
    return "{% include " + name + ".html %}";
}

std::string JekyllAdapter::asset_url_expr(const std::string& path) {
    return "{{ \"/" + path + "\" | relative_url }}";
}

std::optional<std::string> JekyllAdapter::static_asset_path(const std::string& folder,
                                                            const std::string& inner) {
    return static_assets::path_under_assets_root(folder, inner);
}

std::optional<std::string> JekyllAdapter::verbatim_page_asset_url(const std::string& path,
                                                                  const std::string& out_path) {
    std::string up;
    for (char c : out_path) {
        if (c == '/') {
            up += "../";
        }
    }
    return up + path;
}

std::string JekyllAdapter::head_title_template() {
    return "{% if page.url == '/' %}{{ site.title }}"
           "{% elsif page.layout == 'post' %}{{ page.title }} | {{ site.title }}"
           "{% elsif page.layout == 'page' %}{{ page.title }} | {{ site.title }}"
           "{% else %}{{ page.title }} | {{ site.title }}{% endif %}";
}

std::string JekyllAdapter::out_section_list_template(const std::string& section) {
    return section + "/index.html";
}

// jekyll-paginate pages only a page named index.html in the folder of
// paginate_path: a paginated post index stands there.
std::optional<std::string> JekyllAdapter::out_paginated_section_list_template(
    const std::string& section) {
    return out_section_list_template(section);
}

std::string JekyllAdapter::out_section_single_template(const std::string& section) {
    return section + "/page/index.html";
}

std::string JekyllAdapter::out_landing_template(const std::string& slug) {
    return slug + "/index.html";
}

std::string JekyllAdapter::wrap_main(const std::string& main_html) {
    return std::string(kJekyllDefaultFrontMatter) +
           liquid::liquid_content_placeholders(text::trim(main_html)) + "\n";
}

std::optional<std::vector<OutputTarget>> JekyllAdapter::section_single_targets(
    const SectionEntry& entry) {
    return std::vector<OutputTarget>{OutputTarget::layout(entry.section)};
}

std::optional<OutputTarget> JekyllAdapter::extra_single_layout_target(const std::string& section,
                                                                      const std::string& slug) {
    return OutputTarget::layout(section + "-" + slug);
}

std::optional<std::string> JekyllAdapter::complete_section_list(const std::string& text,
                                                                const SectionEntry& entry) {
    std::string_view slug = entry.section;
    while (slug.starts_with('/')) {
        slug.remove_prefix(1);
    }
    while (slug.ends_with('/')) {
        slug.remove_suffix(1);
    }
    size_t at = text.find(kJekyllDefaultFrontMatter);
    if (at == std::string::npos) {
        return text;
    }
    // A paginated list stands at <section>/index.html already; a permalink
    // would put every page that jekyll-paginate makes of it at that one URL.
    const bool paginated = text::contains(text, "paginator.posts");
    std::string front = "---\ntitle: " + entry.title() + "\nlayout: default\n" +
                        (paginated ? "" : "permalink: /" + std::string(slug) + "/\n") + "---\n";
    return text.substr(0, at) + front + text.substr(at + kJekyllDefaultFrontMatter.size());
}

std::optional<std::string> JekyllAdapter::escape_literal(const LiteralPiece& piece) {
    return liquid::escape_literal(piece.html);
}

// Liquid prints values as they are: a field holding text is HTML-escaped, the
// excerpt (HTML made by Jekyll) is not.
std::optional<std::string> JekyllAdapter::format_bind_expr(const std::string& expr,
                                                           bool /*in_attr*/) {
    if (expr == "page.excerpt") {
        return "{{ " + expr + " }}";
    }
    return "{{ " + expr + " | escape }}";
}

// The excerpt is HTML made by Jekyll.
std::optional<bool> JekyllAdapter::bind_holds_html(const std::string& key) {
    return expr_for_bind(key, std::nullopt) == "page.excerpt";
}

}  // namespace moxal
