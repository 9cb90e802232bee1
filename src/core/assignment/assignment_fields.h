// The inspector's fields: reading them from a payload, splitting list texts,
// the project-wide sidebar fields, the section choices and validation.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/project/sidebar_defaults.h"
#include "core/util/json_io.h"

namespace moxal::assignment {

// A text field, trimmed; "" when missing, null or not a text.
std::string field_text(const Json& fields, std::string_view key);
// A boolean field by its truth; `fallback` when missing or null.
bool field_bool(const Json& fields, std::string_view key, bool fallback);

// Split at ",", pieces trimmed, empty pieces dropped.
std::vector<std::string> _split_csv(std::string_view text);
// Every "," taken as a space, split at runs of whitespace.
std::vector<std::string> _split_csv_or_space(std::string_view text);

// The five sidebar fields from the manifest's `sidebar`, defaults standing in
// for missing or empty values.
Json _sidebar_fields_from_manifest(const Json& manifest);

// One (label, path) per folder entry whose role is "section" and whose path
// is not blank, in manifest order.
struct SectionOption {
    std::string label;
    std::string path;
    bool operator==(const SectionOption&) const = default;
};
std::vector<SectionOption> _section_options(const Json& manifest);

// The message that refuses a change, or nothing when it may be applied.
std::optional<std::string> _validate_assignment(bool is_folder, std::string_view assignment,
                                                const Json& fields, std::string_view engine);

}  // namespace moxal::assignment
