// moxal-cli unpack FILE.moxalproj DIR: extracts a package into a folder.
#include <iostream>

#include "cli/commands.h"
#include "core/package/moxalproj_package.h"

namespace moxal::cli {

namespace {

// Both arguments are required and neither may start with a dash, so "--help" prints the usage too;
// a folder called "-out" can be given as "./-out". The success line is reached only when unpacking
// returns without throwing.
int run_unpack(const Args& args) {
    if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-")) {
        return fail("usage: moxal-cli unpack FILE.moxalproj DIR");
    }
    package::unpack_moxalproj_package(args[0], args[1]);
    std::cout << "Unpacked " << args[0] << " into " << args[1] << '\n';
    return 0;
}

const CommandRegistration registration{{
    "unpack",
    "unpack FILE.moxalproj DIR",
    "Extract a package into the folder DIR (created when missing). A package\n"
    "whose member names leave DIR is refused before anything is written.",
    run_unpack,
    32,
}};

}  // namespace

}  // namespace moxal::cli
