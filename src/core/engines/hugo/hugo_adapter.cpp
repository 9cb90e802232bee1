#include "core/engines/hugo/hugo_adapter.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "core/engines/hugo/hugo_literal.h"
#include "core/util/text.h"

namespace moxal {

namespace {

// Field keys with a page variable of their own; every other key is read from
// the page's front matter parameters.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kBindFields{{
    {"title", ".Title"},
    {"author", ".Params.author"},
    {"date", ".Date"},
    {"publish_date", ".Date"},
    {"publishdate", ".Date"},
    {"summary", ".Summary"},
    {"description", ".Summary"},
    {"category", ".Params.category"},
    {"featured_image", ".Params.featured_image"},
    {"featuredimage", ".Params.featured_image"},
    {"image", ".Params.featured_image"},
    {"url", ".RelPermalink"},
    {"permalink", ".RelPermalink"},
    {"link", ".RelPermalink"},
}};

}  // namespace

// Inside a Hugo `range` the dot is the current page, so the same expressions
// serve in and out of loops and the loop variable is not needed.
std::string HugoAdapter::expr_for_bind(const std::string& key,
                                       const std::optional<std::string>& /*loop_var*/) {
    std::string trimmed = text::trim(key);
    std::string lower = text::to_lower(trimmed);
    for (const auto& [field, expr] : kBindFields) {
        if (lower == field) {
            return std::string(expr);
        }
    }
    return "index .Params \"" + trimmed + "\"";
}

// Go's reference time spells each field. A date keeps the zone it was read
// in (front matter dates are UTC unless the site sets a time zone), so the
// build machine's zone plays no part.
std::optional<std::string> HugoAdapter::expr_for_date_bind(
    const std::string& key, const std::optional<std::string>& loop_var, const DateFormat& format) {
    std::string expr = expr_for_bind(key, loop_var);
    static constexpr DateDirectives kGoLayout{"2006", "January", "Jan", "1", "01", "2", "02"};
    return expr + ".Format \"" + date_format_string(format, kGoLayout) + "\"";
}

// The section's regular pages, newest first.
TextPair HugoAdapter::loop_open_close(const std::string& section, int count,
                                      const std::optional<std::string>& /*loop_var*/,
                                      LoopScope scope) {
    const std::string pages =
        "(where site.RegularPages \"Section\" \"" + section + "\").ByDate.Reverse";
    const std::string n = std::to_string(std::max(count, 1));
    switch (scope) {
        case LoopScope::full_list:
            return {"{{ range " + pages + " }}", "{{ end }}"};
        case LoopScope::paginated:
            // The first .Paginate of a page fixes its pager: the pagination
            // partial reads the same one through .Paginator.
            return {"{{ range (.Paginate " + pages + " " + n + ").Pages }}", "{{ end }}"};
        case LoopScope::teaser:
            break;
    }
    return {"{{ range first " + n + " " + pages + " }}", "{{ end }}"};
}

std::string HugoAdapter::include_partial(const std::string& name) {
    return "{{ partial \"" + name + ".html\" . }}";
}

std::string HugoAdapter::asset_url_expr(const std::string& path) {
    return "{{ \"" + path + "\" | relURL }}";
}

std::string HugoAdapter::head_title_template() {
    return "{{ if .IsHome }}{{ site.Title }}{{ else }}"
           "{{ printf \"%s | %s\" .Title site.Title }}{{ end }}";
}

std::string HugoAdapter::out_section_list_template(const std::string& section) {
    return section + "/section.html";
}

std::string HugoAdapter::out_section_single_template(const std::string& section) {
    return section + "/page.html";
}

std::string HugoAdapter::out_landing_template(const std::string& slug) {
    return "page/" + slug + ".html";
}

std::string HugoAdapter::wrap_main(const std::string& main_html) {
    return "{{ define \"main\" }}\n" + text::trim(main_html) + "\n{{ end }}\n";
}

std::optional<OutputTarget> HugoAdapter::extra_single_layout_target(const std::string& section,
                                                                    const std::string& slug) {
    std::string file_slug = slug.starts_with("single-") ? slug : "single-" + slug;
    return OutputTarget::template_file(section + "/" + file_slug + ".html");
}

std::optional<std::string> HugoAdapter::escape_literal(const LiteralPiece& piece) {
    return hugo::escape_literal(piece);
}

// The summary is HTML made by Hugo.
std::optional<bool> HugoAdapter::bind_holds_html(const std::string& key) {
    return expr_for_bind(key, std::nullopt) == ".Summary";
}

}  // namespace moxal
