// Replacing a file so that a crash or a full disk never leaves it half
// written: the new content goes to a fresh file beside the target, is flushed
// to the disk, and is then renamed over the target.
#pragma once

#include <filesystem>
#include <string_view>

namespace moxal::package {

// Writes `head` followed by `body`. Missing parent folders are created. A
// file that is replaced keeps its permission bits; a symbolic link is
// followed and its target replaced; temporary files of earlier writes of the
// same target that were killed are removed first. Throws FileError; on
// failure the target is untouched and the temporary file is removed.
void replace_file_atomically(const std::filesystem::path& path, std::string_view head,
                             std::string_view body);

}  // namespace moxal::package
