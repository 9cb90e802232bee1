// Checks a template and its manifest before conversion: the annotations
// (unknown attributes and values, loops, binds, sample-only elements), the
// links and asset URLs, the partials shared between pages and the manifest's
// paths. Reads only; nothing is converted.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/lint/diagnostic.h"

namespace moxal::lint {

struct LintRequest {
    std::filesystem::path project_dir;    // diagnostics name files relative to it
    std::filesystem::path input_dir;      // the project's input folder
    std::filesystem::path manifest_file;  // the manifest.json to read
    std::string engine;                   // engine key, for engine-dependent checks
};

// The findings, sorted by file and position.
std::vector<Diagnostic> lint_project(const LintRequest& request);

}  // namespace moxal::lint
