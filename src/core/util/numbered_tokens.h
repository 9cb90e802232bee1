// Placeholder tokens that stand for texts while a document goes through steps
// that must not read them: `PREFIX` + a number from 1 + "__".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace moxal {

// The token that stands for the `number`th text (counted from 1).
std::string numbered_token(std::string_view prefix, size_t number);

// Every token of `text` replaced by the text it stands for, in one pass: a
// replacement is never read again, so text that looks like a token stays as
// it is. A token without a text (its number out of range) stays too.
std::string expand_numbered_tokens(std::string_view text, std::string_view prefix,
                                   const std::vector<std::string>& texts);

}  // namespace moxal
