// The element names the tree builder and the serialiser know, each with the
// properties their rules test (void, "special", closes an open p, ...).
// Names outside this list are ordinary elements with no property.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace moxal::html {

// Each property is one bit, so a row in the list below can join several with | and a test is a
// single mask. The row for br holds kVoid | kSpecial | kBreaksOutOfForeign, which is 1 + 2 + 32 =
// 35. The enum is unscoped so that | on two flags gives a plain integer, which goes into the flag
// tables without a cast. Two flags must not share a bit.
enum TagFlag : std::uint32_t {
    // The flag goes by name alone. The serialiser also asks that the element has no children
    // before it writes `<br/>`; a void-named node that was given children gets an ordinary start
    // tag, its content and an end tag, so nothing is dropped.
    kVoid = 1u << 0,                // no content, no end tag
    // Separate from the flags below: dialog closes a p without being special, and button is
    // special without being a scope boundary.
    kSpecial = 1u << 1,             // the standard's "special" category
    // p carries this flag itself, so in `<p>a<p>b` the second start tag ends the first paragraph
    // and the two become siblings.
    kClosesP = 1u << 2,             // its start tag closes an open p
    // Such a search climbs from the current element and gives up at a boundary: from inside a td,
    // a p that is open outside the table is not found. The standard's narrower searches stop at
    // further names, button for one and ol and ul for the other; those rows do not have this flag,
    // since it would cut the default search short as well.
    kScopeBoundary = 1u << 3,       // ends the default "has an element in scope" search
    // The levels share one flag because the standard lets them stand in for each other when
    // closing: `</h2>` ends an open h1.
    kHeading = 1u << 4,             // h1..h6
    // font has no flag in its row because, by the standard, it leaves svg or math only when it has
    // a color, face or size attribute, which a property of the name cannot express.
    kBreaksOutOfForeign = 1u << 5,  // its start tag leaves svg/math content
    // In `<ul><li>a</ul>` the open li is closed this way before the ul. Table parts such as td and
    // tr are not marked: the standard closes those only in its "thorough" variant of the step.
    kImpliedEnd = 1u << 6,          // closed by "generate implied end tags"
    // The serialiser looks at the direct parent of a text node: under script, `a<b` must go out
    // unchanged, as a reader would not turn `&lt;` back there. The text search also tests this
    // flag and passes over the children of such descendants, so a page's text leaves out its
    // scripts, while asking a script node itself still gives its content.
    kRawText = 1u << 7,             // content read and written as written (script, style)
    // Kept apart from kRawText because the output differs: `a<b` in a title is written as `a&lt;b`
    // and reads back as the same text. Title and textarea content also counts in the text of an
    // enclosing node.
    kEscapableRawText = 1u << 8,    // references decoded, no tags (title, textarea)
};

