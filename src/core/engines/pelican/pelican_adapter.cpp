#include "core/engines/pelican/pelican_adapter.h"

#include <array>
#include <string_view>
#include <utility>

#include "core/engines/pelican/jinja_literal.h"
#include "core/engines/pelican/pelican_section_targets.h"
#include "core/engines/pelican/pelican_theme_files.h"
#include "core/util/text.h"

namespace moxal {

namespace {

constexpr std::string_view kTitle =
    "article.title if article is defined else page.title if page is defined else tag.name if "
    "tag is defined else category.name if category is defined else author.name if author is "
    "defined else ''";
constexpr std::string_view kAuthor =
    "article.author.name if article is defined else page.author.name if page is defined else "
    "author.name if author is defined else ''";
constexpr std::string_view kDate =
    "article.date if article is defined else page.date if page is defined else ''";
constexpr std::string_view kSummary =
    "article.summary if article is defined else page.summary if page is defined else ''";
constexpr std::string_view kCategory =
    "article.category.name if article is defined else category.name if category is defined "
    "else ''";
constexpr std::string_view kImage =
    "article.featured_image if article is defined else page.featured_image if page is defined "
    "else ''";
// Pelican's URLs are relative to the site root, so each is joined to SITEURL
// (a relative path to the root when the site uses relative URLs): a bare
// `article.url` would resolve against the folder of the page that shows it
// and break on the tag, category and author pages.
constexpr std::string_view kUrl =
    "SITEURL ~ '/' ~ article.url if article is defined else SITEURL ~ '/' ~ page.url if page "
    "is defined else SITEURL ~ '/' ~ tag.url if tag is defined else SITEURL ~ '/' ~ category.url "
    "if category is defined else SITEURL ~ '/' ~ author.url if author is defined else ''";

// Field keys with an expression of their own. Every expression tries the
// variables of Pelican's page kinds in turn, so the same text works inside the
// generated loops (whose item variables carry those names) and on the pages
// Pelican renders itself.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kBindFields{{
    {"title", kTitle},
    {"author", kAuthor},
    {"date", kDate},
    {"publish_date", kDate},
    {"publishdate", kDate},
    {"summary", kSummary},
    {"description", kSummary},
    {"category", kCategory},
    {"featured_image", kImage},
    {"featuredimage", kImage},
    {"image", kImage},
    {"url", kUrl},
    {"permalink", kUrl},
    {"link", kUrl},
}};

// Loop names that iterate one of Pelican's pair lists or its pages; any other
// name iterates the articles.
struct LoopKind {
    std::string_view names[2];
    std::string_view head;
};
constexpr std::array<LoopKind, 4> kLoops{{
    {{"tags", "tag"}, "{% for tag, articles in tags"},
    {{"categories", "category"}, "{% for category, articles in categories"},
    {{"authors", "author"}, "{% for author, articles in authors"},
    {{"pages", "page"}, "{% for page in pages"},
}};

constexpr std::string_view kContentExpr =
    "{{ article.content if article is defined else page.content if page is defined else '' }}";

bool strip_prefix(std::string& s, const std::string& prefix) {
    if (prefix.empty() || !text::starts_with(s, prefix)) {
        return false;
    }
    s.erase(0, prefix.size());
    return true;
}

}  // namespace

std::string pelican_clean_root(const std::string& root) {
    std::string_view v = text::trim_view(root);
    while (!v.empty() && v.front() == '/') {
        v.remove_prefix(1);
    }
    while (!v.empty() && v.back() == '/') {
        v.remove_suffix(1);
    }
    return std::string(v);
}

PelicanAdapter::PelicanAdapter(const std::string& static_root,
                               const std::optional<std::string>& public_root)
    : static_root_(pelican_clean_root(static_root)) {
    if (static_root_.empty()) {
        static_root_ = "assets";
    }
    public_root_ = public_root ? pelican_clean_root(*public_root) : static_root_;
}

std::string PelicanAdapter::expr_for_bind(const std::string& key,
                                          const std::optional<std::string>& /*loop_var*/) {
    std::string k = text::to_lower(text::trim(key));
    for (const auto& [field, expr] : kBindFields) {
        if (k == field) {
            return std::string(expr);
        }
    }
    return "article." + k + " if article is defined else page." + k +
           " if page is defined else \"\"";
}

// Pelican's strftime filter takes "-" for a number without its leading zero
// on every platform; a date prints in the zone Pelican read it in (the
// site's TIMEZONE), whatever the build machine's. Pages may have no date.
std::optional<std::string> PelicanAdapter::expr_for_date_bind(
    const std::string& key, const std::optional<std::string>& loop_var, const DateFormat& format) {
    if (expr_for_bind(key, loop_var) != kDate) {
        return std::nullopt;
    }
    std::string filter = " | strftime('" + date_format_string(format, kStrftimeDirectives) + "')";
    return "article.date" + filter + " if article is defined and article.date is defined else " +
           "page.date" + filter + " if page is defined and page.date is defined else ''";
}

