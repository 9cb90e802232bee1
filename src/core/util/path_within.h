// Whether one path lies inside another, as the file system sees them.
#pragma once

#include <filesystem>

namespace moxal::fs_utils {

// True when `inner` is `outer` or lies inside it, both compared as absolute
// paths with links resolved as far as they exist ("dir/" and "dir" are one).
bool is_within(const std::filesystem::path& inner, const std::filesystem::path& outer);

}  // namespace moxal::fs_utils
