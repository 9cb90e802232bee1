// The data of a new project's `project.json`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/util/json_io.h"

namespace moxal {

// `name` trimmed or "Untitled"; inputPath "input"; outputPath "output";
// generatorType the normalised default engine preference when the caller has
// a preferences store (`default_engine` set, possibly to an empty value), else
// "wordpress".
Json build_default_project_data(std::string_view project_name,
                                const std::optional<std::string>& default_engine);

}  // namespace moxal
