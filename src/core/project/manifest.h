// The manifest record: what `manifest.json` says about the files and folders
// of the input template.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/util/json_io.h"

namespace moxal {

// One entry of `pages`. Only the keys below are allowed in the file.
struct PageSpec {
    std::string path;
    std::string role;
    bool scaffold = false;
    std::optional<std::string> landingCategory;
    std::optional<std::string> slug;
    std::optional<std::string> url;
    bool exposeNavigation = false;
    bool generatePageBuilderPage = false;
    std::optional<bool> defaultLandingPage;

    // Throws moxal::Error for a missing path/role or a key outside the table.
    static PageSpec from_json(const Json& entry);
    Json to_json() const;

    // Role tests with the comparison rules of each role.
    bool is_home() const;        // home/front_page/front-page/font_page, trimmed, any case
    bool is_landing() const;     // exactly "landing_page"
    bool is_search() const;      // exactly "search"
    bool is_plain_page() const;  // "page", trimmed, any case
};

struct Manifest {
    std::string engine;
    std::string inputRoot;
    std::vector<Json> staticFolders;  // plain mappings; readers apply defaults
    std::vector<Json> folders;
    std::vector<PageSpec> pages;
    Json eleventy = Json::object();
    std::vector<Json> postTypes;
    bool pageBuilderTemplates = false;
    Json themeScreenshot = Json::object();
    Json navigationCTA = Json::object();
    Json sidebar = Json::object();

    // Reads the file as UTF-8 JSON and builds the record. Errors (missing file,
    // invalid JSON, a malformed page entry, an array key of another type)
    // propagate as moxal::Error.
    static Manifest load(const std::filesystem::path& path);
    static Manifest from_json(const Json& data);

    // The first page entry with a home role, or nullptr.
    const PageSpec* home_page() const;
    // True when `sidebar.enabled` is a true value.
    bool sidebar_enabled() const;
};

// The input folder joined with `inputRoot` when that is not empty.
std::filesystem::path source_root(const std::filesystem::path& input_path,
                                  const std::string& input_root);
// The last path component of an entry path, trimmed ("blog/posts" → "posts").
std::string section_name(std::string_view entry_path);
// Folder roles: "section" and "posts" compare trimmed and case-insensitively,
// "post" exactly.
bool is_section_role(std::string_view role);
bool is_posts_role(std::string_view role);

}  // namespace moxal
