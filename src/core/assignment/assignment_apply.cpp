/*
 * Edits the manifest object in place so that an item moves to its new assignment.
 * _apply_assignment_change leads: it asks for an EntryPlan, removes the item from the other
 * sections of its kind, writes the planned keys into the target section and finally merges the
 * sidebar settings. Paths are compared in normalized form but stored as the plan gives them. Calls
 * that answer false return before the first change, so a refused assignment leaves the manifest as
 * it was.
 */
#include "core/assignment/assignment_apply.h"

#include <span>
#include "core/assignment/assignment_entries.h"
#include "core/assignment/assignment_fields.h"
#include "core/assignment/assignment_options.h"
#include "core/assignment/manifest_paths.h"

#include "core/util/text.h"

namespace moxal::assignment {

namespace {

// Only the item's side is normalized here, so callers must pass `wanted` already normalized. An
// entry without a string path matches nothing.
bool path_is(const Json& item, std::string_view wanted) {
    return item.is_object() && item.contains("path") && item["path"].is_string() &&
           _normalize_manifest_path(item["path"]) == wanted;
}

// Removes the objects with the path from a list; true when any was removed.
bool remove_matching(Json& list, std::string_view wanted) {
    if (!list.is_array()) {
        return false;
    }
    Json kept = Json::array();
    // Survivors are moved out of the old list, so it must be replaced by `kept` even when nothing
    // matched. The sizes are compared before that replacement, while the old count is still there.
    for (Json& item : list) {
        if (!path_is(item, wanted)) {
            kept.push_back(std::move(item));
        }
    }
    bool removed = kept.size() != list.size();
    list = std::move(kept);
    return removed;
}

// The role is trimmed and lower-cased first, so " Section " counts as well.
bool is_section_folder(const Json& folder, std::string_view wanted) {
    return folder.is_object() &&
           text::to_lower(text::trim(json_string(folder, "role"))) == "section" &&
           path_is(folder, wanted);
}

// Updates or appends the entry with the item's path in the target list.
void upsert_entry(Json& list, const EntryPlan& plan, std::string_view wanted) {
    for (Json& item : list) {
        if (path_is(item, wanted)) {
            // Keys the plan does not mention survive. With "slug" cleared, an entry {"path": "p",
            // "slug": "a", "x": 1} loses slug, keeps x and takes the planned values.
            for (const std::string& key : plan.cleared) {
                item.erase(key);
            }
            item.update(plan.keys);
            return;
        }
    }
    list.push_back(plan.keys);
}

}  // namespace

void _remove_additional_layout_assignment(Json& manifest, std::string_view manifest_path) {
    if (!manifest.is_object() || !manifest.contains("folders") || !manifest["folders"].is_array()) {
        return;
    }
    std::string wanted = _normalize_manifest_path(manifest_path);
    for (Json& folder : manifest["folders"]) {
        if (folder.is_object() && folder.contains("singleLayouts")) {
            // Works on a copy and writes it back only after a removal; a value that is not a list
            // is therefore left alone.
            Json layouts = folder["singleLayouts"];
            if (remove_matching(layouts, wanted)) {
                folder["singleLayouts"] = std::move(layouts);
            }
        }
    }
}

void _remove_assignment(Json& manifest, std::string_view manifest_path, bool is_folder,
                        const std::optional<std::string>& kept) {
    if (!manifest.is_object()) {
        return;
    }
    std::string wanted = _normalize_manifest_path(manifest_path);
    static const char* const kFolder[] = {"staticFolders", "folders", "postTypes"};
    static const char* const kFile[] = {"pages", "themeScreenshot"};
    // The two arrays differ in length, so spans give both branches of the choice one type.
    for (const char* section :
         is_folder ? std::span<const char* const>(kFolder) : std::span<const char* const>(kFile)) {
        // Checking contains first matters, because operator[] below would otherwise add the
        // missing section as null.
        if ((kept && *kept == section) || !manifest.contains(section)) {
            continue;
        }
        Json& value = manifest[section];
        if (std::string_view(section) == "themeScreenshot") {
            if (path_is(value, wanted)) {
                // The screenshot is a single object, not a list, so it is emptied and its key
                // stays in the manifest.
                value = Json::object();
            }
        } else {
            remove_matching(value, wanted);
        }
    }
    // Additional layouts sit inside the folders entries, where the loop over top-level sections
    // does not reach them.
    if (!is_folder && !(kept && *kept == "singleLayouts")) {
        _remove_additional_layout_assignment(manifest, manifest_path);
    }
}

void _apply_additional_layout(Json& manifest, const Json& keys) {
    // The section path is normalized because it is only compared, while the layout's own path is
    // stored as given apart from trimming.
    std::string section = _normalize_manifest_path(text::trim(json_string(keys, "sectionPath")));
    std::string path = text::trim(json_string(keys, "path"));
    std::string name = text::trim(json_string(keys, "name"));
    if (section.empty() || path.empty() || name.empty() || !manifest.is_object() ||
        !manifest.contains("folders") || !manifest["folders"].is_array()) {
        return;
    }
    for (Json& folder : manifest["folders"]) {
        if (!is_section_folder(folder, section)) {
            continue;
        }
        Json layout = Json::object();
        layout["path"] = path;
        layout["name"] = name;
        // A missing list appears here as null and is turned into an array just below, as is any
        // other value that is not a list.
        Json& layouts = folder["singleLayouts"];
        if (!layouts.is_array()) {
            layouts = Json::array();
        }
        std::string wanted = _normalize_manifest_path(path);
        for (Json& existing : layouts) {
            if (path_is(existing, wanted)) {
                // Replaces the whole object, so extra keys of the old layout are dropped, unlike
                // in upsert_entry.
                existing = std::move(layout);
                return;
            }
        }
        layouts.push_back(std::move(layout));
        return;
    }
}

void _merge_sidebar_settings(Json& manifest, bool is_folder, std::string_view assignment,
                             const Json& fields, std::string_view engine) {
    if (!manifest.is_object() || !_supports_sidebar_controls(is_folder, assignment, engine)) {
        return;
    }
    // Starts from the stored object so that keys not handled here are kept.
    Json sidebar = manifest.contains("sidebar") && manifest["sidebar"].is_object()
                       ? manifest["sidebar"]
                       : Json::object();
    bool enabled = field_bool(fields, "sidebarEnabled", false);
    sidebar["enabled"] = enabled;
    // When the sidebar is switched off only "enabled" changes; the stored id, name and description
    // remain for when it is switched on again.
    if (enabled) {
        auto text_or = [&](const char* key, std::string_view fallback) {
            std::string value = field_text(fields, key);
            return value.empty() ? std::string(fallback) : value;
        };
        sidebar["autoInject"] = field_bool(fields, "sidebarAutoInject", true);
        sidebar["id"] = text_or("sidebarId", kDefaultSidebarId);
        sidebar["name"] = text_or("sidebarName", kDefaultSidebarName);
        sidebar["description"] = text_or("sidebarDescription", kDefaultSidebarDescription);
    }
    manifest["sidebar"] = std::move(sidebar);
}

bool _apply_assignment_change(Json& manifest, std::string_view manifest_path, bool is_folder,
                              std::string_view assignment, const Json& fields,
                              std::string_view engine) {
    if (!manifest.is_object()) {
        return false;
    }
    if (assignment == "none") {
        // Nothing is kept, and the answer is true even if the item had no entry. The sidebar
        // settings are not touched on this path.
        _remove_assignment(manifest, manifest_path, is_folder, std::nullopt);
        return true;
    }
    EntryPlan plan = _entry_for_assignment(manifest_path, is_folder, assignment, fields, engine);
    if (!plan.section) {
        return false;
    }
    const std::string& section = *plan.section;
    if (section == "singleLayouts") {
        // Old layouts are removed from every folder first, so choosing another section moves the
        // layout instead of listing it under both.
        _remove_assignment(manifest, manifest_path, is_folder, std::nullopt);
        _apply_additional_layout(manifest, plan.keys);
    } else if (section == "themeScreenshot") {
        Json shot = manifest.contains(section) && manifest[section].is_object() ? manifest[section]
                                                                                : Json::object();
        // Merges into the existing object, so other screenshot keys stay.
        shot.update(plan.keys);
        manifest[section] = std::move(shot);
        _remove_assignment(manifest, manifest_path, is_folder, section);
    } else {
        // Checked before anything is removed, so the item does not lose its present assignment
        // when the target cannot take it.
        if (manifest.contains(section) && !manifest[section].is_array()) {
            return false;  // wrong type: passed over, never repaired
        }
        // The target section is spared so that upsert_entry can still find the item there and
        // update it in place, with its position and its other keys preserved.
        _remove_assignment(manifest, manifest_path, is_folder, section);
        Json& list = manifest[section];
        // Null means operator[] has just created the section, since a stored null was already
        // turned away above.
        if (list.is_null()) {
            list = Json::array();
        }
        upsert_entry(list, plan, _normalize_manifest_path(manifest_path));
    }
    _merge_sidebar_settings(manifest, is_folder, assignment, fields, engine);
    return true;
}

}  // namespace moxal::assignment
