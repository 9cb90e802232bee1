// What the pipeline tells an engine about the pages it writes: a content
// folder of the manifest, and where a converted page goes.
#pragma once

#include <string>
#include <string_view>

#include "core/util/json_io.h"

namespace moxal {

// A content folder (a `folders` or `postTypes` entry) as the engine hooks see
// it: the section name, which also names its templates, and the manifest's
// entry.
struct SectionEntry {
    std::string section;
    const Json* entry = nullptr;  // null when the folder has no entry

    // The entry's "role", trimmed and lower-cased ("" without an entry).
    std::string role() const;
    // A text key of the entry, trimmed ("" when absent or without an entry).
    std::string text(std::string_view key) const;
    // A key holding a JSON true value (false when absent).
    bool flag(std::string_view key) const;
    // The section's display title: the entry's "name", else the section name,
    // with "-" and "_" read as spaces, in title case.
    std::string title() const;
};

// Where a converted page goes. Templates and layouts are wrapped by the
// adapter and post-processed; partials are only post-processed.
struct OutputTarget {
    enum class Kind { template_file, layout, partial };
    Kind kind = Kind::template_file;
    std::string name;  // a path under the template root for templates

    static OutputTarget template_file(std::string path) {
        return {Kind::template_file, std::move(path)};
    }
    static OutputTarget layout(std::string name) { return {Kind::layout, std::move(name)}; }
    static OutputTarget partial(std::string name) { return {Kind::partial, std::move(name)}; }
    bool operator==(const OutputTarget&) const = default;
};

}  // namespace moxal
