// What the checking commands (lint, verify, preview) need of PROJECT: the
// project folder (or a package's working copy), its input folder, the
// manifest to read and the engine, with the --manifest and --engine options
// applied.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "cli/project_access.h"
#include "core/project/project.h"

namespace moxal::cli {

struct ProjectTarget {
    std::unique_ptr<ProjectAccess> access;
    std::filesystem::path dir;  // the folder holding project.json
    std::filesystem::path input_dir;
    std::filesystem::path manifest;  // may not exist
    std::string engine;              // engine key, lower-cased, without version
    Project project;                 // with absolute input and output paths
};

// Throws moxal::Error when PROJECT holds no project.json.
ProjectTarget open_project_target(const std::filesystem::path& argument,
                                  const std::optional<std::filesystem::path>& manifest,
                                  const std::optional<std::string>& engine);

}  // namespace moxal::cli
