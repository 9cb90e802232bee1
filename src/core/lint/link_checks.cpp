// Links between pages and asset URLs: every link must lead to a page that
// some manifest entry produces, every asset URL to a file that a static
// folder copies into the theme.
#include <algorithm>
#include <regex>
#include <set>

#include "core/engines/bind_keys.h"
#include "core/lint/lint_context.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal::lint {

namespace fs = std::filesystem;
using html::Node;

namespace {

std::string in_quotes(std::string_view value) {
    return "'" + std::string(value) + "'";
}

// A missing file or a failed lookup counts as no file: the error_code overload reports it without
// throwing.
bool is_file(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool is_dir(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool is_within(const fs::path& inner, const fs::path& outer) {
    fs::path rel = inner.lexically_normal().lexically_relative(outer.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

std::string stem_of(const std::string& path) {
    return fs::path(text::trim(text::replace_all(path, "\\", "/"))).stem().string();
}

// The first segments of the site paths that the manifest's entries produce.
std::set<std::string> produced_sections(const Manifest& manifest) {
    std::set<std::string> out;
    for (const PageSpec& page : manifest.pages) {
        if (page.is_landing() || page.is_plain_page()) {
            out.insert(page.slug && !text::trim(*page.slug).empty() ? text::trim(*page.slug)
                                                                    : stem_of(page.path));
        } else if (page.is_search()) {
            out.insert("search");
            out.insert(stem_of(page.path));
        }
    }
    for (const auto* list : {&manifest.folders, &manifest.postTypes, &manifest.staticFolders}) {
        for (const Json& entry : *list) {
            out.insert(section_name(json_string(entry, "path")));
            // A site path may begin with the section name, the slug or the post type, so one entry
            // can add up to three names.
            for (const char* key : {"slug", "postType"}) {
                if (std::string v = text::trim(json_string(entry, key)); !v.empty()) {
                    out.insert(v);
                }
            }
        }
    }
    out.erase("");
    return out;
}

// The folder a static folder entry copies, or nothing.
std::vector<fs::path> static_dirs(const LintContext& context) {
    std::vector<fs::path> dirs;
    for (const Json& entry : context.manifest().staticFolders) {
        std::string path = text::trim(json_string(entry, "path"));
        // A blank path must be left out: joined to the source root it would name the root itself,
        // and every file below it would then count as copied.
        if (!path.empty()) {
            dirs.push_back((context.source_root() / path).lexically_normal());
        }
    }
    return dirs;
}

// rel is a list of words, compared in lower case: "Shortcut Icon" counts because of icon, while
// "canonical" does not, so check_assets leaves that link's href alone.
bool is_stylesheet_like(const Node& link) {
    for (const std::string& rel : text::split_whitespace(text::to_lower(link.attr_or("rel")))) {
        if (rel == "stylesheet" || rel == "icon" || rel == "preload" || rel == "modulepreload" ||
            rel == "apple-touch-icon" || rel == "manifest" || rel == "mask-icon") {
            return true;
        }
    }
    return false;
}

// The URLs of a srcset value.
std::vector<std::string> srcset_urls(std::string_view value) {
    std::vector<std::string> urls;
    for (const std::string& candidate : text::split(value, ',')) {
        // The first word of a candidate is its URL, the rest its width or density: "a.png 1x,
        // b.png 2x" gives a.png and b.png. A blank candidate, as after a trailing comma, is
        // dropped.
        std::vector<std::string> parts = text::split_whitespace(candidate);
        if (!parts.empty()) {
            urls.push_back(parts[0]);
        }
    }
    return urls;
}

// Group 2 holds the URL of url(...), group 4 that of an @import with a quoted string; \1 and \3
// make the closing quote match the opening one. An unquoted URL may keep trailing spaces, which
// url_path trims. The pattern is static, so it is compiled only once.
const std::regex& css_url_pattern() {
    static const std::regex pattern(
        R"re(url\(\s*(['"]?)([^'")]+)\1\s*\)|@import\s+(['"])([^'"]+)\3)re", std::regex::icase);
    return pattern;
}

// Checks the links and assets of one page through run, or single stylesheet URLs through
// check_asset_url, which does not read page_. The constructor gathers the static folders, site
// sections and page files once, so each URL needs only lookups. Context and page are held by
// reference and must outlive the checker.
class LinkChecker {
  public:
    LinkChecker(LintContext& context, const TemplatePage& page)
        : context_(context),
          page_(page),
          static_dirs_(static_dirs(context)),
          sections_(produced_sections(context.manifest())) {
        for (const TemplatePage& p : context.pages()) {
            // Stored in normal form because check_page_target looks up a normalized path: the set
            // compares paths by their text, so pages/../about.html would not match about.html.
            produced_files_.insert(p.file.lexically_normal());
        }
        for (const PageSpec& p : context.manifest().pages) {
            produced_files_.insert((context.source_root() / p.path).lexically_normal());
        }
    }

    void run(Node& root) {
        for (Node* element : root.descendants()) {
            // The test looks at the ancestors as well, so everything inside a sample-only element
            // is skipped with it.
            if (is_sample_only(*element)) {
                continue;
            }
            check_link(*element);
            check_assets(*element);
        }
    }

    // An asset URL of a page or a stylesheet, relative to `base_dir`.
    void check_asset_url(const fs::path& file, std::uint32_t line, std::uint32_t column,
                         const fs::path& base_dir, std::string_view url) {
        if (is_external_url(url)) {
            return;
        }
        const std::string path = url_path(url);
        // A URL that is only a query, such as ?v=2, has no path left and names no file.
        if (path.empty()) {
            return;
        }
        // A leading slash means the source root, anything else the folder of the page or
        // stylesheet. The slash is cut off because joining an absolute path would replace the root
        // instead of extending it: /img/a.png becomes img/a.png below the source root.
        fs::path target =
            path.starts_with('/') ? context_.source_root() / path.substr(1) : base_dir / path;
        target = target.lexically_normal();
        if (!is_file(target)) {
            context_.report(file, line, column, Severity::Error,
                            "asset URL " + in_quotes(text::trim(url)) + " resolves to no file");
            return;
        }
        bool copied = false;
        for (const fs::path& dir : static_dirs_) {
            copied = copied || is_within(target, dir);
        }
        if (!copied) {
            context_.report(file, line, column, Severity::Warning,
                            "asset URL " + in_quotes(text::trim(url)) +
                                " names a file outside every static folder of the manifest, so "
                                "the theme will not hold it");
        }
    }

  private:
    // The first rule that applies decides. data-moxal-link comes before href on any element, and
    // even a blank one ends the check. Without it only an a element outside a loop is looked at,
    // and its href only when no binding fills it.
    void check_link(const Node& element) {
        if (const std::string* target = element.attr("data-moxal-link")) {
            if (!text::trim(*target).empty()) {
                check_page_target(element, *target, "data-moxal-link");
            }
            return;
        }
        if (!element.is("a") || in_loop(element)) {
            return;
        }
        const std::string* bind = element.attr("data-moxal-bind");
        if (bind != nullptr && !text::trim(*bind).empty() &&
            bind_target_attribute(element, *bind) == "href") {
            return;  // the bound address replaces the href
        }
        if (const std::string* href = element.attr("href")) {
            check_page_target(element, *href, "link");
        }
    }

    // Starts at the element itself, so a link that carries data-moxal-loop is in the loop too.
    static bool in_loop(const Node& element) {
        for (const Node* n = &element; n != nullptr && n->is_element(); n = n->parent()) {
            if (n->has_attr("data-moxal-loop")) {
                return true;
            }
        }
        return false;
    }

    // Site paths go to check_site_path, which compares names from the manifest; relative ones are
    // resolved on disk from the page's folder. From blog/index.html, ../about.html leads to
    // about.html and must exist.
    void check_page_target(const Node& element, const std::string& target, const char* what) {
        if (is_external_url(target)) {
            return;
        }
        const std::string path = url_path(target);
        if (path.starts_with('/')) {
            check_site_path(element, target, path, what);
            return;
        }
        fs::path file = (page_.file.parent_path() / path).lexically_normal();
        if (is_dir(file)) {
            // A link to a folder means its index page, so team/ is checked as team/index.html.
            file /= "index.html";
        }
        if (!is_file(file)) {
            context_.report(page_.file, element, Severity::Warning,
                            std::string(what) + " to " + in_quotes(text::trim(target)) +
                                " leads to no file of the template");
            return;
        }
        const std::string ext = text::to_lower(file.extension().string());
        // Only HTML files need a manifest entry; a link to another existing file, such as a PDF,
        // passes.
        if ((ext == ".html" || ext == ".htm") && !produced_files_.count(file)) {
            context_.report(page_.file, element, Severity::Warning,
                            std::string(what) + " to " + in_quotes(text::trim(target)) +
                                ": no manifest entry produces this page");
        }
    }

    // Only the first segment is compared, since the manifest names sections and not the single
    // posts below them: /blog/first-post passes when blog is produced. Empty segments are dropped,
    // so "/" leaves no parts and asks for a home page.
    void check_site_path(const Node& element, const std::string& target, const std::string& path,
                         const char* what) {
        std::vector<std::string> parts;
        for (const std::string& part : text::split(path, '/')) {
            if (!part.empty()) {
                parts.push_back(part);
            }
        }
        if (parts.empty()) {
            if (context_.manifest().home_page() == nullptr) {
                context_.report(page_.file, element, Severity::Warning,
                                std::string(what) + " to '/': the manifest has no home page");
            }
            return;
        }
        std::string first = parts[0];
        // The extension goes only when the path has a single segment; in /v1.2/intro the first
        // segment is a folder and keeps its dot.
        if (fs::path(first).has_extension() && parts.size() == 1) {
            first = fs::path(first).stem().string();  // "/about.html"
        }
        if (!sections_.count(first)) {
            context_.report(page_.file, element, Severity::Warning,
                            std::string(what) + " to " + in_quotes(text::trim(target)) +
                                ": no manifest entry produces this page");
        }
    }

    // Findings carry the position of the element, also for URLs inside its style text. A binding
    // on the element leaves out src, srcset and the style attribute, whose values it may replace;
    // the href of a link, the poster and the text of a style element are checked all the same.
    // Blank values end in check_asset_url, where they count as external.
    void check_assets(const Node& element) {
        auto check = [&](std::string_view url) {
            check_asset_url(page_.file, element.source_line(), element.source_column(),
                            page_.file.parent_path(), url);
        };
        const bool bound = element.has_attr("data-moxal-bind");
        if (element.is("link") && is_stylesheet_like(element)) {
            check(element.attr_or("href"));
        }
        if ((element.is("script") || element.is("img") || element.is("source") ||
             element.is("audio") || element.is("video")) &&
            !bound) {
            if (const std::string* src = element.attr("src")) {
                check(*src);
            }
        }
        if (element.is("video") && element.has_attr("poster")) {
            check(element.attr_or("poster"));
        }
        if ((element.is("img") || element.is("source")) && !bound) {
            if (const std::string* srcset = element.attr("srcset")) {
                for (const std::string& url : srcset_urls(*srcset)) {
                    check(url);
                }
            }
        }
        if (const std::string* style = element.attr("style"); style != nullptr && !bound) {
            check_css_text(*style, check);
        }
        if (element.is("style")) {
            check_css_text(element.text(), check);
        }
    }

    template <typename Check>
    static void check_css_text(const std::string& css, Check&& check) {
        for (auto it = std::sregex_iterator(css.begin(), css.end(), css_url_pattern());
             it != std::sregex_iterator(); ++it) {
            // Exactly one of the two groups takes part in a match, depending on which form was
            // found.
            check((*it)[2].matched ? (*it)[2].str() : (*it)[4].str());
        }
    }

    LintContext& context_;
    const TemplatePage& page_;
    std::vector<fs::path> static_dirs_;
    std::set<std::string> sections_;
    std::set<fs::path> produced_files_;
};

}  // namespace

void check_links_and_assets(LintContext& context, const TemplatePage& page, html::Document& doc) {
    LinkChecker(context, page).run(*doc.root());
}

void check_stylesheets(LintContext& context) {
    // An empty page to satisfy the constructor. This checker may only be used for check_asset_url,
    // as run would resolve links against the empty file path.
    TemplatePage none{PageKind::Home, {}, {}};
    LinkChecker checker(context, none);
    for (const fs::path& dir : static_dirs(context)) {
        if (!is_dir(dir)) {
            continue;
        }
        std::error_code ec;
        // A folder that cannot be opened or stepped through sets ec and ends the walk of this
        // static folder; the next one is still tried.
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec) ||
                text::to_lower(it->path().extension().string()) != ".css") {
                continue;
            }
            std::string css;
            try {
                css = fs_utils::read_utf8_file(it->path());
            } catch (const std::exception&) {
                continue;
            }
            for (auto m = std::sregex_iterator(css.begin(), css.end(), css_url_pattern());
                 m != std::sregex_iterator(); ++m) {
                const std::size_t offset = static_cast<std::size_t>(m->position(0));
                std::uint32_t line = 1 + static_cast<std::uint32_t>(
                                             std::count(css.begin(), css.begin() + offset, '\n'));
                std::size_t line_start = css.rfind('\n', offset == 0 ? 0 : offset - 1);
                line_start = line_start == std::string::npos || offset == 0 ? 0 : line_start + 1;
                std::uint32_t column =
                    1 + static_cast<std::uint32_t>(text::utf8_length(
                            std::string_view(css).substr(line_start, offset - line_start)));
                // URLs in a stylesheet are relative to the stylesheet's own folder, not to the
                // page that loads it.
                checker.check_asset_url(it->path(), line, column, it->path().parent_path(),
                                        (*m)[2].matched ? (*m)[2].str() : (*m)[4].str());
            }
        }
    }
}

}  // namespace moxal::lint
