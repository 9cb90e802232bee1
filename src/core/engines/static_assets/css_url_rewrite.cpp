#include "core/engines/static_assets/css_url_rewrite.h"

#include <system_error>
#include <vector>

#include "core/engines/static_assets/asset_paths.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::static_assets {

namespace fs = std::filesystem;

namespace {

// A url() reference (groups 2 and 3), or a quoted @import address (group 1),
// which is matched only to be left whole: the import rewrite below owns it,
// and a url( inside it is no reference. Rewriting that inner url( here would
// undo the skip of an address like "url(//x)", whose doubled slash the import
// rewrite then cleans into one that the next pass rewrites again.
const Regex& css_url_pattern() {
    static const Regex re(R"re(@import\s+(['"])[^'"]+\1|url\(\s*(['"]?)([^'"\)]+)\2\s*\))re",
                          Regex::IgnoreCase);
    return re;
}

// A quoted @import address, bare or in url(): the closing parenthesis belongs
// to the match only after an opening one, so a stray ")" after a bare address
// stays where it is (and a second pass changes nothing). The quote groups
// hold the quote alone: blanks beside it are dropped with the url( wrapper,
// as a second pass would drop them.
const Regex& css_import_pattern() {
    static const Regex re(R"re(@import\s+(?:url\(\s*(['"])([^'"]+)\1\s*\)|(['"])([^'"]+)\3))re",
                          Regex::IgnoreCase);
    return re;
}

// Joins the stylesheet's folder and a relative path, then drops empty and "."
// segments. ".." stays: the browser resolves it against the public prefix.
std::string clean_joined_path(std::string_view folder, std::string_view path) {
    std::string joined = std::string(folder) + "/" + std::string(path);
    std::vector<std::string> kept;
    for (std::string& segment : text::split(joined, '/')) {
        if (!segment.empty() && segment != ".") {
            kept.push_back(std::move(segment));
        }
    }
    return text::join(kept, "/");
}