// Pelican hands its lists over newest first (ARTICLE_ORDER_BY's default), on
// every page kind; a paginated page's own entries are articles_page's.
TextPair PelicanAdapter::loop_open_close(const std::string& section, int count,
                                         const std::optional<std::string>& /*loop_var*/,
                                         LoopScope scope) {
    std::string name = text::to_lower(text::trim(section));
    std::string head = "{% for article in articles";
    for (const LoopKind& kind : kLoops) {
        if (name == kind.names[0] || name == kind.names[1]) {
            head = std::string(kind.head);
        }
    }
    const bool articles = text::starts_with(head, "{% for article in ");
    switch (scope) {
        case LoopScope::paginated:
            if (articles) {
                return {
                    "{% for article in (articles_page.object_list if articles_page is "
                    "defined else articles) %}",
                    "{% endfor %}"};
            }
            [[fallthrough]];
        case LoopScope::full_list:
            return {head + " %}", "{% endfor %}"};
        case LoopScope::teaser:
            break;
    }
    return {head + "[:" + std::to_string(count) + "] %}", "{% endfor %}"};
}

// Outside a loop a list page shows its tag, category or author, and
// otherwise (archives, the article index) the section itself.
std::optional<std::string> PelicanAdapter::list_page_expr_for_bind(const std::string& key,
                                                                   const SectionEntry& entry) {
    if (text::to_lower(text::trim(key)) != "title") {
        return std::nullopt;
    }
    return "tag.name if tag is defined else category.name if category is defined else "
           "author.name if author is defined else " +
           python_string_literal(entry.title());
}

std::string PelicanAdapter::include_partial(const std::string& name) {
    return "{% include \"" + name + ".html\" %}";
}

// Root-relative URLs under the public root: the theme's static folder holds
// the static root's content directly, so that beginning is dropped first.
std::string PelicanAdapter::asset_url_expr(const std::string& path) {
    std::string p = path;
    while (!p.empty() && p.front() == '/') {
        p.erase(0, 1);
    }
    strip_prefix(p, static_root_ + "/");
    if (public_root_.empty()) {
        return "/" + p;
    }
    strip_prefix(p, public_root_ + "/");
    return "/" + public_root_ + "/" + p;
}

std::string PelicanAdapter::head_title_template() {
    return "{% if article is defined %}{{ article.title }} | {{ SITENAME }}"
           "{% elif page is defined %}{{ page.title }} | {{ SITENAME }}"
           "{% else %}{{ SITENAME }}{% endif %}";
}

std::string PelicanAdapter::out_section_list_template(const std::string& section) {
    return section + "/list.html";
}

std::string PelicanAdapter::out_section_single_template(const std::string& section) {
    return section + "/single.html";
}

std::string PelicanAdapter::out_landing_template(const std::string& slug) {
    return slug + ".html";
}

std::string PelicanAdapter::wrap_main(const std::string& main_html) {
    std::string body = text::trim(main_html);
    body = text::replace_all(body, "{{ .Content }}", kContentExpr);
    body = text::replace_all(body, "{{.Content}}", kContentExpr);
    return "{% extends \"base.html\" %}\n{% block content %}\n" + body + "\n{% endblock %}\n";
}

std::optional<std::string> PelicanAdapter::layout_placeholder() {
    return "{% block content %}{% endblock %}";
}

namespace {

std::optional<std::vector<OutputTarget>> pelican_targets(const SectionEntry& entry,
                                                         std::string_view kind) {
    std::vector<OutputTarget> targets;
    for (std::string& file : pelican_section_targets(entry.entry, kind)) {
        targets.push_back(OutputTarget::template_file(std::move(file)));
    }
    if (targets.empty()) {
        return std::nullopt;
    }
    return targets;
}

}  // namespace

std::optional<std::vector<OutputTarget>> PelicanAdapter::section_list_targets(
    const SectionEntry& entry) {
    return pelican_targets(entry, "list");
}

std::optional<std::vector<OutputTarget>> PelicanAdapter::section_single_targets(
    const SectionEntry& entry) {
    return pelican_targets(entry, "single");
}

std::optional<std::string> PelicanAdapter::escape_literal(const LiteralPiece& piece) {
    return pelican::escape_literal(piece.html);
}

// Pelican's Jinja does not escape: a field holding text is escaped, the
// summary (HTML made by Pelican) is not.
std::optional<std::string> PelicanAdapter::format_bind_expr(const std::string& expr,
                                                            bool /*in_attr*/) {
    if (expr == kSummary) {
        return "{{ " + expr + " }}";
    }
    return "{{ (" + expr + ") | e }}";
}

// The summary is HTML made by Pelican.
std::optional<bool> PelicanAdapter::bind_holds_html(const std::string& key) {
    return expr_for_bind(key, std::nullopt) == kSummary;
}

}  // namespace moxal