// X(identifier, "name", flags) for every known element name.
#define MOXAL_HTML_KNOWN_TAGS(X)                                                  \
    X(a, "a", 0)                                                                  \
    X(address, "address", kSpecial | kClosesP)                                    \
    X(annotation_xml, "annotation-xml", 0)                                        \
    X(applet, "applet", kSpecial | kScopeBoundary)                                \
    X(area, "area", kVoid | kSpecial)                                             \
    X(article, "article", kSpecial | kClosesP)                                    \
    X(aside, "aside", kSpecial | kClosesP)                                        \
    X(b, "b", kBreaksOutOfForeign)                                                \
    X(base, "base", kVoid | kSpecial)                                             \
    X(basefont, "basefont", kVoid | kSpecial)                                     \
    X(bgsound, "bgsound", kVoid | kSpecial)                                       \
    X(big, "big", kBreaksOutOfForeign)                                            \
    X(blockquote, "blockquote", kSpecial | kClosesP | kBreaksOutOfForeign)        \
    X(body, "body", kSpecial | kBreaksOutOfForeign)                               \
    X(br, "br", kVoid | kSpecial | kBreaksOutOfForeign)                           \
    X(button, "button", kSpecial)                                                 \
    X(caption, "caption", kSpecial | kScopeBoundary)                              \
    X(center, "center", kSpecial | kClosesP | kBreaksOutOfForeign)                \
    X(code, "code", kBreaksOutOfForeign)                                          \
    X(col, "col", kVoid | kSpecial)                                               \
    X(colgroup, "colgroup", kSpecial)                                             \
    X(datalist, "datalist", 0)                                                    \
    X(dd, "dd", kSpecial | kClosesP | kBreaksOutOfForeign | kImpliedEnd)          \
    X(desc, "desc", 0)                                                            \
    X(details, "details", kSpecial | kClosesP)                                    \
    X(dialog, "dialog", kClosesP)                                                 \
    X(dir, "dir", kSpecial | kClosesP)                                            \
    X(div, "div", kSpecial | kClosesP | kBreaksOutOfForeign)                      \
    X(dl, "dl", kSpecial | kClosesP | kBreaksOutOfForeign)                        \
    X(dt, "dt", kSpecial | kClosesP | kBreaksOutOfForeign | kImpliedEnd)          \
    X(em, "em", kBreaksOutOfForeign)                                              \
    X(embed, "embed", kVoid | kSpecial | kBreaksOutOfForeign)                     \
    X(fieldset, "fieldset", kSpecial | kClosesP)                                  \
    X(figcaption, "figcaption", kSpecial | kClosesP)                              \
    X(figure, "figure", kSpecial | kClosesP)                                      \
    X(font, "font", 0)                                                            \
    X(footer, "footer", kSpecial | kClosesP)                                      \
    X(foreignobject, "foreignobject", 0)                                          \
    X(form, "form", kSpecial | kClosesP)                                          \
    X(frame, "frame", kVoid | kSpecial)                                           \
    X(frameset, "frameset", kSpecial)                                             \
    X(h1, "h1", kSpecial | kClosesP | kHeading | kBreaksOutOfForeign)             \
    X(h2, "h2", kSpecial | kClosesP | kHeading | kBreaksOutOfForeign)             \
    X(h3, "h3", kSpecial | kClosesP | kHeading | kBreaksOutOfForeign)             \
    X(h4, "h4", kSpecial | kClosesP | kHeading | kBreaksOutOfForeign)             \
    X(h5, "h5", kSpecial | kClosesP | kHeading | kBreaksOutOfForeign)             \
    X(h6, "h6", kSpecial | kClosesP | kHeading | kBreaksOutOfForeign)             \
    X(head, "head", kSpecial | kBreaksOutOfForeign)                               \
    X(header, "header", kSpecial | kClosesP)                                      \
    X(hgroup, "hgroup", kSpecial | kClosesP)                                      \
    X(hr, "hr", kVoid | kSpecial | kClosesP | kBreaksOutOfForeign)                \
    X(html, "html", kSpecial | kScopeBoundary)                                    \
    X(i, "i", kBreaksOutOfForeign)                                                \
    X(iframe, "iframe", kSpecial)                                                 \
    X(img, "img", kVoid | kSpecial | kBreaksOutOfForeign)                         \
    X(input, "input", kVoid | kSpecial)                                           \
    X(keygen, "keygen", kVoid | kSpecial)                                         \
    X(li, "li", kSpecial | kClosesP | kBreaksOutOfForeign | kImpliedEnd)          \
    X(link, "link", kVoid | kSpecial)                                             \
    X(listing, "listing", kSpecial | kClosesP | kBreaksOutOfForeign)              \
    X(main, "main", kSpecial | kClosesP)                                          \
    X(malignmark, "malignmark", 0)                                                \
    X(marquee, "marquee", kSpecial | kScopeBoundary)                              \
    X(math, "math", 0)                                                            \
    X(menu, "menu", kSpecial | kClosesP | kBreaksOutOfForeign)                    \
    X(meta, "meta", kVoid | kSpecial | kBreaksOutOfForeign)                       \
    X(mglyph, "mglyph", 0)                                                        \
    X(mi, "mi", 0)                                                                \
    X(mn, "mn", 0)                                                                \
    X(mo, "mo", 0)                                                                \
    X(ms, "ms", 0)                                                                \
    X(mtext, "mtext", 0)                                                          \
    X(nav, "nav", kSpecial | kClosesP)                                            \
    X(nobr, "nobr", kBreaksOutOfForeign)                                          \
    X(noembed, "noembed", kSpecial)                                               \
    X(noframes, "noframes", kSpecial)                                             \
    X(noscript, "noscript", kSpecial)                                             \
    X(object, "object", kSpecial | kScopeBoundary)                                \
    X(ol, "ol", kSpecial | kClosesP | kBreaksOutOfForeign)                        \
    X(optgroup, "optgroup", kImpliedEnd)                                          \
    X(option, "option", kImpliedEnd)                                              \
    X(p, "p", kSpecial | kClosesP | kBreaksOutOfForeign | kImpliedEnd)            \
    X(param, "param", kVoid | kSpecial)                                           \
    X(plaintext, "plaintext", kSpecial | kClosesP)                                \
    X(pre, "pre", kSpecial | kClosesP | kBreaksOutOfForeign)                      \
    X(rb, "rb", kImpliedEnd)                                                      \
    X(rp, "rp", kImpliedEnd)                                                      \
    X(rt, "rt", kImpliedEnd)                                                      \
    X(rtc, "rtc", kImpliedEnd)                                                    \
    X(ruby, "ruby", kBreaksOutOfForeign)                                          \
    X(s, "s", kBreaksOutOfForeign)                                                \
    X(script, "script", kSpecial | kRawText)                                      \
    X(search, "search", kSpecial | kClosesP)                                      \
    X(section, "section", kSpecial | kClosesP)                                    \
    X(select, "select", kSpecial)                                                 \
    X(small, "small", kBreaksOutOfForeign)                                        \
    X(source, "source", kVoid | kSpecial)                                         \
    X(span, "span", kBreaksOutOfForeign)                                          \
    X(strike, "strike", kBreaksOutOfForeign)                                      \
    X(strong, "strong", kBreaksOutOfForeign)                                      \
    X(style, "style", kSpecial | kRawText)                                        \
    X(sub, "sub", kBreaksOutOfForeign)                                            \
    X(summary, "summary", kSpecial | kClosesP)                                    \
    X(sup, "sup", kBreaksOutOfForeign)                                            \
    X(svg, "svg", 0)                                                              \
    X(table, "table", kSpecial | kClosesP | kScopeBoundary | kBreaksOutOfForeign) \
    X(tbody, "tbody", kSpecial)                                                   \
    X(td, "td", kSpecial | kScopeBoundary)                                        \
    X(template_, "template", kSpecial | kScopeBoundary)                           \
    X(textarea, "textarea", kSpecial | kEscapableRawText)                         \
    X(tfoot, "tfoot", kSpecial)                                                   \
    X(th, "th", kSpecial | kScopeBoundary)                                        \
    X(thead, "thead", kSpecial)                                                   \
    X(title, "title", kSpecial | kEscapableRawText)                               \
    X(tr, "tr", kSpecial)                                                         \
    X(track, "track", kVoid | kSpecial)                                           \
    X(tt, "tt", kBreaksOutOfForeign)                                              \
    X(u, "u", kBreaksOutOfForeign)                                                \
    X(ul, "ul", kSpecial | kClosesP | kBreaksOutOfForeign)                        \
    X(var, "var", kBreaksOutOfForeign)                                            \
    X(wbr, "wbr", kVoid | kSpecial)                                               \
    X(xmp, "xmp", kSpecial | kClosesP)

