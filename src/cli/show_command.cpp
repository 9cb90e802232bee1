// moxal-cli show PROJECT: every mapped file and folder of the template with
// its assignment and fields, read back as the inspector shows them.
#include <iostream>
#include <set>
#include <utility>
#include <vector>

#include "cli/assignment_text.h"
#include "cli/commands.h"
#include "cli/project_access.h"
#include "core/assignment/assignment_readback.h"
#include "core/assignment/manifest_paths.h"
#include "core/util/text.h"

namespace moxal::cli {

namespace {

namespace fs = std::filesystem;
using namespace assignment;

using Item = std::pair<std::string, bool>;  // manifest path, is folder

// Appends the usable entries of one list. A missing section, or one that is not an array, adds
// nothing, and entries without a string path are passed over. The object need not be the whole
// manifest: mapped_items also passes a single folder to reach its singleLayouts.
void collect_list(const Json& manifest, const char* section, bool is_folder,
                  std::vector<Item>& items) {
    auto it = manifest.find(section);
    if (it == manifest.end() || !it->is_array()) {
        return;
    }
    for (const Json& entry : *it) {
        if (entry.is_object() && entry.contains("path") && entry["path"].is_string()) {
            // Stored normalized, so that spellings which normalize alike are recognized as
            // duplicates later.
            items.emplace_back(_normalize_manifest_path(entry["path"]), is_folder);
        }
    }
}

// Every path the manifest maps, in manifest order, each once per kind.
std::vector<Item> mapped_items(const Json& manifest) {
    // The order of these calls is the order of the printed list: the folder sections, pages, the
    // screenshot, then the layouts nested in folders.
    std::vector<Item> items;
    collect_list(manifest, "staticFolders", true, items);
    collect_list(manifest, "folders", true, items);
    collect_list(manifest, "postTypes", true, items);
    collect_list(manifest, "pages", false, items);
    auto shot = manifest.find("themeScreenshot");
    // The key may be present without naming a file, since removing a screenshot assignment leaves
    // an empty object behind; only a non-empty path counts.
    if (shot != manifest.end() && shot->is_object() &&
        !_normalize_manifest_path(shot->value("path", Json())).empty()) {
        items.emplace_back(_normalize_manifest_path((*shot)["path"]), false);
    }
    if (manifest.contains("folders") && manifest["folders"].is_array()) {
        for (const Json& folder : manifest["folders"]) {
            if (folder.is_object() && folder.contains("singleLayouts")) {
                collect_list(folder, "singleLayouts", false, items);
            }
        }
    }
    std::vector<Item> unique;
    // The set only answers whether an item was seen; the vector keeps the order of first
    // appearance. The folder flag is part of the key, so "blog" as a folder and "blog" as a file
    // stay two items, while "a.html" in both pages and singleLayouts is listed once.
    std::set<Item> seen;
    for (Item& item : items) {
        if (seen.insert(item).second) {
            unique.push_back(std::move(item));
        }
    }
    return unique;
}

int run_show(const Args& args) {
    if (args.size() != 1 || args[0].starts_with("-")) {
        return fail("usage: moxal-cli show PROJECT");
    }
    ProjectAccess access{fs::path(args[0])};
    Json manifest = access.manifest();
    std::string engine = text::to_lower(text::trim(json_string(manifest, "engine")));
    fs::path root = access.source_root(manifest);
    // Inside a package the working copy is temporary: name the folder as the
    // package holds it.
    fs::path shown = root;
    if (access.is_package()) {
        // With the working copy at /tmp/w and the root at /tmp/w/theme this gives "theme". An
        // empty result means no relative path exists, and a leading ".." means the root lies
        // outside the copy; both fall back to the full path.
        shown = root.lexically_relative(access.dir());
        if (shown.empty() || *shown.begin() == "..") {
            shown = root;
        }
    }
    std::cout << "Engine: " << (engine.empty() ? "(none)" : engine) << '\n'
              << "Template folder: " << shown.generic_string() << '\n';
    std::vector<Item> items = mapped_items(manifest);
    if (items.empty()) {
        // No early return is needed: the loop below has nothing to do and the command still
        // succeeds.
        std::cout << "No mapped items.\n";
    }
    for (const auto& [path, is_folder] : items) {
        // Looked up again by path and kind, because the collected items carry neither the section
        // nor the entry that the readback needs.
        EntryLocation found = _find_manifest_entry(path, is_folder, manifest);
        print_assignment(
            std::cout, path, is_folder, engine,
            _assignment_from_entry(is_folder, found.section, found.entry, engine, manifest));
        // A path that cannot be checked is reported as not found instead of ending the listing,
        // and the exit status stays 0.
        std::error_code ec;
        if (!fs::exists(root / fs::path(path), ec)) {
            std::cout << "    (not found in the template folder)\n";
        }
    }
    return 0;
}

// run_show is local to this file, so the pointer handed over here is how the command gets called.
const CommandRegistration registration{{
    "show",
    "show PROJECT",
    "List every mapped file and folder of the project with its assignment and\n"
    "fields. PROJECT is a project folder or a .moxalproj package.",
    run_show,
    41,
}};

}  // namespace

}  // namespace moxal::cli
