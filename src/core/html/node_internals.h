// Read access to a node's private details for the library's own files (the
// serialiser, the searches); not part of the public interface.
#pragma once

#include "core/html/node.h"
#include "core/html/tags.h"

namespace moxal::html {

struct NodeInternals {
    // The node's known tag, Tag::unknown for other names and non-elements.
    static Tag tag_of(const Node& n) { return static_cast<Tag>(n.tag_id_); }
    static bool has(const Node& n, TagFlag flag) { return tag_has(tag_of(n), flag); }
};

}  // namespace moxal::html
