/*
 * Turns loosely typed manifest values into folder names and section names that the adapter and
 * exporter can use directly. Unusable values are replaced by defaults or skipped, never reported
 * as errors.
 */
#include "core/engines/eleventy/eleventy_settings.h"

#include "core/project/manifest.h"
#include "core/util/text.h"

namespace moxal {

namespace {

// A folder name from the manifest, or the default when it is not usable.
std::string folder_name(const Json& eleventy, const char* key, const std::string& fallback) {
    if (!eleventy.is_object()) {
        return fallback;
    }
    auto it = eleventy.find(key);
    if (it == eleventy.end() || !it->is_string()) {
        return fallback;
    }
    std::string_view name = text::trim_view(it->get_ref<const std::string&>());
    while (!name.empty() && name.front() == '/') {
        name.remove_prefix(1);
    }
    while (!name.empty() && name.back() == '/') {
        name.remove_suffix(1);
    }
    // Removing slashes can expose more spaces: "/ _inc /" becomes " _inc " and then "_inc". A lone
    // "/" ends up empty and gives the default, while inner slashes stay, as in "src/_inc".
    name = text::trim_view(name);
    return name.empty() ? fallback : std::string(name);
}

}  // namespace

EleventyFolders eleventy_folders(const Json& eleventy) {
    EleventyFolders defaults;
    // The values fill the struct by position, so their order must follow its fields; a swap would
    // still compile.
    return {folder_name(eleventy, "includesDir", defaults.includes),
            folder_name(eleventy, "layoutsDir", defaults.layouts),
            folder_name(eleventy, "dataDir", defaults.data)};
}

std::vector<std::string> eleventy_section_names(const Manifest& manifest) {
    std::vector<std::string> names;
    for (const Json& entry : manifest.folders) {
        if (!entry.is_object() || !is_section_role(json_string(entry, "role"))) {
            continue;
        }
        // Lower-casing makes "Blog" and "blog" the same name, but repeats are not merged.
        std::string name = text::to_lower(section_name(json_string(entry, "path")));
        if (!name.empty()) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

}  // namespace moxal
