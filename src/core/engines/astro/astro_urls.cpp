// Page links and public scripts in Astro output.
#include "core/engines/astro/astro_adapter.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal {

namespace {

bool has_scheme(std::string_view url) {
    static const Regex scheme(R"(^[A-Za-z][A-Za-z0-9+.-]*:)");
    return scheme.search(url);
}

}  // namespace

std::string astro_link_url(const std::string& target) {
    std::string t = text::trim(target);
    if (!t.empty() && t.find_first_not_of('/') == std::string::npos) {
        return "/";  // only slashes: the site root, not a host-relative address
    }
    if (t.empty() || t.starts_with("//") || t.starts_with("#") || t.starts_with("/#") ||
        has_scheme(t)) {
        return t;  // absolute addresses (http:, mailto:, tel:, ...) and fragments
    }
    // The trailing "/" is decided by the path alone; query and fragment follow it.
    size_t cut = t.find_first_of("?#");
    std::string path = t.substr(0, cut);
    std::string suffix = cut == std::string::npos ? std::string() : t.substr(cut);
    if (path.empty()) {
        return t;  // "?page=2": the current page with another query
    }
    std::string_view inner = path;
    // The site's routes are addressed from its root: "../" and "./" of a page
    // in a sub-folder lead there too.
    while (inner.starts_with('/') || inner.starts_with("./") || inner.starts_with("../")) {
        inner.remove_prefix(inner.starts_with("../") ? 3 : inner.starts_with("./") ? 2 : 1);
    }
    while (inner.ends_with('/')) {
        inner.remove_suffix(1);
    }
    if (inner.empty()) {
        return "/" + suffix;
    }
    size_t slash = inner.rfind('/');
    std::string_view last = slash == std::string_view::npos ? inner : inner.substr(slash + 1);
    // A template page ("about.html", "blog/index.html") is the route Astro
    // builds for it ("/about/", "/blog/").
    std::string lower_last = text::to_lower(last);
    for (std::string_view extension : {".html", ".htm"}) {
        if (lower_last.size() > extension.size() && lower_last.ends_with(extension)) {
            std::string_view stem = last.substr(0, last.size() - extension.size());
            std::string_view folder_path =
                slash == std::string_view::npos ? std::string_view() : inner.substr(0, slash);
            std::string route =
                text::iequals(stem, "index")
                    ? std::string(folder_path)
                    : (folder_path.empty() ? std::string(stem)
                                           : std::string(folder_path) + "/" + std::string(stem));
            return route.empty() ? "/" + suffix : "/" + route + "/" + suffix;
        }
    }
    bool folder = path.ends_with('/') || last.find('.') == std::string_view::npos;
    return "/" + std::string(inner) + (folder ? "/" : "") + suffix;
}

std::string astro_inline_classic_scripts(const std::string& text) {
    static const Regex script_tag(R"re(<script\b(?:[^>"']|"[^"]*"|'[^']*')*>)re",
                                  Regex::IgnoreCase);
    static const Regex inline_attr(R"(\sis:inline(?:\s|=|>|/))", Regex::IgnoreCase);
    static const Regex module_type(R"re(\stype\s*=\s*(["']?)\s*module\s*\1(?=[\s/>]))re",
                                   Regex::IgnoreCase);
    return script_tag.replace(text, [](const RegexMatch& match) {
        std::string tag = match.str();
        if (inline_attr.search(tag) || module_type.search(tag)) {
            return tag;
        }
        bool self_closing = tag.ends_with("/>");
        std::string before = tag.substr(0, tag.size() - (self_closing ? 2 : 1));
        while (!before.empty() && text::is_ascii_space(before.back())) {
            before.pop_back();
        }
        return before + (self_closing ? " is:inline />" : " is:inline>");
    });
}

}  // namespace moxal
