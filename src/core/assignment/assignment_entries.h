// Turning an assignment and its fields into the keys of a manifest entry.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/json_io.h"

namespace moxal::assignment {

struct EntryPlan {
    // "staticFolders", "folders", "postTypes", "pages", "themeScreenshot" or
    // "singleLayouts"; nullopt when the assignment is not offered for the
    // kind and engine, or is not an assignment at all.
    std::optional<std::string> section;
    Json keys = Json::object();  // "path" first, then the keys in table order
    // Optional keys that are off or empty: removed from an existing entry.
    std::vector<std::string> cleared;
};

// For "additional_layout" the keys are "sectionPath", "path" and "name".
EntryPlan _entry_for_assignment(std::string_view manifest_path, bool is_folder,
                                std::string_view assignment, const Json& fields,
                                std::string_view engine);

}  // namespace moxal::assignment
