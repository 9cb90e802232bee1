/*
 * Turns manifest.json into a Manifest record and answers questions about its pages, folders and
 * roles. Loading parses the file and passes the JSON to Manifest::from_json, which builds each
 * page through PageSpec::from_json. Page entries are checked strictly, lists must be lists, and
 * optional mappings of the wrong type quietly become empty objects. The free functions at the end
 * interpret paths and role texts taken from the record.
 */
#include "core/project/manifest.h"

#include <array>

#include "core/util/error.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;

namespace {

// The keys a page entry may hold. A new PageSpec field has to be added here as well as in
// from_json and to_json; otherwise from_json would reject entries that to_json has written.
constexpr std::array<std::string_view, 9> kPageKeys{"path",
                                                    "role",
                                                    "scaffold",
                                                    "landingCategory",
                                                    "slug",
                                                    "url",
                                                    "exposeNavigation",
                                                    "generatePageBuilderPage",
                                                    "defaultLandingPage"};

// Missing and null both mean no value, while an empty string is kept as a value. Other types are
// turned into their JSON text, so a slug of 42 becomes "42".
std::optional<std::string> optional_string(const Json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end() || it->is_null()) {
        return std::nullopt;
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    return it->dump();
}

bool truthy_key(const Json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && json_truthy(*it);
}

std::string required_page_string(const Json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end()) {
        throw Error(std::string("Page entry is missing required key: ") + key);
    }
    // An explicit null ends up here too, since the key is present but holds no string.
    if (!it->is_string()) {
        throw Error(std::string("Page entry key must be a string: ") + key);
    }
    return it->get<std::string>();
}

// A missing key gives an empty list, but a present null is an error because it is not an array.
// The elements are copied without a check of their type; page entries get theirs in
// PageSpec::from_json.
std::vector<Json> object_list(const Json& data, const char* key) {
    std::vector<Json> items;
    auto it = data.find(key);
    if (it == data.end()) {
        return items;
    }
    if (!it->is_array()) {
        throw Error(std::string("manifest.json: '") + key + "' must be a list");
    }
    for (const Json& item : *it) {
        items.push_back(item);
    }
    return items;
}

// Guarantees an object, so that later lookups by key work without testing the type first.
Json mapping_or_empty(const Json& data, const char* key) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_object()) {
        return Json::object();
    }
    return *it;
}

}  // namespace

PageSpec PageSpec::from_json(const Json& entry) {
    if (!entry.is_object()) {
        throw Error("Page entry must be an object");
    }
    // Checked before any field is read, so a misspelt optional key is reported rather than
    // silently ignored.
    for (const auto& [key, value] : entry.items()) {
        if (std::find(kPageKeys.begin(), kPageKeys.end(), key) == kPageKeys.end()) {
            throw Error("Page entry has an unexpected key: " + key);
        }
    }
    PageSpec spec;
    spec.path = required_page_string(entry, "path");
    spec.role = required_page_string(entry, "role");
    spec.scaffold = truthy_key(entry, "scaffold");
    spec.landingCategory = optional_string(entry, "landingCategory");
    spec.slug = optional_string(entry, "slug");
    spec.url = optional_string(entry, "url");
    spec.exposeNavigation = truthy_key(entry, "exposeNavigation");
    spec.generatePageBuilderPage = truthy_key(entry, "generatePageBuilderPage");
    // Keeps three states apart: unset for a missing or null key, and otherwise true or false.
    auto it = entry.find("defaultLandingPage");
    if (it != entry.end() && !it->is_null()) {
        spec.defaultLandingPage = json_truthy(*it);
    }
    return spec;
}

