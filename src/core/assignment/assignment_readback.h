// Reading an item's assignment and fields back from its manifest entry, as
// the inspector shows them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/util/json_io.h"

namespace moxal::assignment {

struct ReadBack {
    std::string assignment;  // an option key, or "custom"
    Json fields = Json::object();
    bool include_custom = false;  // the entry cannot be shown as one of the options
};

// `section` and `entry` as _find_manifest_entry found them (nullopt / null
// for nothing); `manifest` supplies the WordPress sidebar fields.
ReadBack _assignment_from_entry(bool is_folder, const std::optional<std::string>& section,
                                const Json& entry, std::string_view engine, const Json& manifest);

}  // namespace moxal::assignment
