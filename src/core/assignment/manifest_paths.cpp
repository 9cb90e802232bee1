/*
 * Finds an item's entry in the manifest by comparing paths, and turns file system paths into the
 * form the manifest uses. Both sides of a comparison go through _normalize_manifest_path, so
 * "blog\posts" and "blog/posts" meet. A lookup tries the top-level lists first, then for files the
 * screenshot object and last the layouts nested in folders; a place without a match gives an empty
 * answer, so the next one can be tried.
 */
#include "core/assignment/manifest_paths.h"

#include <span>

#include "core/util/text.h"

namespace moxal::assignment {

namespace fs = std::filesystem;

namespace {

// `wanted` must already be normalised, since just the entry's side is converted here. An entry
// whose path is absent or not text never matches, even when `wanted` is empty.
bool path_matches(const Json& entry, std::string_view wanted) {
    auto it = entry.find("path");
    return it != entry.end() && it->is_string() && _normalize_manifest_path(*it) == wanted;
}

std::optional<std::size_t> find_in_list(const Json& list, std::string_view wanted) {
    if (!list.is_array()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].is_object() && path_matches(list[i], wanted)) {
            return i;
        }
    }
    return std::nullopt;
}

EntryLocation find_single_layout(const Json& manifest, std::string_view wanted) {
    auto folders = manifest.find("folders");
    if (folders == manifest.end() || !folders->is_array()) {
        return {};
    }
    for (const Json& folder : *folders) {
        if (!folder.is_object()) {
            continue;
        }
        auto layouts = folder.find("singleLayouts");
        if (layouts == folder.end()) {
            continue;
        }
        if (auto index = find_in_list(*layouts, wanted)) {
            // The layout is wrapped together with the path of the folder that holds it;
            // sectionPath is null when that folder has no path.
            Json entry = Json::object();
            entry["layout"] = (*layouts)[*index];
            entry["sectionPath"] = folder.contains("path") ? folder["path"] : Json();
            return {"singleLayouts", std::nullopt, entry};
        }
    }
    return {};
}

}  // namespace

std::string _normalize_manifest_path(std::string_view value) {
    return text::replace_all(text::trim_view(value), "\\", "/");
}

std::string _normalize_manifest_path(const Json& value) {
    return value.is_string() ? _normalize_manifest_path(value.get_ref<const std::string&>())
                             : std::string();
}

EntryLocation _find_manifest_entry(std::string_view manifest_path, bool is_folder,
                                   const Json& manifest) {
    if (!manifest.is_object()) {
        return {};
    }
    std::string wanted = _normalize_manifest_path(manifest_path);
    static const char* const kFolderSections[] = {"staticFolders", "folders", "postTypes"};
    static const char* const kFileSections[] = {"pages"};
    for (const char* section : is_folder ? std::span<const char* const>(kFolderSections)
                                         : std::span<const char* const>(kFileSections)) {
        auto list = manifest.find(section);
        if (list == manifest.end()) {
            continue;
        }
        // The index counts skipped entries too, so it addresses the entry in the manifest's own
        // list: in ["x", {"path": "a"}] the entry for "a" is 1.
        if (auto index = find_in_list(*list, wanted)) {
            return {section, index, (*list)[*index]};
        }
    }
    if (is_folder) {
        return {};
    }
    auto shot = manifest.find("themeScreenshot");
    if (shot != manifest.end() && shot->is_object() && path_matches(*shot, wanted)) {
        return {"themeScreenshot", std::nullopt, *shot};
    }
    return find_single_layout(manifest, wanted);
}

std::string _rel_path_for_manifest(const fs::path& item,
                                   const std::optional<fs::path>& input_root) {
    std::error_code ec;
    // weakly_canonical resolves links in the part of the path that exists and keeps the rest, so
    // an item that is not on disk can still be named.
    fs::path resolved = fs::weakly_canonical(fs::absolute(item, ec), ec);
    std::u8string absolute = resolved.generic_u8string();
    std::string absolute_text(absolute.begin(), absolute.end());
    if (!input_root) {
        return absolute_text;
    }
    fs::path root = fs::weakly_canonical(fs::absolute(*input_root, ec), ec);
    fs::path relative = resolved.lexically_relative(root);
    // An empty result means that no relative path exists, as between two Windows drives. Testing
    // the first component rather than the first characters keeps a file named "..notes" inside the
    // root.
    if (relative.empty() || *relative.begin() == "..") {
        return absolute_text;
    }
    if (relative == ".") {
        return "";
    }
    std::u8string text = relative.generic_u8string();
    return std::string(text.begin(), text.end());
}

std::string manifest_path_name(std::string_view manifest_path) {
    std::string path = _normalize_manifest_path(manifest_path);
    // Trailing slashes go first, or "sections/blog/" would give an empty name instead of "blog".
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    std::string name =
        path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    return name == "." ? std::string() : name;
}

std::string manifest_path_stem(std::string_view manifest_path) {
    std::string name = manifest_path_name(manifest_path);
    std::size_t dot = name.find_last_of('.');
    // A leading dot does not start a suffix: ".htaccess" stays whole, while "page.en.html" gives
    // "page.en".
    if (dot == std::string::npos || dot == 0 || name == "..") {
        return name;
    }
    return name.substr(0, dot);
}

}  // namespace moxal::assignment
