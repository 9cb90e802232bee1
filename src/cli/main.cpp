// moxal-cli: the headless face of Moxal, for scripts and CI.
#include <cstring>
#include <functional>
#include <iostream>
#include <map>

#include "cli/commands.h"

namespace moxal::cli {

namespace {

constexpr const char* kUsage = R"(Usage: moxal-cli COMMAND [ARGS...]

Turns an annotated static HTML template into a site-engine theme.

Commands:
  html FILE        Parse FILE (UTF-8) with Moxal's HTML reader and print the
                   page as Moxal writes it back out.

Options:
  -h, --help       Show this help and exit.
  --version        Show the version and exit.
)";

const std::map<std::string, std::function<int(const Args&)>>& command_table() {
    static const std::map<std::string, std::function<int(const Args&)>> table{
        {"html", run_html},
    };
    return table;
}

}  // namespace

int fail(const std::string& message) {
    std::cerr << "moxal-cli: " << message << '\n';
    return 1;
}

int main(int argc, char** argv) {
    Args args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string& first = args[0];
    if (first == "-h" || first == "--help" || first == "help") {
        std::cout << kUsage;
        return 0;
    }
    if (first == "--version") {
        std::cout << "moxal-cli " << MOXAL_VERSION << '\n';
        return 0;
    }
    auto it = command_table().find(first);
    if (it == command_table().end()) {
        std::cerr << "moxal-cli: unknown command '" << first << "'\n\n" << kUsage;
        return 2;
    }
    try {
        return it->second(Args(args.begin() + 1, args.end()));
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace moxal::cli

int main(int argc, char** argv) { return moxal::cli::main(argc, argv); }
