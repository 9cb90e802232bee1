// Verifying a theme: convert the project into a work folder, build a small
// site around the theme with the engine installed on this machine, and check
// the built pages. Everything happens inside the work folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/conversion_control.h"
#include "core/project/project.h"
#include "core/verify/site_checks.h"

namespace moxal::verify {

struct VerifyRequest {
    Project project;  // absolute inputPath; generatorType names the engine
    std::filesystem::path manifest;
    std::filesystem::path work_dir;  // an empty folder the caller owns
    // Optional: receives the steps (converting, building, checking) and may
    // cancel; a cancel also stops the engine while it builds.
    ConversionControl* control = nullptr;
};

// The steps a verify reports through its control.
inline constexpr int VERIFY_STEPS = 3;

enum class VerifyStatus { Passed, Failed, NotInstalled, ConversionFailed, Cancelled };

struct VerifyResult {
    VerifyStatus status = VerifyStatus::Failed;
    std::string engine;
    std::string engine_version;
    std::string install_hint;
    std::string conversion_log;
    std::vector<std::string> build_problems;
    std::string build_log;
    std::vector<PageReport> pages;
    std::vector<std::string> notes;
    std::filesystem::path theme_dir;
    std::filesystem::path site_dir;  // the built pages
};

VerifyResult verify_theme(const VerifyRequest& request);

// The report as the command line prints it, one line per page.
std::string format_verify_report(const VerifyResult& result);

}  // namespace moxal::verify
