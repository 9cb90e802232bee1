// moxal-cli pack DIR FILE.moxalproj: saves a project folder as a package.
#include <iostream>

#include "cli/commands.h"
#include "core/package/moxalproj_package.h"

namespace moxal::cli {

namespace {

int run_pack(const Args& args) {
    // The command has no options, so an argument starting with a dash, --help included, gets the
    // usage text and status 1.
    if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-")) {
        return fail("usage: moxal-cli pack DIR FILE.moxalproj");
    }
    package::write_moxalproj_package(args[0], args[1]);
    // Reached only when the writer returns normally; a std::exception from it goes to main(),
    // which reports it and returns 1.
    std::cout << "Packed " << args[0] << " into " << args[1] << '\n';
    return 0;
}

const CommandRegistration registration{{
    "pack",
    "pack DIR FILE.moxalproj",
    "Write the project folder DIR as a package file (replacing FILE safely:\n"
    "the old file stays intact until the new one is complete).",
    run_pack,
    31,
}};

}  // namespace

}  // namespace moxal::cli