// Leaves out false flags and unset values, which from_json reads back as the same defaults. The
// output can differ from the file that was read: a slug given as 42 is written as "42", and
// "scaffold": false disappears.
Json PageSpec::to_json() const {
    Json entry = Json::object();
    entry["path"] = path;
    entry["role"] = role;
    if (scaffold) {
        entry["scaffold"] = true;
    }
    auto put = [&](const char* key, const std::optional<std::string>& value) {
        if (value) {
            entry[key] = *value;
        }
    };
    put("landingCategory", landingCategory);
    put("slug", slug);
    put("url", url);
    if (exposeNavigation) {
        entry["exposeNavigation"] = true;
    }
    if (generatePageBuilderPage) {
        entry["generatePageBuilderPage"] = true;
    }
    // Tests whether a value is present, not whether it is true, so an explicit false is written
    // out and stays distinct from unset.
    if (defaultLandingPage) {
        entry["defaultLandingPage"] = *defaultLandingPage;
    }
    return entry;
}

bool PageSpec::is_home() const {
    std::string r = text::to_lower(text::trim_view(role));
    return r == "home" || r == "front_page" || r == "front-page" || r == "font_page";
}

bool PageSpec::is_landing() const {
    // No trimming or lower-casing here, unlike is_home: "Landing_Page" does not match.
    return role == "landing_page";
}
bool PageSpec::is_search() const {
    return role == "search";
}
bool PageSpec::is_plain_page() const {
    return text::to_lower(text::trim_view(role)) == "page";
}

Manifest Manifest::from_json(const Json& data) {
    if (!data.is_object()) {
        throw Error("manifest.json must hold a JSON object");
    }
    Manifest m;
    auto engine = data.find("engine");
    // An engine of another type is ignored and leaves the field empty instead of failing the load.
    if (engine != data.end() && engine->is_string()) {
        m.engine = engine->get<std::string>();
    }
    m.inputRoot = json_string(data, "inputRoot");
    m.staticFolders = object_list(data, "staticFolders");
    m.folders = object_list(data, "folders");
    // One bad page entry throws and abandons the whole manifest, so callers do not see a partly
    // filled record.
    for (const Json& entry : object_list(data, "pages")) {
        m.pages.push_back(PageSpec::from_json(entry));
    }
    m.eleventy = mapping_or_empty(data, "eleventy");
    m.postTypes = object_list(data, "postTypes");
    auto builder = data.find("pageBuilderTemplates");
    m.pageBuilderTemplates = builder != data.end() && json_truthy(*builder);
    m.themeScreenshot = mapping_or_empty(data, "themeScreenshot");
    m.navigationCTA = mapping_or_empty(data, "navigationCTA");
    m.sidebar = mapping_or_empty(data, "sidebar");
    return m;
}

Manifest Manifest::load(const fs::path& path) {
    return from_json(read_json_file(path));
}

// With several home pages the first in file order wins. The pointer refers into pages, so it is
// valid only while the manifest lives and that vector is not changed.
const PageSpec* Manifest::home_page() const {
    for (const PageSpec& page : pages) {
        if (page.is_home()) {
            return &page;
        }
    }
    return nullptr;
}

bool Manifest::sidebar_enabled() const {
    auto it = sidebar.find("enabled");
    return it != sidebar.end() && json_truthy(*it);
}

fs::path source_root(const fs::path& input_path, const std::string& input_root) {
    // Joining with an empty path would append a trailing separator to the input folder, hence the
    // separate case.
    return input_root.empty() ? input_path : input_path / input_root;
}

std::string section_name(std::string_view entry_path) {
    std::string_view p = entry_path;
    // Removes trailing separators first, since otherwise "blog/posts/" would give an empty name.
    // It becomes "blog/posts", the last slash is found at index 4, and "posts" remains. Both slash
    // styles count on any platform, and a path made of separators alone gives an empty name.
    while (!p.empty() && (p.back() == '/' || p.back() == '\\')) {
        p.remove_suffix(1);
    }
    size_t slash = p.find_last_of("/\\");
    std::string_view last = slash == std::string_view::npos ? p : p.substr(slash + 1);
    return text::trim(last);
}

bool is_section_role(std::string_view role) {
    return text::to_lower(text::trim_view(role)) == "section";
}

bool is_posts_role(std::string_view role) {
    return text::to_lower(text::trim_view(role)) == "posts";
}

}  // namespace moxal
