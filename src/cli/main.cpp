// moxal-cli: the headless face of Moxal, for scripts and CI.
#include <algorithm>
#include <iostream>
#include <sstream>

#include "cli/commands.h"
#include "cli/heap_setup.h"

namespace moxal::cli {

namespace {

// The list is a local static because registrations run during static initialisation, in an order
// that is not fixed between source files. It is built on the first call, whereas a vector at
// namespace scope might be used before its constructor had run.
std::vector<Command>& command_list() {
    static std::vector<Command> commands;
    return commands;
}

std::string usage() {
    // Sorts a copy, so the registered list keeps its own order. The stable sort leaves commands
    // with equal order values as they were registered.
    std::vector<Command> commands = registered_commands();
    std::stable_sort(commands.begin(), commands.end(),
                     [](const Command& a, const Command& b) { return a.order < b.order; });
    std::ostringstream out;
    out << "Usage: moxal-cli COMMAND [ARGS...]\n\n"
           "Turns an annotated static HTML template into a site-engine theme.\n\n"
           "Commands:\n";
    for (const Command& c : commands) {
        out << "  " << c.synopsis << '\n';
        // A summary may span several lines; splitting it indents each one, not just the first.
        std::istringstream lines(c.summary);
        for (std::string line; std::getline(lines, line);) {
            out << "      " << line << '\n';
        }
    }
    out << "\nOptions:\n"
           "  -h, --help     Show this help and exit.\n"
           "  --version      Show the version and exit.\n"
           "\nRun 'moxal-cli COMMAND --help' for a command's options.\n";
    return out.str();
}

// Returns a pointer into the shared vector, which a later registration could invalidate by making
// it grow. If two commands had the same name, the first registered would be found.
const Command* find_command(const std::string& name) {
    for (const Command& c : registered_commands()) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

}  // namespace

CommandRegistration::CommandRegistration(Command command) {
    command_list().push_back(std::move(command));
}

const std::vector<Command>& registered_commands() {
    return command_list();
}

// Returns the status so that a command can report and leave in one statement: return fail(...).
int fail(const std::string& message) {
    std::cerr << "moxal-cli: " << message << '\n';
    return 1;
}

int main(int argc, char** argv) {
    Args args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << usage();
        return 2;
    }
    const std::string& first = args[0];
    if (first == "-h" || first == "--help" || first == "help") {
        std::cout << usage();
        return 0;
    }
    if (first == "--version" || first == "-V") {
        std::cout << "moxal-cli " << MOXAL_VERSION << '\n';
        return 0;
    }
    const Command* command = find_command(first);
    if (command == nullptr) {
        std::cerr << "moxal-cli: unknown command '" << first << "'\n\n" << usage();
        return 2;
    }
    try {
        // The command's own name is dropped, so args[0] inside a command is its first real
        // argument.
        return command->run(Args(args.begin() + 1, args.end()));
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace moxal::cli

int main(int argc, char** argv) {
    moxal::cli::prepare_heap();
    return moxal::cli::main(argc, argv);
}
