/*
 * Reads loosely typed JSON fields with fixed rules for missing values, and builds on that to
 * supply form data and checks. The field_ readers and the split helpers feed the entry plans in
 * assignment_entries.cpp, while the sidebar defaults used here are the same constants that
 * _merge_sidebar_settings writes. Validation is separate from applying: it only returns a message
 * and changes nothing.
 */
#include "core/assignment/assignment_fields.h"

#include "core/assignment/assignment_options.h"
#include "core/assignment/manifest_paths.h"
#include "core/engine_keys.h"
#include "core/util/text.h"

namespace moxal::assignment {

namespace {

// A null value counts as missing, so callers need a single test. The pointer refers into `fields`
// and is valid only while that object lives unchanged.
const Json* find_field(const Json& fields, std::string_view key) {
    if (!fields.is_object()) {
        return nullptr;
    }
    auto it = fields.find(key);
    return it == fields.end() || it->is_null() ? nullptr : &*it;
}

Json sidebar_text(const Json& sidebar, const char* key, std::string_view fallback) {
    std::string value = text::trim(json_string(sidebar, key));
    return value.empty() ? std::string(fallback) : value;
}

// Missing, null and "" give the fallback. Anything else is returned as stored, not converted to a
// bool: a 0 in the manifest stays 0.
Json sidebar_flag(const Json& sidebar, const char* key, bool fallback) {
    const Json* value = find_field(sidebar, key);
    if (value == nullptr || (value->is_string() && value->get_ref<const std::string&>().empty())) {
        return fallback;
    }
    return *value;
}

}  // namespace

// A value of another type reads as empty, so the number 5 gives "" and not "5".
std::string field_text(const Json& fields, std::string_view key) {
    const Json* value = find_field(fields, key);
    return value != nullptr && value->is_string() ? text::trim(value->get_ref<const std::string&>())
                                                  : std::string();
}

// The fallback applies only to a missing or null value; everything else, an empty string included,
// is judged by json_truthy.
bool field_bool(const Json& fields, std::string_view key, bool fallback) {
    const Json* value = find_field(fields, key);
    return value == nullptr ? fallback : json_truthy(*value);
}

// Only commas separate, so names may contain spaces: "a, b c,," gives "a" and "b c", with the
// blank pieces dropped.
std::vector<std::string> _split_csv(std::string_view input) {
    std::vector<std::string> items;
    for (const std::string& piece : text::split(input, ',')) {
        std::string item = text::trim(piece);
        if (!item.empty()) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

// Turning commas into spaces first lets one split handle both, and "a, b" leaves no empty item
// between them.
std::vector<std::string> _split_csv_or_space(std::string_view input) {
    return text::split_whitespace(text::replace_all(input, ",", " "));
}

// Fills all five fields whatever the manifest holds. A sidebar that is missing or not an object is
// treated as empty, so the form then shows the defaults: disabled, auto-inject on and the default
// texts.
Json _sidebar_fields_from_manifest(const Json& manifest) {
    Json sidebar = Json::object();
    if (manifest.is_object() && manifest.contains("sidebar") && manifest["sidebar"].is_object()) {
        sidebar = manifest["sidebar"];
    }
    Json fields = Json::object();
    fields["sidebarEnabled"] = sidebar_flag(sidebar, "enabled", false);
    fields["sidebarAutoInject"] = sidebar_flag(sidebar, "autoInject", true);
    fields["sidebarId"] = sidebar_text(sidebar, "id", kDefaultSidebarId);
    fields["sidebarName"] = sidebar_text(sidebar, "name", kDefaultSidebarName);
    fields["sidebarDescription"] = sidebar_text(sidebar, "description", kDefaultSidebarDescription);
    return fields;
}

// Lists the section folders in manifest order as choices for an additional layout. The path of the
// chosen option is what _apply_additional_layout later looks for among the same folders.
std::vector<SectionOption> _section_options(const Json& manifest) {
    std::vector<SectionOption> options;
    if (!manifest.is_object() || !manifest.contains("folders") || !manifest["folders"].is_array()) {
        return options;
    }
    for (const Json& folder : manifest["folders"]) {
        if (!folder.is_object() ||
            text::to_lower(text::trim(json_string(folder, "role"))) != "section") {
            continue;
        }
        std::string path = text::trim(json_string(folder, "path"));
        if (path.empty()) {
            // A folder without a path could not be found again, since a blank section path is
            // ignored when the layout is applied.
            continue;
        }
        std::string name = manifest_path_name(path);
        // For a folder named "blog-posts", title_case receives "blog posts"; a path that yields no
        // name is shown as it stands.
        std::string label =
            name.empty()
                ? path
                : title_case(text::replace_all(text::replace_all(name, "-", " "), "_", " "));
        options.push_back({label, path});
    }
    return options;
}

// Returns the message of the first check that fails, or nullopt when none does. Engine support is
// tested before the required fields, so nobody is asked for a layout name the engine could not
// use. An unknown assignment name passes here and is turned away by is_offered when the entry is
// built.
std::optional<std::string> _validate_assignment(bool is_folder, std::string_view assignment,
                                                const Json& fields, std::string_view engine) {
    // Clearing an assignment needs no fields and no engine support.
    if (assignment.empty() || assignment == "none") {
        return std::nullopt;
    }
    if (is_folder && assignment == "posts" && !_supports_posts_assignment(engine)) {
        return "Posts mapping is not supported for this engine.";
    }
    if (!is_folder && assignment == "search" && !_supports_search_assignment(engine)) {
        return "Search page mapping is not supported for this engine.";
    }
    if (!is_folder && assignment == "additional_layout" &&
        !_supports_additional_layout_assignment(engine)) {
        return "Additional layouts are not supported for this engine.";
    }
    if (is_folder && assignment == "post_type" && !_supports_post_type_assignment(engine)) {
        return "Post type mapping is only available for WordPress.";
    }
    // field_text trims, so a slug made only of spaces is refused too; the same holds for the other
    // required fields below.
    if (!is_folder && assignment == "landing" && field_text(fields, "slug").empty()) {
        return "Landing pages need a slug.";
    }
    if (!is_folder && assignment == "additional_layout") {
        if (field_text(fields, "layoutSection").empty()) {
            return "Choose a section for this layout.";
        }
        if (field_text(fields, "layoutName").empty()) {
            return "Layout name is required.";
        }
    }
    if (is_folder && assignment == "post_type" && field_text(fields, "postType").empty()) {
        return "Post type needs a postType value.";
    }
    return std::nullopt;
}

}  // namespace moxal::assignment
