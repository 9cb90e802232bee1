// Checks on the pages an engine built: every local URL resolves to a built
// file, no data-moxal- marker is left, no partial shows twice, the home
// page shows the home template's partials, and loops hold items.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/verify/expectations.h"

namespace moxal::verify {

struct PageReport {
    std::string page;  // the built file, relative to the site's output folder
    std::vector<std::string> problems;
};

struct SiteCheckOptions {
    // Engines rendered without a real site (Publii) only resolve URLs under
    // these prefixes; empty means every local URL is resolved.
    std::vector<std::string> resolved_prefixes;
    std::string home_page = "index.html";
    // Local URL paths that the site's own server answered without a file
    // standing for them in the output folder (a feed, a redirect).
    std::set<std::string> served_paths;
};

// The URLs a page refers to that the checks resolve: links, stylesheets and
// icons, scripts, images and media, each candidate of a srcset.
std::vector<std::string> page_urls(const html::Node& root);
// The url(...) references of a stylesheet.
std::vector<std::string> stylesheet_urls(const std::string& css);

// One report per built HTML page and stylesheet, in path order.
std::vector<PageReport> check_built_site(const std::filesystem::path& out_dir,
                                         const SiteExpectations& expected,
                                         const SiteCheckOptions& options = {});

}  // namespace moxal::verify
