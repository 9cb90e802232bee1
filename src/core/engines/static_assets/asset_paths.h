// Path arithmetic shared by the page and stylesheet rewriting of asset URLs:
// splitting a URL's query and fragment off, resolving "." and ".." the way a
// browser does, and where a file of a copied static folder is published.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moxal::static_assets {

// A URL cut before its first "?" or "#": the path, and the query and
// fragment as written ("?v=2#top"), which a re-addressed URL keeps.
struct UrlParts {
    std::string path;
    std::string suffix;
};
UrlParts split_url_suffix(std::string_view url);

// "/"-separated segments with empty and "." segments dropped and each ".."
// taking the segment before it away. ".." with nothing left to take stay at
// the start when `keep_leading_up` is true; otherwise they are dropped, as a
// browser stops at the site root.
std::string resolve_url_path(std::string_view path, bool keep_leading_up);

// The path, relative to the engine's static URL root, of the file `inner` of
// a static folder named `folder`, for engines that copy every static folder
// into one "assets" folder and merge a folder named "assets" (any case) into
// it: "assets/<folder>/<inner>", or "assets/<inner>" for the merged folder.
std::string path_under_assets_root(std::string_view folder, std::string_view inner);

// Where a stylesheet reference that climbs out of its copied folder lands:
// the sibling folder of the copied folder it names and the path inside it.
struct SiblingTarget {
    std::string folder;
    std::string path;
};
// `css_folder` is the stylesheet's folder relative to the copied folder ("."
// at the top), `path` a relative reference without query and fragment. Gives
// nothing when the reference stays inside the copied folder or climbs higher
// than its parent.
std::optional<SiblingTarget> sibling_target(std::string_view css_folder, std::string_view path);

}  // namespace moxal::static_assets
