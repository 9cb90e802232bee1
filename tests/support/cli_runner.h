// Runs the built moxal-cli and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace moxal::test {

struct CliResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Arguments are passed without a shell, so no quoting is needed.
CliResult run_cli(const std::vector<std::string>& args);

}  // namespace moxal::test
