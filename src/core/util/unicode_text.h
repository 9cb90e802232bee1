// Case changes and letter tests for every script (utf8proc), where names that
// people type become titles or file names. The file formats' own keywords keep
// the ASCII helpers of text.h.
#pragma once

#include <string>
#include <string_view>

namespace moxal::text {

// Each code point lower-cased; invalid UTF-8 bytes are kept as they are.
std::string unicode_lower(std::string_view s);

// The first letter of each run of letters in title case, the others in lower
// case ("über uns" → "Über Uns", "hELLO wORLD" → "Hello World"); everything
// that is not a letter ends a run.
std::string unicode_title(std::string_view s);

// True when every code point of a non-empty name is a letter, a digit or one
// of `extra`.
bool only_letters_digits_or(std::string_view s, std::string_view extra);

}  // namespace moxal::text
