// Page links as Publii site routes: "/about/" becomes "{{@website.url}}about/",
// and links to the template's own page files (about.html, blog/list.html)
// become the routes Publii serves those pages under.
#include <array>
#include <utility>

#include "core/engines/publii/publii_adapter.h"
#include "core/engines/publii/publii_text.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal {

namespace {

constexpr std::string_view kSiteUrl = "{{@website.url}}";

// Empty, a fragment, an expression, or an address with a scheme: kept as is.
bool is_kept_as_written(std::string_view target) {
    if (target.empty() || target.starts_with('#') || target.starts_with("{{")) {
        return true;
    }
    for (std::string_view scheme : {"http://", "https://", "//", "mailto:", "tel:"}) {
        if (publii::istarts_with(target, scheme)) {
            return true;
        }
    }
    return false;
}

// The site route of a local page path (lower-cased), or empty without one.
std::string route_of_local_path(const std::string& path) {
    static const Regex page_re(R"((?:pages/)?([a-z0-9_-]+)\.html)");
    // An empty path never gets here: it leaves the link unchanged.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kRoutes{{
        {"index.html", "/"},
        {"search.html", "/search.html"},
        {"search/index.html", "/search.html"},
        {"blog/list.html", "/blog/"},
        {"blog/index.html", "/blog/"},
        {"blog/list/index.html", "/blog/"},
        {"tags.html", "/tags/"},
        {"tags/index.html", "/tags/"},
    }};
    for (const auto& [local, route] : kRoutes) {
        if (path == local) {
            return std::string(route);
        }
    }
    RegexMatch m;
    if (page_re.full_match(path, &m)) {
        return "/" + m.str(1) + "/";
    }
    return {};
}

}  // namespace

std::string publii_route_url(std::string_view raw) {
    std::string target = text::trim(raw);
    if (is_kept_as_written(target)) {
        return target;
    }
    if (target == "/") {
        return std::string(kSiteUrl);
    }
    if (target.starts_with('/')) {
        size_t first = target.find_first_not_of('/');
        return std::string(kSiteUrl) + (first == std::string::npos ? "" : target.substr(first));
    }
    return target;
}

std::string publii_href_url(std::string_view raw) {
    std::string value = text::trim(raw);
    if (is_kept_as_written(value)) {
        return value;
    }
    if (value.starts_with('/')) {
        return publii_route_url(value);
    }
    size_t cut = value.find('?');
    if (cut == std::string::npos) {
        cut = value.find('#');
    }
    std::string suffix = cut == std::string::npos ? "" : value.substr(cut);
    std::string path = text::replace_all(value.substr(0, cut), "\\", "/");
    while (path.starts_with("./")) {
        path.erase(0, 2);
    }
    while (path.starts_with("../")) {
        path.erase(0, 3);
    }
    path = text::trim(path);
    if (path.empty()) {
        return value;
    }
    std::string route = route_of_local_path(text::to_lower(path));
    return route.empty() ? value : publii_route_url(route) + suffix;
}

std::optional<std::string> PubliiAdapter::moxal_link_url_expr(const std::string& target) {
    return publii_route_url(target);
}

std::optional<std::string> PubliiAdapter::normalize_href_url_expr(const std::string& href) {
    return publii_href_url(href);
}

}  // namespace moxal
