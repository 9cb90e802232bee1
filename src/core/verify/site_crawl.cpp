/*
 * Fetches pages breadth first from a queue that starts with the seeds and grows with local URLs
 * found in HTML, stylesheets and redirects. A target enters the queue once, guarded by the `seen`
 * set. Each answer is sorted by status, stripped of the server's address, searched for further
 * URLs and written under the output folder. Paths that were answered are collected in
 * served_paths, so that the later page checks accept them even where no file was saved.
 */
#include "core/verify/site_crawl.h"

#include <deque>
#include <map>

#include "core/html/node.h"
#include "core/lint/lint_context.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"
#include "core/verify/php_messages.h"
#include "core/verify/process.h"

namespace moxal::verify {

namespace fs = std::filesystem;

namespace {

// The address as the page shows it, plain and escaped for a script's JSON.
std::string without_base(std::string body, const std::string& base) {
    body = text::replace_all(body, base, "");
    return text::replace_all(body, text::replace_all(base, "/", "\\/"), "");
}

// A URL of a page as a target on the server ("/a/b/"), or empty when it is
// not local. Relative URLs are taken from the page's own path.
std::string local_target(const std::string& url, const std::string& page_path,
                         const std::string& base) {
    std::string u = text::trim(url);
    if (u.starts_with(base)) {
        u = u.substr(base.size());
        // The bare server address means the root page.
        if (u.empty()) {
            u = "/";
        }
    }
    if (u.empty() || u.starts_with("//") || lint::is_external_url(u)) {
        return {};
    }
    // Queries are dropped, so links differing just in their query lead to one fetch.
    u = u.substr(0, u.find_first_of("?#"));
    if (u.empty()) {
        return {};  // the page itself
    }
    if (!u.starts_with('/')) {
        // Everything after the last slash of the page path is replaced: "b.png" on "/blog/a/"
        // gives "/blog/a/b.png", on "/blog/a" it gives "/blog/b.png".
        u = page_path.substr(0, page_path.rfind('/') + 1) + u;
    }
    const bool dir = u.ends_with('/');
    std::string normal = fs::path(u).lexically_normal().generic_string();
    if (normal.empty() || !normal.starts_with('/') || text::contains(normal, "/../") ||
        normal.ends_with("/..")) {
        return {};
    }
    if (dir && !normal.ends_with('/')) {
        normal += '/';
    }
    return normal;
}

bool is_html(const HttpResponse& r) {
    // An answer without a content type is treated as HTML.
    return r.content_type.empty() || r.content_type == "text/html" ||
           r.content_type == "application/xhtml+xml";
}

}  // namespace

std::string saved_file_for(const std::string& path, bool html) {
    if (!path.starts_with('/')) {
        return {};
    }
    std::string rel = path.substr(1);
    for (const std::string& part : text::split(rel, '/')) {
        if (part == "..") {
            return {};
        }
    }
    if (rel.empty() || rel.ends_with('/')) {
        // A folder path that is not HTML, such as a feed at "/feed/", has no file name to be saved
        // under.
        return html ? rel + "index.html" : std::string();
    }
    if (html && !fs::path(rel).has_extension()) {
        return rel + "/index.html";
    }
    return rel;
}

CrawlResult crawl_site(const HttpFetcher& fetch, const std::vector<CrawlSeed>& seeds,
                       const fs::path& out_dir, const std::string& base, int limit) {
    CrawlResult result;
    std::map<std::string, std::vector<std::string>> problems;  // by saved page
    std::deque<std::pair<CrawlSeed, bool>> queue;              // (page, is a seed)
    std::set<std::string> seen;
    // When two seeds share a target, the first one and its save_as win.
    for (const CrawlSeed& s : seeds) {
        if (seen.insert(s.target).second) {
            queue.push_back({s, true});
        }
    }
    auto enqueue = [&](const std::string& target) {
        if (!target.empty() && seen.insert(target).second) {
            queue.push_back({{target, {}}, false});
        }
    };
    while (!queue.empty()) {
        if (process_cancel_requested()) {
            break;
        }
        // Failed requests and redirects count towards the limit as well.
        if (result.fetched >= limit) {
            result.limit_reached = true;
            break;
        }
        auto [page, seed] = queue.front();
        queue.pop_front();
        const std::string path = page.target.substr(0, page.target.find_first_of("?#"));
        const std::string key = lint::url_path(page.target);
        ++result.fetched;
        HttpResponse r = fetch(page.target);
        const bool html = is_html(r);
        // The path has no query, so a seed such as "/?s=word" needs save_as to avoid landing on
        // index.html.
        std::string file = page.save_as.empty() ? saved_file_for(path, html) : page.save_as;
        if (!r.ok) {
            if (seed) {
                problems[file.empty() ? page.target : file].push_back("GET " + page.target + ": " +
                                                                      r.error);
            }
            continue;
        }
        if (r.status >= 300 && r.status < 400) {
            if (std::string to = local_target(r.location, path, base); !to.empty()) {
                // The redirect's target is queued as a page of its own, and the old path counts as
                // served so that links to it resolve.
                result.served_paths.insert(key);
                enqueue(to);
            } else if (seed) {
                problems[file].push_back("GET " + page.target + " redirects to '" + r.location +
                                         "'");
            }
            continue;
        }
        if (r.status >= 400) {
            // A linked page answering 4xx is neither saved nor marked as served. Seeds and 5xx
            // answers are reported here, and their bodies are still saved below.
            if (!seed && r.status < 500) {
                continue;  // the page that links to it reports the URL
            }
            problems[file].push_back("GET " + page.target + " answered HTTP " +
                                     std::to_string(r.status));
        } else {
            result.served_paths.insert(key);
        }
        if (file.empty()) {
            continue;
        }
        const bool css = r.content_type == "text/css";
        // Images and other content keep their exact bytes.
        std::string body = html || css ? without_base(r.body, base) : r.body;
        if (html) {
            for (const std::string& m : php_messages(body)) {
                problems[file].push_back("PHP " + m);
            }
            // A page that cannot be parsed yields no further URLs but is still saved.
            try {
                auto doc = html::Document::parse(body);
                for (const std::string& url : page_urls(*doc->root())) {
                    enqueue(local_target(url, path, base));
                }
            } catch (const std::exception&) {
            }
        } else if (css) {
            for (const std::string& url : stylesheet_urls(body)) {
                enqueue(local_target(url, path, base));
            }
        }
        try {
            fs_utils::write_file_bytes(out_dir / file, body);
        } catch (const std::exception& e) {
            problems[file].push_back(std::string("could not save the page: ") + e.what());
        }
    }
    for (auto& [page, list] : problems) {
        result.problems.push_back({page, std::move(list)});
    }
    return result;
}

}  // namespace moxal::verify
