// Paths in manifest entries: their comparable form, where an item's entry is,
// and how a file of the template is named in the manifest.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "core/util/json_io.h"

namespace moxal::assignment {

// Empty for an empty or null value (and any non-text); otherwise trimmed with
// every "\" turned into "/".
std::string _normalize_manifest_path(const Json& value);
std::string _normalize_manifest_path(std::string_view value);
inline std::string _normalize_manifest_path(const std::string& value) {
    return _normalize_manifest_path(std::string_view(value));
}
inline std::string _normalize_manifest_path(const char* value) {
    return _normalize_manifest_path(std::string_view(value));
}

// Where an item's entry was found. For "singleLayouts" the entry is an object
// holding "layout" (the layout object) and "sectionPath" (its folder's path);
// for "themeScreenshot" and "singleLayouts" there is no index.
struct EntryLocation {
    std::optional<std::string> section;
    std::optional<std::size_t> index;
    Json entry;  // null when nothing was found

    bool found() const { return section.has_value(); }
};

// A folder is looked for in staticFolders, folders, postTypes; a file in
// pages, then themeScreenshot, then every folder's singleLayouts. The first
// match wins; entries that are not objects and sections that are not lists
// are passed over.
EntryLocation _find_manifest_entry(std::string_view manifest_path, bool is_folder,
                                   const Json& manifest);

// The item relative to the source root with "/" separators ("" for the root
// itself); an item outside the root, or no root, gives its absolute path with
// "/" separators. Both sides have their links resolved.
std::string _rel_path_for_manifest(const std::filesystem::path& item,
                                   const std::optional<std::filesystem::path>& input_root);

// The last component of a manifest path ("" for ".", "/" or "").
std::string manifest_path_name(std::string_view manifest_path);
// The last component without its final suffix ("single.html" → "single").
std::string manifest_path_stem(std::string_view manifest_path);

}  // namespace moxal::assignment
