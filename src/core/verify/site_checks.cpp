/*
 * Walks an engine's output folder and returns a report for each HTML page and stylesheet,
 * including those with no problems. check_built_site gathers and sorts the files, then passes them
 * one by one to a SiteChecker, which parses pages and looks for leftover markers, unresolved URLs,
 * repeated or missing partials and empty loops. Stylesheets get the URL check alone. page_urls and
 * stylesheet_urls extract the references and are public because the crawler follows the same ones,
 * so what is fetched and what is checked stay in step.
 */
#include "core/verify/site_checks.h"

#include <algorithm>
#include <memory>
#include <regex>

#include "core/lint/lint_context.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal::verify {

namespace fs = std::filesystem;
using html::Node;

namespace {

// The tag and attribute pairs read for URLs. A tag with several URL attributes has a row for each,
// and a new row affects both the checks and the crawl. Rows for srcset are split into candidates
// in page_urls.
constexpr std::pair<std::string_view, std::string_view> kUrlAttributes[] = {
    {"a", "href"},     {"link", "href"},    {"script", "src"},    {"img", "src"},
    {"source", "src"}, {"video", "poster"}, {"video", "src"},     {"audio", "src"},
    {"iframe", "src"}, {"img", "srcset"},   {"source", "srcset"},
};

class SiteChecker {
  public:
    // The expectations and options are held by reference and must outlive the checker. The folder
    // is normalized so that relative() can compare it with normalized file paths.
    SiteChecker(const fs::path& out_dir, const SiteExpectations& expected,
                const SiteCheckOptions& options)
        : out_(out_dir.lexically_normal()), expected_(expected), options_(options) {}

    PageReport check_page(const fs::path& file) {
        PageReport report{relative(file), {}};
        std::string html;
        // An unreadable file becomes a problem on its own report, so the remaining files are still
        // checked.
        try {
            html = fs_utils::read_file_bytes(file);
        } catch (const std::exception& e) {
            report.problems.push_back(e.what());
            return report;
        }
        // The search runs on the raw text and reports the first marker alone. For
        // data-moxal-loop="x" the name ends at the equals sign, giving "data-moxal-loop".
        if (std::size_t at = html.find("data-moxal-"); at != std::string::npos) {
            std::size_t end = html.find_first_of("= >\"'", at);
            report.problems.push_back("marker " + html.substr(at, end - at) + " left in the page");
        }
        auto doc = html::Document::parse(html);
        check_urls(file, *doc->root(), report);
        check_partials(report, *doc->root());
        check_loops(report, *doc->root());
        return report;
    }

    PageReport check_stylesheet(const fs::path& file) {
        PageReport report{relative(file), {}};
        std::string css;
        try {
            css = fs_utils::read_file_bytes(file);
        } catch (const std::exception& e) {
            report.problems.push_back(e.what());
            return report;
        }
        for (const std::string& url : stylesheet_urls(css)) {
            check_url(file, url, report);
        }
        return report;
    }

  private:
    std::string relative(const fs::path& file) const {
        // Yields "blog/index.html" with forward slashes on every platform, the form that
        // options.home_page is compared with.
        return file.lexically_normal().lexically_relative(out_).generic_string();
    }

    void check_urls(const fs::path& file, const Node& root, PageReport& report) {
        for (const std::string& url : page_urls(root)) {
            check_url(file, url, report);
        }
    }

    void check_url(const fs::path& file, const std::string& url, PageReport& report) {
        const std::string trimmed = text::trim(url);
        if (trimmed.empty() || lint::is_external_url(trimmed)) {
            return;
        }
        const std::string path = lint::url_path(trimmed);
        if (path.empty()) {
            return;  // "?page=2" or "#top": the page itself
        }
        // With prefixes given, a path under none of them is skipped without a problem. An empty
        // list skips nothing.
        if (!options_.resolved_prefixes.empty() &&
            std::none_of(options_.resolved_prefixes.begin(), options_.resolved_prefixes.end(),
                         [&](const std::string& p) { return path.starts_with(p); })) {
            return;
        }
        // The path was answered by the server though no file may stand for it, so the disk is not
        // consulted.
        if (options_.served_paths.count(path)) {
            return;
        }
        // A leading slash means the output folder, anything else the folder of the referring file.
        // From blog/index.html, "/img/a.png" and "../img/a.png" both end at img/a.png under the
        // output folder.
        fs::path target = path.starts_with('/') ? out_ / path.substr(1) : file.parent_path() / path;
        target = target.lexically_normal();
        std::error_code ec;
        // A folder is served through its index page, so a folder without index.html counts as
        // unresolved.
        if (fs::is_directory(target, ec)) {
            target /= "index.html";
        }
        // The second test accepts links without an extension: "/about" is met by about.html.
        if (!fs::is_regular_file(target, ec) &&
            !fs::is_regular_file(fs::path(target.string() + ".html"), ec)) {
            // A URL used many times on one page is reported once. The text keeps the query and
            // fragment, so "/x?a" and "/x?b" are two problems.
            const std::string problem = "local URL '" + trimmed + "' resolves to no built file";
            if (std::find(report.problems.begin(), report.problems.end(), problem) ==
                report.problems.end()) {
                report.problems.push_back(problem);
            }
        }
    }

