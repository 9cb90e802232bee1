// The template's own frame around its main content, read from the scaffold
// layout (the home page with its main content replaced by the placeholder).
// Publii has no base layout: every root template is a whole page, so each is
// framed with what the template's body holds around its main content (the
// main wrapper, comments, the navigation and footer includes), and what
// follows the footer (the template's scripts) goes into the footer partials,
// which close the document.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moxal::publii {

// The placeholder of the main content in the scaffold layout.
inline constexpr std::string_view kLayoutPlaceholder = "{{{text}}}";

struct BaseFrame {
    // The template's opening body tag ("<body id=\"page-top\">").
    std::string body_tag;
    // The body's text before the main wrapper, and the wrapper's tags (both
    // empty when the body itself holds the main content).
    std::string before;
    std::string wrapper_open;
    std::string wrapper_close;
    // The text between the wrapper's end and the footer include (without it).
    std::string after;
    // True when the layout includes a footer partial; the frame then closes
    // with the page's own footer include in its place.
    bool has_footer_include = false;
    // The text after the footer include up to `</body>`: it belongs at the
    // end of every footer partial.
    std::string tail;
};

// The frame of `layout` around `placeholder`; nullopt when the layout has no
// placeholder inside a body.
std::optional<BaseFrame> base_frame(std::string_view layout, std::string_view placeholder);

// True when the text already opens with the wrapper element (same tag, same
// id, same classes): a landing page keeps its own wrapper.
bool opens_with_wrapper(std::string_view text, std::string_view wrapper_open);

}  // namespace moxal::publii
