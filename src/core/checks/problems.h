// The rows of the desktop's Problems panel, made from what lint finds in the
// template and from a verify report, and the marks a source editor draws for
// one file. Qt-free, so that the panel's content is tested without a window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/lint/diagnostic.h"
#include "core/verify/verifier.h"

namespace moxal::checks {

enum class ProblemSeverity { Error, Warning, Info };

enum class ProblemOrigin { Lint, Verify };

struct Problem {
    ProblemOrigin origin = ProblemOrigin::Lint;
    ProblemSeverity severity = ProblemSeverity::Error;
    // The template file to open (absolute); empty for rows about a built
    // page or the build, which have no source file.
    std::filesystem::path file;
    // What the File column shows: the path relative to the project folder,
    // or the built page ("about/index.html"), or "build".
    std::string location;
    std::uint32_t line = 0;  // 0: no position
    std::uint32_t column = 0;
    std::string message;
};

// One row per diagnostic, in the linter's order; relative files are taken
// against `project_dir`.
std::vector<Problem> problems_from_lint(const std::vector<lint::Diagnostic>& diagnostics,
                                        const std::filesystem::path& project_dir);

// The verify report as rows: its verdict first, then the build's problems,
// then one row per built page (an "ok" row, or one row per problem of the
// page), then the notes on what was not checked.
std::vector<Problem> problems_from_verify(const verify::VerifyResult& result);

// The verdict line of a verify report ("PASS: 5 files checked, ...").
std::string verify_verdict(const verify::VerifyResult& result);

// A mark in a source editor: a problem of `file` with its position.
struct LineMark {
    std::uint32_t line = 1;
    std::uint32_t column = 1;
    ProblemSeverity severity = ProblemSeverity::Error;
    std::string message;
};

// The marks of one file, in line order; rows without a position are left out.
std::vector<LineMark> marks_for_file(const std::vector<Problem>& problems,
                                     const std::filesystem::path& file);

}  // namespace moxal::checks
