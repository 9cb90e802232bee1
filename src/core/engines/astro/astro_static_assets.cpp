/*
 * Copies a template's static folder into the assets root, then re-addresses the references in the
 * copied stylesheets. copy_static_folder does the file work and settles the destination's name and
 * public prefix; rewrite_stylesheet finds the references in one text, and astro_css_url decides
 * the new address of each. Rewriting runs on the destination tree, so the copy has to come first.
 */
#include "core/engines/astro/astro_static_assets.h"

#include <system_error>
#include <vector>

#include "core/engines/static_assets/asset_paths.h"
#include "core/engines/static_assets/css_url_rewrite.h"
#include "core/engines/static_assets/static_folder_copy.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::astro {

namespace fs = std::filesystem;

namespace {

// "." steps removed, each folder with a following ".." removed with it,
// doubled slashes collapsed; ".." that climb above the start stay.
std::string normalize_path(std::string_view path) {
    std::vector<std::string> kept;
    for (std::string& segment : text::split(path, '/')) {
        if (segment.empty() || segment == ".") {
            continue;
        }
        // A ".." cancels only a real folder before it: "a/../b" gives "b", while "../../x" keeps
        // both steps. Empty segments are skipped above, so a leading slash is lost as well and
        // callers put it back.
        if (segment == ".." && !kept.empty() && kept.back() != "..") {
            kept.pop_back();
        } else {
            kept.push_back(std::move(segment));
        }
    }
    return text::join(kept, "/");
}

std::string without_leading(std::string_view s, std::string_view prefix) {
    // Strips repeatedly, so "../../x" without "../" is "x". The prefix must not be empty, or the
    // loop would never end.
    while (s.starts_with(prefix)) {
        s.remove_prefix(prefix.size());
    }
    return std::string(s);
}

// The path inside the copied folder: a path that names the folder itself
// ("../css/x" from css/) loses that step, and nothing climbs out of it.
std::string inside_folder(std::string path, std::string_view folder_name) {
    const std::string up = "../" + std::string(folder_name);
    if (path == up || path == folder_name) {
        return {};
    }
    // The slash is part of the test so that only the whole name matches. With folder "css",
    // "../css/x.png" becomes "x.png", but "../css-old/x.png" only loses its climb and becomes
    // "css-old/x.png".
    if (path.starts_with(up + "/")) {
        path.erase(0, up.size() + 1);
    } else if (path.starts_with(std::string(folder_name) + "/")) {
        path.erase(0, folder_name.size() + 1);
    }
    return without_leading(path, "../");
}

}  // namespace

std::optional<std::string> astro_css_url(std::string_view raw_url, std::string_view css_folder,
                                         std::string_view folder_name,
                                         std::string_view public_prefix,
                                         const static_assets::SiblingPrefix& sibling) {
    if (static_assets::_should_skip_css_url(raw_url)) {
        return std::nullopt;
    }
    std::string path = text::trim(raw_url);
    std::string suffix;
    // The fragment is cut before the query, so a "?" inside a fragment stays there. "a.svg?v=1#b"
    // leaves the path "a.svg" and the suffix "?v=1#b", which is put back unchanged on every way
    // out below.
    if (size_t hash = path.find('#'); hash != std::string::npos) {
        suffix = path.substr(hash);
        path.erase(hash);
    }
    if (size_t mark = path.find('?'); mark != std::string::npos) {
        suffix = path.substr(mark) + suffix;
        path.erase(mark);
    }
    if (path.starts_with('/')) {
        return "/" + without_leading(normalize_path(path), "/") + suffix;
    }
    // Asked before the path is pulled inside the folder, because inside_folder would drop the
    // climb and lose the neighbouring folder. Without a prefix for that folder, the reference
    // falls through to the normal case.
    if (sibling) {
        auto target = static_assets::sibling_target(css_folder, path);
        if (target && target->folder != folder_name) {
            if (std::optional<std::string> prefix = sibling(target->folder)) {
                return *prefix + "/" + target->path + suffix;
            }
        }
    }
    // With css_folder "sub", folder "css" and prefix "/assets/css", "../img/a.png" joins to
    // "sub/../img/a.png", shrinks to "img/a.png" and comes out as "/assets/css/img/a.png".
    std::string joined = without_leading(normalize_path(std::string(css_folder) + "/" + path), "/");
    return std::string(public_prefix) + "/" + inside_folder(joined, folder_name) + suffix;
}

std::string rewrite_stylesheet(const std::string& text, std::string_view css_folder,
                               std::string_view folder_name, std::string_view public_prefix,
                               const static_assets::SiblingPrefix& sibling) {
    // Group 1 is the opening quote or nothing, and the closing side must repeat it; group 2 is the
    // address.
    static const Regex url_re(R"re(url\(\s*(['"]?)([^'"\)]+)\1\s*\))re", Regex::IgnoreCase);
    static const Regex import_re(R"re(@import\s+(?:url\()?(\s*['"])([^'"]+)\1\)?)re",
                                 Regex::IgnoreCase);
    auto address = [&](const RegexMatch& m) {
        return astro_css_url(m.group(2), css_folder, folder_name, public_prefix, sibling);
    };
    std::string with_urls = url_re.replace(text, [&](const RegexMatch& m) {
        auto url = address(m);
        return url ? "url(" + m.str(1) + *url + m.str(1) + ")" : m.str();
    });
    // Runs on the result of the first pass. An import written with url() was re-addressed there,
    // and since its address now starts with "/" under a root-relative prefix, this pass does not
    // move it a second time.
    return import_re.replace(with_urls, [&](const RegexMatch& m) {
        auto url = address(m);
        return url ? "@import " + m.str(1) + *url + m.str(1) : m.str();
    });
}

namespace {

void rewrite_stylesheets(const fs::path& dest, const std::string& folder_name,
                         const std::string& public_prefix,
                         const static_assets::SiblingPrefix& sibling) {
    static_assets::rewrite_stylesheets_in_tree(
        dest, [&](const std::string& text, const std::string& folder) {
            return rewrite_stylesheet(text, folder, folder_name, public_prefix, sibling);
        });
}

}  // namespace

void copy_static_folder(const fs::path& source, const fs::path& assets_root) {
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        return;
    }
    std::string name = static_assets::static_folder_name(source);
    fs::create_directories(assets_root, ec);
    if (ec) {
        throw FileError("Cannot create folder " + assets_root.string() + ": " + ec.message());
    }
    // Published at "/" + the path the page side hands to the adapter.
    auto sibling = static_assets::sibling_prefix_beside(source, [](const std::string& folder) {
        std::string path = static_assets::path_under_assets_root(folder, "");
        // Drops the last character, the separator, since astro_css_url adds its own "/" between
        // prefix and path.
        return "/" + path.substr(0, path.size() - 1);
    });
    // Merged without deleting first, as the destination is the root that also holds the other
    // copied folders. The rewrite then walks that whole root; references already made
    // root-relative keep their address.
    if (text::iequals(name, "assets")) {
        static_assets::merge_folder_into(source, assets_root);
        rewrite_stylesheets(assets_root, "assets", "/assets", sibling);
        return;
    }
    fs::path dest = assets_root / name;
    // Removed first so that files of an earlier copy that the source no longer has do not linger.
    fs_utils::remove_tree(dest);
    fs_utils::copy_tree(source, dest);
    rewrite_stylesheets(dest, name, "/assets/" + name, sibling);
}

}  // namespace moxal::astro
