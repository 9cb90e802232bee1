/*
 * Places a source folder under the assets root and then rewrites the CSS URLs of the copy, leaving
 * the source untouched. copy_static_folder checks the source, creates the root and picks one of
 * two paths by the folder's name: a subfolder, or a merge into the root. Both end in the same
 * rewrite, fed by the config's prefix rule for the folder itself and by sibling_rule for its
 * neighbours.
 */
#include "core/engines/static_assets/static_folder_copy.h"

#include <system_error>
#include <vector>

#include "core/engines/static_assets/css_url_rewrite.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal::static_assets {

namespace fs = std::filesystem;

void merge_folder_into(const fs::path& source, const fs::path& root) {
    // The listing is completed before anything is deleted, so an error while reading the source
    // leaves the root as it was.
    std::vector<fs::path> entries;
    std::error_code ec;
    for (auto it = fs::directory_iterator(source, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        entries.push_back(it->path());
    }
    if (ec) {
        throw FileError("Cannot list folder " + source.string() + ": " + ec.message());
    }
    for (const fs::path& entry : entries) {
        bool folder = fs::is_directory(entry, ec);
        if (!folder && !fs::is_regular_file(entry, ec)) {
            continue;  // dangling links and special files, as in a tree copy
        }
        fs::path target = root / entry.filename();
        // Removed first so that no old file survives inside a folder of the same name: css/{a,b}
        // replaced by css/{a} leaves only a.
        fs_utils::remove_tree(target);
        if (folder) {
            fs_utils::copy_tree(entry, target);
        } else {
            fs_utils::copy_file_with_times(entry, target);
        }
    }
}

PublicPrefixRule public_prefix_under(std::string base) {
    return [base = std::move(base)](const std::string& name, bool merged) {
        return merged ? base : base + "/" + name;
    };
}

std::string static_folder_name(const fs::path& source) {
    fs::path clean = fs::absolute(source).lexically_normal();
    // "site/css/" has an empty filename after normalising; its parent path is "site/css", which
    // ends in the name.
    if (!clean.has_filename()) {
        clean = clean.parent_path();  // a trailing separator
    }
    std::string name = clean.filename().string();
    if (name.empty() || name == "." || name == "..") {
        throw Error("Static folder has no name of its own: " + source.string());
    }
    return name;
}

StaticFolderCopier::StaticFolderCopier(StaticCopyConfig config) : config_(std::move(config)) {
    // Calling an empty std::function throws, so a missing rule becomes the one with an empty base:
    // "css" is served at "/css".
    if (!config_.public_prefix) {
        config_.public_prefix = public_prefix_under("");
    }
}

void StaticFolderCopier::copy_static_folder(const fs::path& source) const {
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        return;
    }
    // Taken before the root is created, so a source without a name throws with nothing changed on
    // disk.
    std::string name = static_folder_name(source);
    fs::create_directories(config_.assets_root, ec);
    if (ec) {
        throw FileError("Cannot create folder " + config_.assets_root.string() + ": " +
                        ec.message());
    }
    if (config_.merge_name && text::iequals(name, *config_.merge_name)) {
        merge_into_root(source, name);
    } else {
        copy_into_subfolder(source, name);
    }
}

void StaticFolderCopier::copy_into_subfolder(const fs::path& source,
                                             const std::string& name) const {
    fs::path dest = config_.assets_root / name;
    // A folder of the same name copied earlier is replaced as a whole.
    fs_utils::remove_tree(dest);
    fs_utils::copy_tree(source, dest);
    _rewrite_css_urls_in_tree(dest, config_.public_prefix(name, false), sibling_rule(source));
}

SiblingPrefix StaticFolderCopier::sibling_rule(const fs::path& source) const {
    // The merge test must match the one in copy_static_folder, or links would point where no
    // folder was copied. The lambda holds `this`, so the rule must not outlive the copier.
    return sibling_prefix_beside(source, [this](const std::string& folder) {
        bool merged = config_.merge_name && text::iequals(folder, *config_.merge_name);
        return config_.public_prefix(folder, merged);
    });
}

void StaticFolderCopier::merge_into_root(const fs::path& source, const std::string& name) const {
    merge_folder_into(source, config_.assets_root);
    // Everything in the root is rewritten, earlier folders included; URLs
    // already made root-relative stay as they are.
    _rewrite_css_urls_in_tree(config_.assets_root, config_.public_prefix(name, true),
                              sibling_rule(source));
}

}  // namespace moxal::static_assets
