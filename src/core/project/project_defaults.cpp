/*
 * Builds the starting project.json record for a new project from a name and an optional preferred
 * engine.
 */
#include "core/project/project_defaults.h"

#include "core/engine_keys.h"
#include "core/util/text.h"

namespace moxal {

Json build_default_project_data(std::string_view project_name,
                                const std::optional<std::string>& default_engine) {
    std::string name = text::trim(project_name);
    Json data = Json::object();
    data["name"] = name.empty() ? "Untitled" : name;
    // Both folders are relative, so they are placed only when the project's paths are resolved.
    data["inputPath"] = "input";
    data["outputPath"] = "output";
    data["generatorType"] = default_engine ? normalize_engine_key(std::string_view(*default_engine))
                                           : std::string(kDefaultEngineKey);
    return data;
}

}  // namespace moxal