// Universal line ends: CRLF and lone CR both become LF.
std::string normalize_line_ends(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out += '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

bool _should_skip_css_url(std::string_view url) {
    std::string lower = text::to_lower(text::trim_view(url));
    if (lower.empty()) {
        return true;
    }
    for (std::string_view prefix : {"http://", "https://", "//", "data:", "#"}) {
        if (lower.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> new_css_url(std::string_view raw_url, std::string_view css_folder,
                                       std::string_view public_prefix,
                                       const SiblingPrefix& sibling) {
    if (_should_skip_css_url(raw_url)) {
        return std::nullopt;
    }
    std::string path = text::trim(raw_url);
    std::string fragment;
    if (size_t hash = path.find('#'); hash != std::string::npos) {
        fragment = path.substr(hash);
        path.erase(hash);
    }
    std::string query;
    if (size_t mark = path.find('?'); mark != std::string::npos) {
        query = path.substr(mark);
        path.erase(mark);
    }
    if (path.starts_with('/')) {
        return path + query + fragment;
    }
    if (sibling) {
        if (std::optional<SiblingTarget> target = sibling_target(css_folder, path)) {
            if (std::optional<std::string> prefix = sibling(target->folder)) {
                return text::trim(*prefix + "/" + target->path + query + fragment);
            }
        }
    }
    // Trimmed like the address it came from: a segment ending in a blank
    // ("img /a.png" or "dir /") would otherwise leave one at the end, which
    // the next pass would drop.
    return text::trim(std::string(public_prefix) + "/" + clean_joined_path(css_folder, path) +
                      query + fragment);
}

std::string _rewrite_css_urls_for_file(const std::string& text, const fs::path& css_path,
                                       const fs::path& dest, const std::string& public_prefix,
                                       const SiblingPrefix& sibling) {
    std::string relative = css_path.parent_path().lexically_relative(dest).generic_string();
    return rewrite_css_text(text, relative.empty() ? std::string(".") : relative, public_prefix,
                            sibling);
}

std::string rewrite_css_text(const std::string& text, const std::string& folder,
                             const std::string& public_prefix, const SiblingPrefix& sibling) {
    std::string with_urls = css_url_pattern().replace(text, [&](const RegexMatch& m) {
        if (m.matched(1)) {
            return m.str();
        }
        auto url = new_css_url(m.group(3), folder, public_prefix, sibling);
        return url ? "url(" + m.str(2) + *url + m.str(2) + ")" : m.str();
    });
    return css_import_pattern().replace(with_urls, [&](const RegexMatch& m) {
        const bool wrapped = m.matched(1);
        const std::string quote = m.str(wrapped ? 1 : 3);
        auto url = new_css_url(m.group(wrapped ? 2 : 4), folder, public_prefix, sibling);
        return url ? "@import " + quote + *url + quote : m.str();
    });
}

bool is_stylesheet_name(std::string_view file_name) {
#if defined(_WIN32) || defined(__APPLE__)
    return text::iends_with(file_name, ".css");
#else
    return text::ends_with(file_name, ".css");
#endif
}

namespace {

std::vector<fs::path> stylesheets_under(const fs::path& folder) {
    std::vector<fs::path> stylesheets;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && is_stylesheet_name(it->path().filename().string())) {
            stylesheets.push_back(it->path());
        }
    }
    if (ec) {
        throw FileError("Cannot list folder " + folder.string() + ": " + ec.message());
    }
    return stylesheets;
}

// Hands one stylesheet of `dest` to `rewrite`; see rewrite_stylesheets_in_tree.
void rewrite_stylesheet_file(const fs::path& css, const fs::path& dest,
                             const StylesheetRewrite& rewrite) {
    std::string bytes = fs_utils::read_file_bytes(css);
    if (!text::is_valid_utf8(bytes)) {
        return;  // copied as it was
    }
    std::string original = normalize_line_ends(bytes);
    std::string folder = css.parent_path().lexically_relative(dest).generic_string();
    std::string rewritten = rewrite(original, folder.empty() ? "." : folder);
    if (rewritten != original) {
        // A new file in place of the copy, with the copy's permission bits:
        // writing over the copy would make ext4 force it to disk first.
        std::error_code ec;
        const fs::perms perms = fs::status(css, ec).permissions();
        fs_utils::replace_own_file(css, rewritten, fs_utils::LineEnds::LF);
        if (!ec) {
            fs::permissions(css, perms, fs::perm_options::replace, ec);
        }
    }
}

}  // namespace

void rewrite_stylesheets_in_tree(const fs::path& dest, const StylesheetRewrite& rewrite) {
    for (const fs::path& css : stylesheets_under(dest)) {
        rewrite_stylesheet_file(css, dest, rewrite);
    }
}

void _rewrite_css_urls_in_tree(const fs::path& dest, const std::string& public_prefix,
                               const SiblingPrefix& sibling) {
    rewrite_stylesheets_in_tree(dest, [&](const std::string& text, const std::string& folder) {
        return rewrite_css_text(text, folder, public_prefix, sibling);
    });
}

SiblingPrefix sibling_prefix_beside(const fs::path& source,
                                    std::function<std::string(const std::string&)> prefix_of) {
    fs::path clean = fs::absolute(source).lexically_normal();
    if (!clean.has_filename()) {
        clean = clean.parent_path();  // "css/" names the folder css
    }
    fs::path parent = clean.parent_path();
    return [parent, prefix_of = std::move(prefix_of)](
               const std::string& folder) -> std::optional<std::string> {
        std::error_code ec;
        if (!fs::is_directory(parent / folder, ec)) {
            return std::nullopt;
        }
        return prefix_of(folder);
    };
}

void rewrite_sibling_references(const fs::path& source, const fs::path& dest,
                                const std::function<fs::path(const std::string&)>& sibling_dest) {
    static const Regex plain_import(R"re(@import\s+(['"])([^'"]+)\1)re", Regex::IgnoreCase);
    SiblingPrefix exists = sibling_prefix_beside(source, [](const std::string& f) { return f; });
    // The stylesheets of this folder only: a merged destination holds others.
    for (const fs::path& source_css : stylesheets_under(source)) {
        fs::path css = dest / source_css.lexically_relative(source);
        std::error_code ec;
        if (!fs::is_regular_file(css, ec)) {
            continue;
        }
        rewrite_stylesheet_file(css, dest, [&](const std::string& text, const std::string& folder) {
            auto address = [&](std::string_view raw) -> std::optional<std::string> {
                if (_should_skip_css_url(raw)) {
                    return std::nullopt;
                }
                UrlParts parts = split_url_suffix(text::trim_view(raw));
                std::optional<SiblingTarget> target = sibling_target(folder, parts.path);
                if (!target || !exists(target->folder)) {
                    return std::nullopt;
                }
                fs::path file = sibling_dest(target->folder) / target->path;
                return file.lexically_relative(css.parent_path()).generic_string() + parts.suffix;
            };
            std::string rewritten = css_url_pattern().replace(text, [&](const RegexMatch& m) {
                if (m.matched(1)) {
                    return m.str();
                }
                auto url = address(m.group(3));
                return url ? "url(" + m.str(2) + *url + m.str(2) + ")" : m.str();
            });
            return plain_import.replace(rewritten, [&](const RegexMatch& m) {
                auto url = address(m.group(2));
                return url ? "@import " + m.str(1) + *url + m.str(1) : m.str();
            });
        });
    }
}

}  // namespace moxal::static_assets
