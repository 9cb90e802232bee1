// PHP literals for text that comes from the template or the manifest. Every
// value the WordPress back-end writes into PHP code goes through one of these,
// so that a quote, backslash, dollar sign or comment end in a name or label
// stays text and can never end the literal and become code.
#pragma once

#include <string>
#include <string_view>

namespace moxal::wordpress {

// The inside of a single-quoted PHP string: each backslash and single quote
// preceded by a backslash.
std::string php_sq_escape(std::string_view text);
// A whole single-quoted PHP string: '…'.
std::string php_sq(std::string_view text);
// A whole double-quoted PHP string: each backslash, double quote and dollar
// sign preceded by a backslash, every other character unchanged.
std::string php_dq(std::string_view text);
// `null` for an empty text, else the double-quoted string.
std::string php_dq_or_null(std::string_view text);
// Text for inside a /* … */ comment: "*/" cannot close the comment early and
// line breaks become spaces (header fields are read line by line).
std::string php_comment_text(std::string_view text);
// The inside of a preg_replace replacement written in a single-quoted string:
// "\" and "$" are escaped for preg first, so a class name stays literal text.
std::string preg_replacement_escape(std::string_view text);

}  // namespace moxal::wordpress
