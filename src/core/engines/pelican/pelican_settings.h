// What the Pelican entry reads from the manifest before the pipeline runs:
// the landing page slugs and the static and public roots.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/project/manifest.h"

namespace moxal {

// The slugs of the landing pages in manifest order: each page's `slug`, or
// its file name without extension, trimmed; blank results are left out.
std::vector<std::string> pelican_landing_slugs(const Manifest& manifest);

struct PelicanStaticRoots {
    std::string static_root = "assets";
    // Absent: the static root is also the public root.
    std::optional<std::string> public_root;
};

// The static and public roots from the first static folder entry.
PelicanStaticRoots pelican_static_roots(const Manifest& manifest);

}  // namespace moxal
