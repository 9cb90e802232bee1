// What goes into a package: the project folder's files in archive order, and
// the normalised copy of its top-level project.json.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/util/json_io.h"

namespace moxal::package {

struct SourceFile {
    std::filesystem::path path;  // on disk
    std::string name;            // archive name: relative, "/"-separated, UTF-8
};

// Every regular file under `project_dir` (hidden files and all subfolders
// included; folder links are not followed), ordered by their relative paths
// compared component by component (case-insensitively on Windows).
std::vector<SourceFile> list_project_files(const std::filesystem::path& project_dir);

// The record the package stores for `project.json`: absolute "inputPath" and
// "outputPath" values inside the project folder become relative ("." for the
// folder itself); everything else stays. An unreadable, malformed, null or
// empty file gives an empty object.
Json _normalized_project_json(const std::filesystem::path& project_json,
                              const std::filesystem::path& project_dir);

// The path's text as UTF-8 with "/" separators.
std::string generic_utf8(const std::filesystem::path& path);

}  // namespace moxal::package
