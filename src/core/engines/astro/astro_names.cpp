/*
 * Derives component names, script identifiers, collection keys, titles and import paths from
 * template names. The identifier functions share one route: alnum_parts cuts the name into ASCII
 * runs and camel_join glues them together, with a fixed fallback for a name that has none. All
 * functions are pure, so the same name gives the same result wherever it is used.
 */
#include "core/engines/astro/astro_names.h"

#include <vector>

#include "core/util/text.h"

namespace moxal::astro {

namespace {

// Tests ASCII ranges directly, so the result does not depend on the locale. The bytes of a
// non-ASCII letter act as separators: "café-bar" gives "caf" and "bar".
bool is_ascii_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The runs of ASCII letters and digits of `name`, in order.
std::vector<std::string> alnum_parts(std::string_view name) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : name) {
        if (is_ascii_alnum(c)) {
            current += c;
        } else if (!current.empty()) {
            parts.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next run
            // is collected.
            current.clear();
        }
    }
    if (!current.empty()) {
        parts.push_back(std::move(current));
    }
    return parts;
}

// The parts joined without separator, each after the first starting with a
// capital; the first part's first character as `first` makes it.
std::string camel_join(std::vector<std::string> parts, char (*first)(char)) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Indexing the first character relies on alnum_parts never returning an empty part.
        parts[i][0] = i == 0 ? first(parts[i][0]) : ascii_upper(parts[i][0]);
        out += parts[i];
    }
    return out;
}

}  // namespace

// "site-header" becomes "SiteHeader"; a name without ASCII letters or digits becomes "Partial".
std::string component_name(std::string_view partial_name) {
    std::vector<std::string> parts = alnum_parts(partial_name);
    return parts.empty() ? "Partial" : camel_join(std::move(parts), ascii_upper);
}

// Only the first character is lowered: "Blog-posts" gives "blogPostsItems" and "FAQ" gives
// "fAQItems".
std::string collection_variable(std::string_view section) {
    std::vector<std::string> parts = alnum_parts(section);
    return parts.empty() ? "items" : camel_join(std::move(parts), ascii_lower) + "Items";
}

std::string collection_constant(std::string_view section) {
    std::vector<std::string> parts = alnum_parts(section);
    if (parts.empty()) {
        return "itemsCollection";
    }
    // The whole first part is lowered here, unlike in collection_variable, so "FAQ" gives
    // "faqCollection".
    parts[0] = text::to_lower(parts[0]);
    return camel_join(std::move(parts), ascii_lower) + "Collection";
}

// Separators inside the name stay: " Blog-Posts " becomes "blog-posts". The exporter compares
// folders and sections through this key, so both sides must be built with it.
std::string collection_key(std::string_view section) {
    return text::to_lower(text::trim_view(section));
}

std::string title_from_slug(std::string_view slug) {
    std::string spaced;
    for (size_t i = 0; i < slug.size(); ++i) {
        if (slug[i] == '-' || slug[i] == '_') {
            // A run of dashes and underscores counts as one space, so "my--first_post" becomes "My
            // First Post".
            while (i + 1 < slug.size() && (slug[i + 1] == '-' || slug[i + 1] == '_')) {
                ++i;
            }
            spaced += ' ';
        } else {
            spaced += slug[i];
        }
    }
    std::string out = text::trim(spaced);
    for (size_t i = 0; i < out.size(); ++i) {
        if (i == 0 || out[i - 1] == ' ') {
            out[i] = ascii_upper(out[i]);
        }
    }
    return out;
}

// White space is trimmed before the slashes, so " /blog/ " gives "blog" and "/" gives an empty
// string. Slashes inside the value stay, which is why callers that need a single folder name must
// check for them.
std::string trim_slashes(std::string_view value) {
    std::string_view s = text::trim_view(value);
    while (!s.empty() && s.front() == '/') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == '/') {
        s.remove_suffix(1);
    }
    return std::string(s);
}

// Works on the path text alone and never touches the disk. Both paths must be relative to the same
// root.
std::string relative_import_path(const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
    std::filesystem::path folder = from.lexically_normal().parent_path();
    std::string rel = to.lexically_normal().lexically_relative(folder).generic_string();
    // Without a leading dot the import would be read as a package name, so a file in the same
    // folder gets "./" in front.
    return rel.starts_with('.') ? rel : "./" + rel;
}

}  // namespace moxal::astro