// The value doubles as an index into the name and flag tables, which are built from the same list
// in the same order: unknown is 0, a is 1, address is 2. A node keeps this number, and the lookup
// table stores it in 16-bit slots.
enum class Tag : std::uint16_t {
    // Must stay first. The lookup table takes a slot holding 0 as free, and index 0 has an empty
    // name and no flags. Two nodes that are both unknown may still have different names, so those
    // have to be compared by text.
    unknown,
// Only the identifier is used here. It differs from the name where C++ would not accept it:
// template_ for the keyword, annotation_xml for the hyphen.
#define MOXAL_HTML_TAG_ENUM(id, name, flags) id,
    // A name added to the list shifts the number of every later tag, so the numbers hold only
    // within one build. Each expanded row ends in a comma, which lets count_ follow; it comes to
    // the number of rows plus one for unknown.
    MOXAL_HTML_KNOWN_TAGS(MOXAL_HTML_TAG_ENUM)
#undef MOXAL_HTML_TAG_ENUM
        count_
};

// The known tag with this (lower-case) name, or Tag::unknown.
Tag find_tag(std::string_view name);
// The shared name string of a known tag (empty for Tag::unknown): elements
// keep their tag's number instead of a copy of their name.
const std::string& tag_name(Tag tag);
// The properties of each known tag, indexed by Tag; inline because the
// reader and the writer test them for every element.
inline constexpr std::uint32_t kTagFlags[] = {0,
#define MOXAL_HTML_TAG_FLAGS(id, name, flags) (flags),
                                              MOXAL_HTML_KNOWN_TAGS(MOXAL_HTML_TAG_FLAGS)
#undef MOXAL_HTML_TAG_FLAGS
};
// The array takes its length from its initialisers, so this catches an entry added by hand to the
// enum or to the table but not to both.
static_assert(sizeof kTagFlags / sizeof kTagFlags[0] == static_cast<std::size_t>(Tag::count_));
// There is no range check: the tag must be unknown or a listed one. count_ would index one past
// the end.
inline std::uint32_t tag_flags(Tag tag) {
    return kTagFlags[static_cast<std::size_t>(tag)];
}
// Works for any node's tag: text and comments have Tag::unknown, whose flags are 0, so the answer
// is false and callers need not check for an element first.
inline bool tag_has(Tag tag, TagFlag flag) {
    // For hr the flags are 1 + 2 + 4 + 32 = 39: masked with kClosesP (4) that leaves 4, so true;
    // with kHeading (16) it leaves 0, so false.
    return (tag_flags(tag) & flag) != 0;
}

}  // namespace moxal::html
