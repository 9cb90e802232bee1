// Unpacking the archive of a package into a folder, safely.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/package/package_zip.h"

namespace moxal::package {

// A name that begins with a separator or has ".." as a component ("/" and,
// on Windows, "\" separate components).
bool is_unsafe_member_name(std::string_view name);

// Where a member lands, relative to the output folder: leading separators,
// drive prefixes and "." components dropped. Empty for a name with nothing
// left.
std::filesystem::path member_target(std::string_view name);

// Checks every member name ("Unsafe path detected in package.") and that the
// members together declare no more than `limit` bytes (kTooLargeToUnpack)
// first, with nothing written, then writes every member below `output_dir`.
// `archive` is the bytes `reader` reads; further readers over it serve other
// threads.
void extract_archive(const ZipReader& reader, std::string_view archive,
                     const std::filesystem::path& output_dir, std::uint64_t limit);

}  // namespace moxal::package
