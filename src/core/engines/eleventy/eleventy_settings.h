// What the Eleventy back-end reads from the manifest: the names of the
// includes, layouts and data folders (key `eleventy`) and the section names
// that the generated configuration turns into collections.
#pragma once

#include <string>
#include <vector>

#include "core/util/json_io.h"

namespace moxal {

struct Manifest;

struct EleventyFolders {
    std::string includes = "_includes";
    std::string layouts = "_layouts";
    std::string data = "_data";
};

// The three folder names of the manifest's `eleventy` object, each trimmed
// of whitespace and of leading and trailing "/"; a missing, non-text or empty
// value gives the default.
EleventyFolders eleventy_folders(const Json& eleventy);

// The last path component, trimmed and lower-cased, of every folder entry
// whose role is "section" (not "posts"), in manifest order; entries without
// one are skipped.
std::vector<std::string> eleventy_section_names(const Manifest& manifest);

}  // namespace moxal
