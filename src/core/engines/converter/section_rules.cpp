// Pure rules of section conversion: Pelican target templates and layout slugs.
#include <algorithm>

#include "core/engines/converter/moxal_converter.h"
#include "core/util/regex.h"
#include "core/util/text.h"
#include "core/util/unicode_text.h"

namespace moxal {

namespace {

constexpr std::string_view kPelicanAll[] = {"archives", "article",         "articles", "author",
                                            "authors",  "categories",      "category", "index",
                                            "page",     "period_archives", "tag",      "tags"};
constexpr std::string_view kPelicanList[] = {"tag",        "tags",           "index",    "author",
                                             "authors",    "archives",       "articles", "category",
                                             "categories", "period_archives"};
constexpr std::string_view kPelicanSingle[] = {"article", "page"};

// `include` / `exclude`: a list of texts, or one text.
std::vector<std::string> name_list(const Json& entry, std::string_view key) {
    std::vector<std::string> names;
    auto it = entry.find(key);
    if (it == entry.end()) {
        return names;
    }
    auto add = [&names](const std::string& value) {
        std::string name = text::to_lower(text::trim(value));
        if (!name.empty()) {
            names.push_back(std::move(name));
        }
    };
    if (it->is_array()) {
        for (const Json& item : *it) {
            add(item.is_string() ? item.get<std::string>() : item.dump());
        }
    } else if (it->is_string()) {
        add(it->get<std::string>());
    }
    return names;
}

template <size_t N>
bool among(const std::string_view (&names)[N], std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

}  // namespace

std::vector<std::string> MoxalConverter::_pelican_section_targets(const Json* entry,
                                                                  std::string_view kind) {
    std::vector<std::string> result;
    if (entry == nullptr || !entry->is_object()) {
        return result;
    }
    std::vector<std::string> candidates;
    auto all = entry->find("useForAllSections");
    if (all != entry->end() && json_truthy(*all)) {
        candidates.assign(std::begin(kPelicanAll), std::end(kPelicanAll));
    }
    if (text::to_lower(text::trim(json_string(*entry, "pelicanTarget"))) == "article") {
        candidates.push_back("article");
        candidates.push_back("articles");
    }
    for (std::string& name : name_list(*entry, "include")) {
        candidates.push_back(std::move(name));
    }
    std::vector<std::string> excluded = name_list(*entry, "exclude");
    for (const std::string& name : candidates) {
        bool wanted = kind == "list" ? among(kPelicanList, name) : among(kPelicanSingle, name);
        std::string file = name + ".html";
        if (!name.empty() && wanted &&
            std::find(excluded.begin(), excluded.end(), name) == excluded.end() &&
            std::find(result.begin(), result.end(), file) == result.end()) {
            result.push_back(std::move(file));
        }
    }
    return result;
}

std::string MoxalConverter::_normalize_layout_slug(std::string_view name) {
    static const Regex spaces_re(R"(\s+)");
    static const Regex dashes_re("-+");
    std::string slug = text::trim(name);
    if (slug.empty()) {
        return slug;
    }
    slug = spaces_re.replace(slug, "-");
    slug = text::replace_all(slug, "_", "-");
    slug = dashes_re.replace(slug, "-");
    size_t first = slug.find_first_not_of('-');
    if (first == std::string::npos) {
        return "";
    }
    slug = slug.substr(first, slug.find_last_not_of('-') - first + 1);
    return text::unicode_lower(slug);
}

}  // namespace moxal
