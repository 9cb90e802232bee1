// The fallback templates of a Pelican theme: a minimal page frame and one
// template for each page kind Pelican renders, used wherever the source
// template produced none of its own.
#include <string>

#include "core/engines/pelican/pelican_theme_files.h"

namespace moxal {

namespace {

constexpr std::string_view kBase =
    "<!doctype html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "  <meta charset=\"utf-8\" />\n"
    "  <title>{% block title %}{{ SITENAME }}{% endblock %}</title>\n"
    "</head>\n"
    "<body>\n"
    "  {% block content %}{% endblock %}\n"
    "</body>\n"
    "</html>\n";

constexpr std::string_view kArticleLink =
    "<a href=\"{{ SITEURL }}/{{ article.url }}\">{{ article.title }}</a>";

// A template that fills the base layout's content block.
std::string child(std::string_view body) {
    return "{% extends \"base.html\" %}\n{% block content %}\n" + std::string(body) +
           "{% endblock %}\n";
}

// A heading and a list of links over one of Pelican's context lists.
std::string listing(std::string_view heading, std::string_view loop, std::string_view item) {
    return child("  <h1>" + std::string(heading) + "</h1>\n  <ul>\n  " + std::string(loop) +
                 "\n    <li>" + std::string(item) + "</li>\n  {% endfor %}\n  </ul>\n");
}

// A link to a tag, category or author page with the number of its articles.
std::string group_link(const std::string& var) {
    return "<a href=\"{{ SITEURL }}/{{ " + var + ".url }}\">{{ " + var +
           ".name }}</a> ({{ articles|length }})";
}

std::string entry_page(const std::string& var) {
    return child("  <article>\n    <h1>{{ " + var + ".title }}</h1>\n    {{ " + var +
                 ".content }}\n  </article>\n");
}

std::vector<std::pair<std::string, std::string>> build_fallbacks() {
    const std::string archives = listing("Archives", "{% for article in dates %}",
                                         std::string(kArticleLink) + " - {{ article.date }}");
    return {
        {"base.html", std::string(kBase)},
        {"index.html", child("{% for article in articles %}\n"
                             "  <article>\n"
                             "    <h2>" +
                             std::string(kArticleLink) +
                             "</h2>\n"
                             "    {{ article.summary }}\n"
                             "  </article>\n"
                             "{% endfor %}\n")},
        {"page.html", entry_page("page")},
        {"article.html", entry_page("article")},
        {"archives.html", archives},
        {"period_archives.html", archives},
        {"authors.html",
         listing("Authors", "{% for author, articles in authors %}", group_link("author"))},
        {"author.html",
         listing("{{ author.name }}", "{% for article in articles %}", kArticleLink)},
        {"categories.html", listing("Categories", "{% for category, articles in categories %}",
                                    group_link("category"))},
        {"category.html",
         listing("{{ category.name }}", "{% for article in articles %}", kArticleLink)},
        {"tags.html", listing("Tags", "{% for tag, articles in tags %}", group_link("tag"))},
        {"tag.html", listing("{{ tag.name }}", "{% for article in articles %}", kArticleLink)},
    };
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& pelican_fallback_templates() {
    static const std::vector<std::pair<std::string, std::string>> templates = build_fallbacks();
    return templates;
}

}  // namespace moxal
