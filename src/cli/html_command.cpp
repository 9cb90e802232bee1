// moxal-cli html FILE: shows how Moxal reads a page, by parsing it with the
// document tree and writing the tree back out.
#include <iostream>

#include "cli/commands.h"
#include "core/html/node.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"

namespace moxal::cli {

namespace {

int run_html(const Args& args) {
    if (args.size() != 1) {
        return fail("usage: moxal-cli html FILE");
    }
    std::string source;
    try {
        source = fs_utils::read_utf8_file(args[0]);
    } catch (const Error& e) {
        return fail(e.what());
    }
    std::cout << html::reserialize(source);
    std::cout.flush();
    return std::cout ? 0 : 1;
}

const CommandRegistration registration{{
    "html",
    "html FILE",
    "Parse FILE (UTF-8) with Moxal's HTML reader and print the page as Moxal\n"
    "writes it back out.",
    run_html,
    10,
}};

}  // namespace

}  // namespace moxal::cli
