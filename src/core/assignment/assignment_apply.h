// Writing an assignment change into the manifest object. These functions only
// change the object; saving it is the caller's part.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/util/json_io.h"

namespace moxal::assignment {

// Applies the assignment to the item. Returns true when the manifest changed
// and must be saved: false for an assignment that is not offered (or not an
// assignment at all), for a manifest that is not an object, and for a target
// section present in the manifest as something other than a list.
bool _apply_assignment_change(Json& manifest, std::string_view manifest_path, bool is_folder,
                              std::string_view assignment, const Json& fields,
                              std::string_view engine);

// Adds (or replaces) the layout `keys` ("sectionPath", "path", "name") in the
// `singleLayouts` of the first "section" folder with that path. Nothing
// happens when a value is blank or no such section exists.
void _apply_additional_layout(Json& manifest, const Json& keys);

// Removes the item's entries from every section of its kind except `kept`;
// for a file also its additional layouts, unless `kept` is "singleLayouts".
void _remove_assignment(Json& manifest, std::string_view manifest_path, bool is_folder,
                        const std::optional<std::string>& kept);

// Removes every layout with the item's path from every folder's singleLayouts.
void _remove_additional_layout_assignment(Json& manifest, std::string_view manifest_path);

// Stores the payload's sidebar fields in the manifest's project-wide
// `sidebar` when the sidebar controls apply to this assignment.
void _merge_sidebar_settings(Json& manifest, bool is_folder, std::string_view assignment,
                             const Json& fields, std::string_view engine);

}  // namespace moxal::assignment
