// The project record: what `project.json` holds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/util/json_io.h"

namespace moxal {

struct Project {
    std::string name;
    std::string inputPath;
    std::string outputPath;
    std::string generatorType;

    // The four keys in file order.
    Json to_json() const;
    // Writes `project.json` (atomically) with the four keys.
    void save(const std::filesystem::path& path) const;
    // Reads the four keys; the path values are brought into the platform's
    // path form. A missing file gives nullopt; invalid JSON or a missing key
    // throws moxal::Error.
    static std::optional<Project> load(const std::filesystem::path& path);
    static Project from_json(const Json& data);
};

// Resolves a project.json path value against the project folder: empty means
// the folder itself, "~" expands to the home folder, an absolute path stays,
// a relative one is taken in the project folder when that target exists and
// beside the project folder otherwise.
std::filesystem::path resolve_project_path_value(const std::filesystem::path& project_dir,
                                                 std::string_view value);

// The same rules for a project opened from a package, whose folder is a
// temporary working copy: its parent says nothing about the project, so a
// relative input value stays inside the working folder, and a relative output
// value is taken beside the package file, where the user finds the theme.
// ("~" and absolute values resolve as above.)
std::filesystem::path resolve_packaged_input_value(const std::filesystem::path& working_dir,
                                                   std::string_view value);
std::filesystem::path resolve_packaged_output_value(const std::filesystem::path& package_file,
                                                    std::string_view value);

// The user's home folder ($HOME, or the platform's equivalent).
std::filesystem::path home_folder();

}  // namespace moxal
