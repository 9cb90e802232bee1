// Template text that Astro prints exactly as written.
//
// Astro reads "{" and "}" in text as the bounds of an expression, and mixing
// text and expressions inside title or code elements breaks its reading of
// the page: such text becomes one string expression. The component text
// preparation then decodes the character references that the tree wrote for
// the code the conversion inserted ("&lt;Header /&gt;") and unquotes
// `attr="{…}"`; a quoted value is a literal string in Astro, so an attribute
// value, a script or style body or a comment of the template keeps its text
// and is set between two marks (private-use characters) that those steps
// skip and that are dropped as the file is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/engines/engine_adapter.h"

namespace moxal::astro {

inline constexpr std::string_view kLiteralOpen = "\xEE\x80\x80";   // U+E000
inline constexpr std::string_view kLiteralClose = "\xEE\x80\x81";  // U+E001

// A piece that holds a brace, a reference that the decoding would turn into
// markup or into another reference, "%7B" / "%7D" or a mark: text as `{"…"}`
// (the text it shows, in a JavaScript string), anything else marked. nullopt
// for any other piece.
std::optional<std::string> escape_literal(const LiteralPiece& piece);

// The text without the marks.
std::string drop_literal_marks(std::string_view text);

}  // namespace moxal::astro
