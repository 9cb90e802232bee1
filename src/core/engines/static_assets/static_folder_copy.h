// Copies the template's static folders (stylesheets, scripts, images, fonts)
// into a theme and re-addresses the relative references of their stylesheets.
// One copier serves any exporter: the exporter names its assets root, an
// optional merge name and how a copied folder's public URL prefix is formed.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/engines/static_assets/css_url_rewrite.h"

namespace moxal::static_assets {

// The site path (without trailing "/") at which a copied folder is served,
// from the source folder's name and whether it was merged into the root.
using PublicPrefixRule = std::function<std::string(const std::string& folder_name, bool merged)>;

// The usual rule: a merged folder is served at `base`, any other folder at
// `base` + "/" + its name. An empty base serves folders at "/" + name.
PublicPrefixRule public_prefix_under(std::string base);

struct StaticCopyConfig {
    std::filesystem::path assets_root;
    // A source folder of this name (any case) is merged into the assets root
    // itself instead of getting a subfolder.
    std::optional<std::string> merge_name;
    PublicPrefixRule public_prefix;
};

class StaticFolderCopier {
  public:
    explicit StaticFolderCopier(StaticCopyConfig config);

    // Copies one static folder into the assets root and rewrites the
    // stylesheets of the destination. A missing source folder is skipped;
    // copy and delete failures propagate as FileError.
    void copy_static_folder(const std::filesystem::path& source) const;

    const StaticCopyConfig& config() const { return config_; }

  private:
    void copy_into_subfolder(const std::filesystem::path& source, const std::string& name) const;
    void merge_into_root(const std::filesystem::path& source, const std::string& name) const;
    // Stylesheet references into a folder beside `source` are addressed as
    // that folder is published when copied by this copier.
    SiblingPrefix sibling_rule(const std::filesystem::path& source) const;

    StaticCopyConfig config_;
};

// Copies each entry of `source` into `root`, where it replaces an entry of the
// same name whole; everything else in `root` stays. Dangling links and special
// files are skipped, as in a tree copy. Failures propagate as FileError.
void merge_folder_into(const std::filesystem::path& source, const std::filesystem::path& root);

// The name a source folder is known by: its last path component once the
// path is made absolute and cleaned, so "assets/", "a/assets/." and
// "x/../assets" all give "assets". Throws Error when there is none.
std::string static_folder_name(const std::filesystem::path& source);

}  // namespace moxal::static_assets
