// Page links (data-moxal-link) and asset URLs in pages: the template's own
// stylesheets, scripts, images and fonts are addressed through the engine.
#include <algorithm>

#include "core/engines/converter/marker_removal.h"
#include "core/engines/converter/page_rewriter.h"
#include "core/engines/converter/tree_helpers.h"
#include "core/engines/static_assets/asset_paths.h"
#include "core/html/walk.h"
#include "core/util/regex.h"

namespace moxal {

namespace fs = std::filesystem;
using namespace converter_detail;
using html::Node;

std::string PageRewriter::rewrite_moxal_links(const std::string& html) {
    if (html.empty()) {
        return html;
    }
    auto doc = parse(html);
    _rewrite_moxal_links_in(*doc->root());
    return doc->html();
}

std::string PageRewriter::rewrite_links_and_asset_urls(const std::string& html,
                                                       const std::string* verbatim_out_path) {
    if (html.empty()) {
        return html;
    }
    auto doc = parse(html);
    rewrite_links_and_asset_urls_in(*doc->root(), verbatim_out_path);
    return doc->html();
}

void PageRewriter::rewrite_links_and_asset_urls_in(Node& root, const std::string* verbatim_out_path,
                                                   bool remove_markers) {
    // Each step changes only the element it looks at (attribute values and
    // style text): taking them element by element in one walk gives what
    // taking them one after the other over the whole tree gives.
    const bool assets = _asset_rewriting_enabled();
    // _asset_url reads this member deep inside the walk, in style text and srcset as well as in
    // plain attributes. It points at the caller's string, so Reset clears it on every way out,
    // exceptions included, and later calls fall back to the engine's expression.
    verbatim_out_path_ = verbatim_out_path;
    struct Reset {
        const std::string*& path;
        ~Reset() { path = nullptr; }
    } reset{verbatim_out_path_};
    html::walk_elements(root, [&](Node& element) {
        // Links come first, so the asset step sees the href or src that a link marker has just
        // produced. Markers go last because the link step still reads its own.
        _rewrite_moxal_links_of(element);
        if (assets) {
            _rewrite_asset_urls_of(element);
        }
        if (remove_markers) {
            remove_own_marker_attributes(element);
        }
        return html::Walk::Into;
    });
}

void PageRewriter::_rewrite_moxal_links_in(Node& root) {
    html::walk_elements(root, [&](Node& element) {
        _rewrite_moxal_links_of(element);
        return html::Walk::Into;
    });
}

// The marker is resolved before the anchor is normalized, so a href written from link_attr also
// passes through _normalize_anchor. Anchors without a marker are normalized too.
void PageRewriter::_rewrite_moxal_links_of(Node& element) {
    if (element.has_attr(link_attr)) {
        _rewrite_moxal_link(element);
    }
    if (element.is("a")) {
        _normalize_anchor(element);
    }
}

// Writes the formatted target into the attribute that fits the element: href for an anchor, src
// for img, script and iframe, otherwise whichever of href and src is already there, href first. An
// element with neither gets no address. The marker is removed in each case, even when its value is
// blank.
void PageRewriter::_rewrite_moxal_link(Node& element) {
    std::string target = trimmed_attr(element, link_attr);
    if (!target.empty()) {
        std::string value = _format_moxal_link_target(target);
        if (element.is("a")) {
            element.set_attr("href", value);
        } else if (element.is("img") || element.is("script") || element.is("iframe")) {
            element.set_attr("src", value);
        } else if (element.has_attr("href")) {
            element.set_attr("href", value);
        } else if (element.has_attr("src")) {
            element.set_attr("src", value);
        }
    }
    element.remove_attr(link_attr);
}

void PageRewriter::_normalize_anchor(Node& anchor) {
    const std::string* href = anchor.attr("href");
    if (href == nullptr || text::trim_view(*href).empty()) {
        return;
    }
    if (!static_folders_.empty() && _asset_path_of(*href)) {
        return;  // a file of a static folder: an asset, not a page
    }
    if (std::optional<std::string> normalized = _normalize_href(*href)) {
        anchor.set_attr("href", std::move(*normalized));
    }
}

// Tells which URLs the asset rewriting leaves as they are: empty ones, absolute or special schemes
// in any letter case, fragments, and text that already holds "{{" or "}}", which would otherwise
// be wrapped in a second expression.
bool should_skip_url(std::string_view url) {
    if (url.empty()) {
        return true;
    }
    std::string lowered = text::to_lower(text::trim_view(url));
    for (std::string_view prefix : {"http://", "https://", "//", "data:", "mailto:", "tel:", "#"}) {
        if (lowered.starts_with(prefix)) {
            return true;
        }
    }
    return text::contains(url, "{{") || text::contains(url, "}}");
}

// Reduces a relative or root-relative URL to a path below an asset root. "../../css/a.css?v=2"
// becomes "css/a.css?v=2", query kept, and is returned only if it begins with one of
// kAssetRootPrefixes. The page's own folder plays no part here, unlike in _static_asset_path_of.
std::optional<std::string> normalize_rel_url(std::string_view url) {
    std::string_view path = text::trim_view(url);
    if (path.empty()) {
        return std::nullopt;
    }
    while (path.starts_with("../")) {
        path.remove_prefix(3);
    }
    while (path.starts_with("./")) {
        path.remove_prefix(2);
    }
    if (path.starts_with("/")) {
        path.remove_prefix(1);
    }
    for (std::string_view prefix : kAssetRootPrefixes) {
        if (path.starts_with(prefix)) {
            return std::string(path);
        }
    }
    return std::nullopt;
}

// Switches asset lookup from the fixed prefixes to the given folders. Call it before
// set_source_page, which needs the root to work out the page's folder. Both caches hold answers
// for the previous root and folders, so they are emptied together with the list.
void PageRewriter::use_static_folders(const fs::path& src_root,
                                      const std::vector<std::string>& folders) {
    static_src_root_ = src_root;
    static_folders_.clear();
    static_file_seen_.clear();
    static_asset_paths_.clear();
    for (const std::string& folder : folders) {
        std::string clean = static_assets::resolve_url_path(folder, false);
        if (!clean.empty()) {
            static_folders_.push_back(std::move(clean));
        }
    }
    // A folder inside another static folder is matched first.
    std::stable_sort(
        static_folders_.begin(), static_folders_.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

// Remembers the page's folder relative to the source root, the base for its relative URLs. With
// root "/t", "/t/blog/post.html" gives "blog". A page directly in the root, or one outside it,
// leaves the folder empty, so its URLs resolve from the root.
void PageRewriter::set_source_page(const fs::path& page) {
    source_page_dir_.clear();
    if (static_src_root_.empty()) {
        return;
    }
    fs::path folder = page.parent_path().lexically_relative(static_src_root_);
    std::string dir = folder.generic_string();
    if (!dir.empty() && dir != "." && !dir.starts_with("..")) {
        source_page_dir_ = dir;
    }
}

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // Setting this bit turns "A" to "F" into lower case, so one range check serves both cases.
    c = static_cast<char>(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "%20" and the like decoded: the file name a URL path stands for.
std::string percent_decoded(std::string_view path) {
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        // Both hex digits must be present: "a%20b" becomes "a b" (2 * 16 + 0 = 32), while "100%"
        // and "%zz" are copied unchanged.
        if (path[i] == '%' && i + 2 < path.size() && hex_value(path[i + 1]) >= 0 &&
            hex_value(path[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(path[i + 1]) * 16 + hex_value(path[i + 2]));
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

}  // namespace

// Returns the path to hand to the adapter, or nullopt when the URL is to stay as written. Without
// static folders the prefix check decides; with them the file must exist on disk.
std::optional<std::string> PageRewriter::_asset_path_of(std::string_view url) const {
    if (should_skip_url(url)) {
        return std::nullopt;
    }
    if (static_folders_.empty()) {
        return normalize_rel_url(url);
    }
    // Pages address the same files over and over.
    std::string key = source_page_dir_;
    // The same relative URL means different files in different folders, so the page's folder is
    // part of the key.
    key += '\n';
    key.append(url);
    if (auto known = static_asset_paths_.find(key); known != static_asset_paths_.end()) {
        return known->second;
    }
    std::optional<std::string> path = _static_asset_path_of(url);
    // A nullopt answer is kept as well, so a URL that is no asset is not resolved again.
    static_asset_paths_.emplace(std::move(key), path);
    return path;
}

std::optional<std::string> PageRewriter::_static_asset_path_of(std::string_view url) const {
    static_assets::UrlParts parts = static_assets::split_url_suffix(text::trim_view(url));
    if (parts.path.empty() || text::contains(parts.path, ":")) {
        return std::nullopt;  // the page itself with a query, or another scheme
    }
    // Resolved the way a browser resolves it against the page: ".." stops at
    // the site root.
    std::string joined =
        parts.path.starts_with('/') ? parts.path : source_page_dir_ + "/" + parts.path;
    // For a page in "blog", "../img/a.png?v=1" is joined as "blog/../img/a.png" and resolves to
    // "img/a.png"; the suffix is set aside and added again at the end.
    std::string resolved = static_assets::resolve_url_path(joined, false);
    for (const std::string& folder : static_folders_) {
        if (!resolved.starts_with(folder + "/")) {
            continue;
        }
        // The disk is asked once per resolved path, whichever page or spelling led to it. The name
        // is tried as written first, then decoded, since a file name may itself contain a percent
        // sign.
        auto [known, added] = static_file_seen_.try_emplace(resolved, false);
        if (added) {
            std::error_code ec;
            known->second = fs::is_regular_file(static_src_root_ / resolved, ec) ||
                            fs::is_regular_file(static_src_root_ / percent_decoded(resolved), ec);
        }
        if (!known->second) {
            return std::nullopt;  // not a file the theme will hold
        }
        // Only the last part of the folder's name is kept. For folder "static/img" and file
        // "static/img/x/y.png", inner is "x/y.png" and name is "img", which gives "img/x/y.png"
        // unless the adapter supplies its own path.
        std::string inner = resolved.substr(folder.size() + 1);
        size_t slash = folder.rfind('/');
        std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
        std::optional<std::string> path = adapter_.static_asset_path(name, inner);
        if (!path) {
            path = name;
            path->append("/").append(inner);
        }
        return *path + parts.suffix;
    }
    return std::nullopt;
}

// Turns an asset URL into what the output should contain. During a walk with a verbatim output
// path, the adapter may give a plain address for that page; otherwise its expression is used.
// Nullopt tells the callers to keep the original text.
std::optional<std::string> PageRewriter::_asset_url(std::string_view url) {
    std::optional<std::string> path = _asset_path_of(url);
    if (!path) {
        return std::nullopt;
    }
    if (verbatim_out_path_ != nullptr) {
        if (auto plain = adapter_.verbatim_page_asset_url(*path, *verbatim_out_path_)) {
            return plain;
        }
    }
    return adapter_.asset_url_expr(*path);
}

std::string PageRewriter::rewrite_urls_in_css(const std::string& css) {
    if (css.empty()) {
        return css;
    }
    // The back reference makes the closing quote match the opening one. Blanks after an unquoted
    // address end up in the second group and are trimmed when the path is looked up.
    static const Regex css_url_re(R"(url\(\s*(['"]?)([^'"\)]+)\1\s*\))", Regex::IgnoreCase);
    return css_url_re.replace(css, [this](const RegexMatch& match) {
        std::optional<std::string> url = _asset_url(match.group(2));
        // A rewritten address is written without the original quotes, as the engine's expression
        // may bring quotes of its own. Anything else is put back exactly as matched.
        return url ? "url(" + *url + ")" : match.str(0);
    });
}

std::string PageRewriter::_rewrite_style_attribute(const std::string& css) {
    std::string rewritten = rewrite_urls_in_css(css);
    // One kind of quote, or no change at all, needs no further work.
    if (rewritten == css || !text::contains(rewritten, "\"") || !text::contains(rewritten, "'")) {
        return rewritten;
    }
    // An attribute value holding both quotes is written with "&quot;", which
    // no engine reads inside an expression. The style's own single-quoted
    // strings become double-quoted, so that only one kind of quote is left.
    static const Regex single_quoted(R"('([^'"]*)')");
    // Requoting starts from the original CSS, not from the rewritten text, so that single quotes
    // inside the engine's expression are not changed. If a single quote remains afterwards, from
    // the expression or from an unpaired one, the first result is kept.
    std::string requoted = rewrite_urls_in_css(single_quoted.replace(css, "\"$1\""));
    return text::contains(requoted, "'") ? rewritten : requoted;
}

std::string PageRewriter::_rewrite_srcset(const std::string& srcset) {
    std::vector<std::string> candidates = text::split(srcset, ',');
    bool changed = false;
    for (std::string& candidate : candidates) {
        // Only the address is exchanged, so the blanks and the descriptor around it survive: in "
        // img/a.png 2x" just "img/a.png" is replaced. An entry without a descriptor has no blank,
        // and the whole entry is then the address.
        std::string_view entry = text::trim_view(candidate);
        size_t end = entry.find_first_of(" \t\n\f\r");
        std::string_view url = entry.substr(0, end);
        std::optional<std::string> rewritten = _asset_url(url);
        if (!rewritten) {
            continue;
        }
        // The address begins the trimmed entry and only blanks precede it, so the first match is
        // the right position. An empty entry never gets here, because should_skip_url rejects it.
        size_t at = candidate.find(url);
        candidate.replace(at, url.size(), *rewritten);
        changed = true;
    }
    return changed ? text::join(candidates, ",") : srcset;
}

std::string PageRewriter::rewrite_asset_urls(const std::string& html) {
    if (!_asset_rewriting_enabled() || html.empty()) {
        return html;
    }
    auto doc = parse(html);
    _rewrite_asset_urls_in(*doc->root());
    return doc->html();
}

void PageRewriter::_rewrite_asset_urls_in(Node& root) {
    html::walk_elements(root, [&](Node& element) {
        _rewrite_asset_urls_of(element);
        return html::Walk::Into;
    });
}

// Applies the three kinds of rewriting to one element: whole-value URLs, srcset lists and CSS. It
// touches no other element, which lets the callers combine it with further steps in a single walk.
void PageRewriter::_rewrite_asset_urls_of(Node& element) {
    // Any element: an anchor to a PDF of the static folders is an asset as
    // much as an image is.
    static constexpr std::string_view kUrlAttributes[] = {"href", "src", "poster", "data-src"};
    static constexpr std::string_view kSrcsetAttributes[] = {"srcset", "data-srcset"};
    // A style element is let through without attributes because its URLs are in its text.
    if (element.attributes().empty() && !element.is("style")) {
        return;
    }
    for (std::string_view attr : kUrlAttributes) {
        if (const std::string* value = element.attr(attr)) {
            if (std::optional<std::string> url = _asset_url(*value)) {
                element.set_attr(attr, std::move(*url));
            }
        }
    }
    for (std::string_view attr : kSrcsetAttributes) {
        if (const std::string* value = element.attr(attr)) {
            element.set_attr(attr, _rewrite_srcset(*value));
        }
    }
    if (const std::string* style = element.attr("style")) {
        if (!text::trim_view(*style).empty()) {
            element.set_attr("style", _rewrite_style_attribute(*style));
        }
    }
    if (element.is("style")) {
        Node* only = element.first_child();
        // The CSS is rewritten only when it is the element's single text child; an empty style
        // element or one with several children is left alone.
        if (only != nullptr && only->is_text() && only == element.last_child()) {
            only->set_data(rewrite_urls_in_css(only->data()));
        }
    }
}

}  // namespace moxal
