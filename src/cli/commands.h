// The sub-commands of moxal-cli. Each command lives in its own file and
// registers itself with a static CommandRegistration; main() dispatches by
// name and builds the help text from the registrations.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace moxal::cli {

using Args = std::vector<std::string>;
using CommandFn = std::function<int(const Args&)>;

struct Command {
    std::string name;
    std::string synopsis;  // e.g. "html FILE"
    std::string summary;   // one or more lines, shown under the synopsis
    CommandFn run;
    int order = 100;  // position in the help text
};

// Registers a command at static-initialisation time.
struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

const std::vector<Command>& registered_commands();

// Prints "moxal-cli: <message>" on standard error and returns 1.
int fail(const std::string& message);

}  // namespace moxal::cli
