// Character references ("&amp;", "&#x80;", the legacy "&copy") decoded as the
// HTML standard's character reference states decode them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/html/entities.h"

namespace moxal::html {

struct CharRef {
    std::size_t consumed = 0;  // bytes after "&"; 0 when "&" stands as written
    std::string_view named;    // the characters of a named reference
    char32_t code_point = 0;   // the character of a numeric reference
};

// Reads the reference that starts right after an "&" at `text`. In attribute
// values a legacy name followed by "=" or an ASCII letter or digit is left as
// written, as the standard asks (so "?a=1&copy=2" keeps its query).
CharRef decode_char_ref(std::string_view text, bool in_attribute);

// Appends the characters of a decoded reference to `out`.
void append_char_ref(const CharRef& ref, std::string& out);

// The entity whose name is the longest prefix of `text` ("notit;" matches
// "not"), or nullptr.
const NamedEntity* match_named_reference(std::string_view text);

// The standard's replacement for the code point of a numeric reference: NUL,
// surrogates and values above U+10FFFF give U+FFFD, 0x80-0x9F go through the
// Windows-1252 table.
char32_t adjust_numeric_reference(char32_t cp);

void append_utf8(char32_t cp, std::string& out);

}  // namespace moxal::html
