/*
 * Works on path text alone, without touching the disk. The sibling lookup relies on the resolver
 * keeping leading ".." segments, since these show how far a reference climbs.
 */
#include "core/engines/static_assets/asset_paths.h"

#include <vector>

#include "core/util/text.h"

namespace moxal::static_assets {

UrlParts split_url_suffix(std::string_view url) {
    size_t cut = url.find_first_of("?#");
    if (cut == std::string_view::npos) {
        return {std::string(url), {}};
    }
    return {std::string(url.substr(0, cut)), std::string(url.substr(cut))};
}

std::string resolve_url_path(std::string_view path, bool keep_leading_up) {
    std::vector<std::string> kept;
    size_t leading_up = 0;
    for (std::string& segment : text::split(path, '/')) {
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (segment != "..") {
            kept.push_back(std::move(segment));
        } else if (kept.size() > leading_up) {
            // Past its first leading_up entries, kept holds only real segments, so this never
            // removes a kept "..". With keep_leading_up, "a/../../b" gives "../b"; without it,
            // "b".
            kept.pop_back();
        } else if (keep_leading_up) {
            kept.push_back("..");
            ++leading_up;
        }
    }
    return text::join(kept, "/");
}

std::string path_under_assets_root(std::string_view folder, std::string_view inner) {
    if (text::iequals(folder, "assets")) {
        return "assets/" + std::string(inner);
    }
    return "assets/" + std::string(folder) + "/" + std::string(inner);
}

std::optional<SiblingTarget> sibling_target(std::string_view css_folder, std::string_view path) {
    if (path.starts_with('/')) {
        return std::nullopt;
    }
    std::string joined = resolve_url_path(std::string(css_folder) + "/" + std::string(path), true);
    if (!joined.starts_with("../")) {
        return std::nullopt;
    }
    std::string_view rest = std::string_view(joined).substr(3);
    size_t slash = rest.find('/');
    // From css_folder "." the path "../img/x.png" gives folder "img" and path "x.png"; from "sub"
    // it resolves to "img/x.png" and has already returned nothing. Here "../x.png" is refused for
    // naming no folder, and "../../x.png" for climbing past the parent.
    if (slash == std::string_view::npos || slash == 0 || rest.substr(0, slash) == "..") {
        return std::nullopt;
    }
    return SiblingTarget{std::string(rest.substr(0, slash)), std::string(rest.substr(slash + 1))};
}

}  // namespace moxal::static_assets
