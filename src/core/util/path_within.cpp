/*
 * Decides containment by bringing both paths to one comparable form and checking that the outer
 * path's components begin the inner path.
 */
#include "core/util/path_within.h"

#include <algorithm>
#include <system_error>

namespace moxal::fs_utils {

namespace fs = std::filesystem;

namespace {

fs::path comparable(const fs::path& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (p.has_relative_path() && !p.has_filename()) {
        p = p.parent_path();  // "dir/" and "dir" are the same folder
    }
    return p;
}

}  // namespace

bool is_within(const fs::path& inner, const fs::path& outer) {
    fs::path a = comparable(inner);
    fs::path b = comparable(outer);
    // Whole components are compared, not characters, so "/a/bc" is not within "/a/b".
    return std::mismatch(b.begin(), b.end(), a.begin(), a.end()).first == b.end();
}

}  // namespace moxal::fs_utils
