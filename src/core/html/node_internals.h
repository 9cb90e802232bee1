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
    // A plaintext element read as HTML: its content runs to the end of the
    // input, nothing after its start tag reads as markup.
    static bool is_html_plaintext(const Node& n) {
        return tag_of(n) == Tag::plaintext && n.ns_ == 0;
    }
};

}  // namespace moxal::html
