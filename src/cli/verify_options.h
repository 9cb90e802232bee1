// The command line shared by verify and preview.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "cli/commands.h"

namespace moxal::cli {

struct VerifyOptions {
    std::filesystem::path project;
    std::optional<std::string> engine;
    std::optional<std::filesystem::path> manifest;
    std::optional<std::filesystem::path> keep;
    int port = 0;  // preview: 0 picks a free port
    bool watch = false;
    bool help = false;
};

// Fills `options`; answers an error text for a bad command line. With
// `preview`, --port and --watch are accepted too.
std::optional<std::string> parse_verify_options(const Args& args, VerifyOptions& options,
                                                bool preview);

}  // namespace moxal::cli
