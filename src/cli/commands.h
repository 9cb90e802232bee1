// The sub-commands of moxal-cli. Each takes its own arguments (the command
// name removed) and returns the process exit code.
#pragma once

#include <string>
#include <vector>

namespace moxal::cli {

using Args = std::vector<std::string>;

int run_html(const Args& args);

// Prints "moxal-cli: <message>" on standard error and returns 1.
int fail(const std::string& message);

}  // namespace moxal::cli
