// moxal-cli html FILE: shows how Moxal reads a page, by parsing it with the
// document tree and writing the tree back out.
#include <iostream>

#include "cli/commands.h"
#include "core/html/node.h"
#include "core/html/serializer.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"

namespace moxal::cli {

namespace {

// The page's tree is not taken apart: the process ends right after and the
// system takes its memory back at once, whereas freeing a large page's nodes
// and strings one by one took a tenth of the command's time. Kept here, the
// tree stays reachable, so a leak checker does not count it.
html::Document* page_left_for_exit = nullptr;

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
    auto doc = html::Document::parse(source);
    source = std::string();  // the tree holds what is needed from here on
    // Written in pieces, so a large page is never held twice.
    constexpr std::size_t kChunk = std::size_t{64} * 1024;
    std::string piece;
    piece.reserve(kChunk + kChunk / 4);
    html::write_inner_chunked(*doc->root(), piece, kChunk, [](std::string& text) {
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    });
    std::cout.flush();
    page_left_for_exit = doc.release();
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
