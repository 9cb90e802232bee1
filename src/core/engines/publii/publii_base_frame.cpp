/*
 * Cuts a layout page at its placeholder into the pieces that can later be set around other
 * content. The text between the opening body tag and the placeholder, and the text from there to
 * the last closing body tag, are first held as views into the layout. A tag pair that directly
 * encloses the placeholder moves out of both into the wrapper fields, and what follows is then
 * split at the last footer include. The second function compares only first start tags, so a
 * caller can tell whether a text already brings that wrapper.
 */
#include "core/engines/publii/publii_base_frame.h"

#include <algorithm>
#include <vector>

#include "core/html/node.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::publii {

namespace {

constexpr size_t npos = std::string_view::npos;

// The position of the last `</body>` (any case), or npos.
size_t last_body_close(std::string_view text) {
    // The position found in this copy is applied to the original text, so lowering must not change
    // the byte length.
    std::string lower = text::to_lower(text);
    return lower.rfind("</body>");
}

struct OpenTag {
    std::string tag;
    std::string id;
    std::vector<std::string> classes;
};

// The first start tag of the text (after whitespace), read as an element.
std::optional<OpenTag> first_open_tag(std::string_view text) {
    // The tag must come first: leading text or a comment gives no match.
    static const Regex open_re(R"(\A\s*<([A-Za-z][\w-]*)\b[^>]*>)");
    RegexMatch m;
    if (!open_re.match_prefix(text, &m)) {
        return std::nullopt;
    }
    auto doc = html::Document::parse(m.str(0));
    std::vector<html::Node*> top = doc->root()->element_children();
    if (top.empty()) {
        return std::nullopt;
    }
    return OpenTag{top[0]->tag(), top[0]->attr_or("id"), top[0]->class_list()};
}

}  // namespace

std::optional<BaseFrame> base_frame(std::string_view layout, std::string_view placeholder) {
    static const Regex body_re(R"(<body\b[^>]*>)", Regex::IgnoreCase);
    static const Regex wrapper_open_re(R"(<([A-Za-z][\w-]*)\b[^>]*>\s*\z)");
    static const Regex footer_re(R"({{>\s*footer[\w-]*\s*}})");
    // An empty placeholder would be found at position 0, so it counts as absent.
    size_t at = placeholder.empty() ? npos : layout.find(placeholder);
    RegexMatch body;
    // A placeholder directly after the body tag is accepted; one before the tag's end would make
    // the length at - body.end(0) wrap around.
    if (at == npos || !body_re.search(layout, &body) || body.end(0) > at) {
        return std::nullopt;
    }
    BaseFrame frame;
    frame.body_tag = body.str(0);
    std::string_view before = layout.substr(body.end(0), at - body.end(0));
    std::string_view after = layout.substr(at + placeholder.size());
    // Without a closing body tag npos loses to the size, and all the text stays.
    after = after.substr(0, std::min(after.size(), last_body_close(after)));

    // The element around the placeholder is the main wrapper; the body itself
    // is none.
    RegexMatch open;
    if (wrapper_open_re.search(before, &open) && !text::iequals(open.group(1), "body")) {
        // Both tags must touch the placeholder, blanks aside: in `<main>{{{text}}}<aside>` no
        // wrapper is taken, and `<main>` stays in the text before.
        const Regex close_re(R"(\A\s*</)" + Regex::escape(open.str(1)) + R"(\s*>)",
                             Regex::IgnoreCase);
        RegexMatch close;
        if (close_re.match_prefix(after, &close)) {
            frame.wrapper_open = text::trim(open.group(0));
            frame.wrapper_close = text::trim(close.group(0));
            before = before.substr(0, open.start(0));
            after = after.substr(close.end(0));
        }
    }
    frame.before = text::trim(before);

    std::vector<RegexMatch> footers = footer_re.find_all(after);
    if (footers.empty()) {
        frame.after = text::trim(after);
        return frame;
    }
    // Earlier footer includes stay in `after`; only the last one is cut out.
    const RegexMatch& footer = footers.back();
    frame.has_footer_include = true;
    frame.after = text::trim(after.substr(0, footer.start(0)));
    frame.tail = text::trim(after.substr(footer.end(0)));
    return frame;
}

bool opens_with_wrapper(std::string_view text, std::string_view wrapper_open) {
    // An empty wrapper_open gives no tag, hence false.
    std::optional<OpenTag> wrapper = first_open_tag(wrapper_open);
    std::optional<OpenTag> first = first_open_tag(text);
    return wrapper && first && wrapper->tag == first->tag && wrapper->id == first->id &&
           wrapper->classes == first->classes;
}

}  // namespace moxal::publii
