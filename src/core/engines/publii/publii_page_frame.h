// The page frame of a Publii root template: the conversion produces only a
// page's main content, while Publii renders each root template as a whole
// page that includes the head, navigation and footer partials itself. Post
// and page templates also need Publii's context block, inside which the
// post's or page's values are visible.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "core/engines/publii/publii_base_frame.h"

namespace moxal::publii {

// The includes a frame adds besides head and footer, decided from the
// partial files present at the moment of the write.
struct FrameIncludes {
    std::string navigation;       // the navigation partial's name; empty for none
    bool search_partial = false;  // a search partial to include (not shown by the navigation)
};

// `written_partials`: the partial names written in this conversion; only
// they count when deciding whether the navigation already shows search.
FrameIncludes frame_includes(const std::filesystem::path& partials_dir,
                             const std::set<std::string>& written_partials);

// True when the text already is a page: it includes the head or footer
// partial, or it is a complete document (doctype or <html> first).
bool is_framed_or_document(std::string_view text);

// A page's content that ends (scripts aside) in a footer element of its own,
// a landing page's closing links say: the content without that element, and
// the element as written. nullopt for any other content; a footer inside an
// article or section belongs to that element.
std::optional<std::pair<std::string, std::string>> split_own_footer(std::string_view content);

// The fragment between `{{> head}}`, the navigation and search includes and
// the footer include `footer_partial`. The search include is left out of
// `search.hbs`. Blank text gives an empty body.
// With the template's `base` frame the fragment stands where the template's
// main content stood: inside its main wrapper (unless the fragment opens with
// that wrapper itself), between the body's text before and after it; a post
// or page fragment is put in its context block there, so that the frame's
// includes stay outside it. The navigation include is added only when
// neither the frame nor the fragment includes it.
std::string page_frame(std::string_view text, std::string_view template_path,
                       const FrameIncludes& includes, std::string_view footer_partial,
                       const BaseFrame* base = nullptr);

// Where the run of head, navigation, header and menu includes that opens the
// text ends (with the whitespace around them); 0 when it opens otherwise.
size_t leading_includes_end(std::string_view text);

// "post" for post.hbs, "page" for page.hbs and page-*.hbs, else empty.
std::string context_of(std::string_view template_path);

// The text with its body (between the leading head/navigation includes and
// the trailing footer include) inside `{{#post}}` / `{{#page}}`; unchanged for
// other templates and for text that already opens the block.
std::string context_block(std::string_view text, std::string_view template_path);

}  // namespace moxal::publii
