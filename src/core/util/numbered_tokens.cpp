/*
 * Builds numbered tokens and swaps them back for their texts in one left-to-right scan, copying
 * the text between them unchanged.
 */
#include "core/util/numbered_tokens.h"

namespace moxal {

std::string numbered_token(std::string_view prefix, size_t number) {
    return std::string(prefix) + std::to_string(number) + "__";
}

std::string expand_numbered_tokens(std::string_view text, std::string_view prefix,
                                   const std::vector<std::string>& texts) {
    if (texts.empty() || prefix.empty() || text.find(prefix) == std::string_view::npos) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    for (size_t at = text.find(prefix); at != std::string_view::npos; at = text.find(prefix, i)) {
        size_t digits = at + prefix.size();
        size_t end = digits;
        size_t number = 0;
        // Nine digits at most keep `number` from overflowing; a tenth digit stands where "__" must
        // be, so such a token stays.
        while (end < text.size() && end - digits < 9 && text[end] >= '0' && text[end] <= '9') {
            number = number * 10 + static_cast<size_t>(text[end] - '0');
            ++end;
        }
        out.append(text.substr(i, at - i));
        if (end > digits && text.substr(end, 2) == "__" && number >= 1 && number <= texts.size()) {
            out += texts[number - 1];
            i = end + 2;
        } else {
            // Only the prefix is passed over, so a token right behind it is still found: with
            // prefix "T", "TT1__" keeps one "T" and expands "T1__".
            out.append(text.substr(at, prefix.size()));
            i = at + prefix.size();
        }
    }
    out.append(text.substr(i));
    return out;
}

}  // namespace moxal
