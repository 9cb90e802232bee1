// A design token: a name that the style-sheet files refer to as a
// placeholder, and the text that replaces it.
#pragma once

#include <span>

namespace moxal::ui::tokens {

struct Token {
    const char* name;
    const char* value;
};

using TokenTable = std::span<const Token>;

}  // namespace moxal::ui::tokens
