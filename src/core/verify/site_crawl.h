// Saving a site that a server renders (WordPress on PHP's built-in server)
// as the folder of built pages that the page checks read: the given pages
// first, then every local URL they and the pages after them refer to, each
// fetched once. The server's own address is taken out of the saved pages, so
// that their links name site paths as a static build's do.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/verify/http_get.h"
#include "core/verify/site_checks.h"

namespace moxal::verify {

struct CrawlSeed {
    std::string target;   // "/about/", "/?s=word"
    std::string save_as;  // the saved file; empty: the file of the target's path
};

struct CrawlResult {
    // Problems of the render (HTTP status of a page that should exist, PHP
    // messages), by saved page.
    std::vector<PageReport> problems;
    // Local paths the server answered (see SiteCheckOptions::served_paths).
    std::set<std::string> served_paths;
    int fetched = 0;
    bool limit_reached = false;
};

using HttpFetcher = std::function<HttpResponse(const std::string& target)>;

// `base` is the server's address without a trailing slash
// ("http://127.0.0.1:8080"). At most `limit` requests are made.
CrawlResult crawl_site(const HttpFetcher& fetch, const std::vector<CrawlSeed>& seeds,
                       const std::filesystem::path& out_dir, const std::string& base, int limit);

// The file under the output folder for a site path: "/" and "/a/" as
// index.html inside, "/a" of an HTML page as a/index.html, other paths as
// they are. Empty for a path that leaves the folder or names no file.
std::string saved_file_for(const std::string& path, bool html);

}  // namespace moxal::verify