    static int count_matches(const Node& root, const Signature& s) {
        int n = 0;
        for (const Node* e : root.find_all_tag(s.tag)) {
            n += s.matches(*e) ? 1 : 0;
        }
        return n;
    }

    // More than one match is a problem on any page, while zero matches matter just on the home
    // page, and there just for partials listed in home_partials. Other pages may leave a partial
    // out.
    void check_partials(PageReport& report, const Node& root) {
        const bool is_home = report.page == options_.home_page;
        for (const NamedSignature& p : expected_.partials) {
            int n = count_matches(root, p.signature);
            const bool on_home =
                std::find(expected_.home_partials.begin(), expected_.home_partials.end(), p.name) !=
                expected_.home_partials.end();
            if (n > 1) {
                report.problems.push_back("partial '" + p.name + "' (" + p.signature.describe() +
                                          ") appears " + std::to_string(n) + " times");
            } else if (n == 0 && is_home && on_home) {
                report.problems.push_back("partial '" + p.name + "' (" + p.signature.describe() +
                                          ") is missing from the home page");
            }
        }
    }

    void check_loops(PageReport& report, const Node& root) {
        for (const NamedSignature& loop : expected_.loops) {
            for (const Node* e : root.find_all_tag(loop.signature.tag)) {
                // Child elements are what count as items, so a loop container holding nothing but
                // text is reported as empty. Each empty container adds its own problem.
                if (loop.signature.matches(*e) && e->element_children().empty()) {
                    report.problems.push_back("loop '" + loop.name + "' (" +
                                              loop.signature.describe() + ") shows no items");
                }
            }
        }
    }

    fs::path out_;
    const SiteExpectations& expected_;
    const SiteCheckOptions& options_;
};

}  // namespace

// URLs come out grouped by the rows of kUrlAttributes, not in document order, and repeats are
// kept. Callers deal with duplicates themselves.
std::vector<std::string> page_urls(const Node& root) {
    std::vector<std::string> urls;
    for (const auto& [tag, attribute] : kUrlAttributes) {
        for (const Node* n : root.find_all_tag(tag)) {
            const std::string* value = n->attr(attribute);
            if (value == nullptr) {
                continue;
            }
            // A substring test on the lowercased rel also lets through "shortcut icon" and
            // "apple-touch-icon".
            if (tag == "link" && !text::contains(text::to_lower(n->attr_or("rel")), "stylesheet") &&
                !text::contains(text::to_lower(n->attr_or("rel")), "icon")) {
                continue;  // canonical, alternate and the like name pages, not files
            }
            // Each candidate is a URL with an optional size, so "a.png 1x, b.png 2x" gives a.png
            // and b.png. The blank candidate after a trailing comma is dropped.
            if (attribute == "srcset") {
                for (const std::string& candidate : text::split(*value, ',')) {
                    std::vector<std::string> parts = text::split_whitespace(candidate);
                    if (!parts.empty()) {
                        urls.push_back(parts[0]);
                    }
                }
            } else {
                urls.push_back(*value);
            }
        }
    }
    return urls;
}

std::vector<std::string> stylesheet_urls(const std::string& css) {
    // Group 2 is the URL and \1 demands the same closing quote as the opening one, or none. In
    // url( a.png ) the unquoted match keeps its trailing space, which callers trim.
    static const std::regex url(R"re(url\(\s*(['"]?)([^'")]+)\1\s*\))re", std::regex::icase);
    std::vector<std::string> urls;
    for (auto it = std::sregex_iterator(css.begin(), css.end(), url); it != std::sregex_iterator();
         ++it) {
        urls.push_back((*it)[2].str());
    }
    return urls;
}

std::vector<PageReport> check_built_site(const fs::path& out_dir, const SiteExpectations& expected,
                                         const SiteCheckOptions& options) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code forms keep the walk from throwing: a missing output folder gives an empty
    // list, and an error midway ends the walk with the files found so far.
    for (auto it = fs::recursive_directory_iterator(out_dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string ext = text::to_lower(it->path().extension().string());
        if (it->is_regular_file(ec) && (ext == ".html" || ext == ".htm" || ext == ".css")) {
            files.push_back(it->path());
        }
    }
    // Directory order is unspecified, so sorting makes the reports repeatable.
    std::sort(files.begin(), files.end());
    SiteChecker checker(out_dir, expected, options);
    std::vector<PageReport> reports;
    reports.reserve(files.size());
    for (const fs::path& file : files) {
        reports.push_back(text::to_lower(file.extension().string()) == ".css"
                              ? checker.check_stylesheet(file)
                              : checker.check_page(file));
    }
    return reports;
}

}  // namespace moxal::verify
