// Post-processing: the adapter's fix-up, then the raw-HTML tokens, then the
// literal tokens.
#include <set>

#include "core/engines/converter/page_rewriter.h"
#include "core/util/text.h"

namespace moxal {

namespace {

constexpr std::string_view kTokenPrefix = "__MOXAL_RAW_HTML_";

// Token numbers found in `text` that are greater than `above`.
void collect_token_numbers(std::string_view text, int above, int limit, std::set<int>& out) {
    for (size_t pos = text.find(kTokenPrefix); pos != std::string_view::npos;
         pos = text.find(kTokenPrefix, pos + 1)) {
        size_t digits = pos + kTokenPrefix.size();
        size_t end = digits;
        long value = 0;
        while (end < text.size() && end - digits < 9 && text[end] >= '0' && text[end] <= '9') {
            value = value * 10 + (text[end] - '0');
            ++end;
        }
        if (end > digits && text.substr(end, 2) == "__" && value > above && value <= limit) {
            out.insert(static_cast<int>(value));
        }
    }
}

}  // namespace

std::string PageRewriter::raw_html_replacement_token(std::string replacement) {
    std::string token =
        std::string(kTokenPrefix) + std::to_string(raw_html_replacements_.size() + 1) + "__";
    raw_html_replacements_.emplace_back(token, std::move(replacement));
    return token;
}

std::string PageRewriter::postprocess(const std::string& input) {
    std::string text = adapter_.postprocess_output(input).value_or(input);
    if (raw_html_replacements_.empty()) {
        return _expand_literal_tokens(text);
    }
    // Same result as replacing every token in the order the tokens were made,
    // but only the tokens that occur are visited: a conversion may hold
    // thousands of them while one text holds a few. A replacement that brings
    // in a later token has it replaced in its turn, an earlier one stays.
    const int limit = static_cast<int>(raw_html_replacements_.size());
    std::set<int> pending;
    collect_token_numbers(text, 0, limit, pending);
    while (!pending.empty()) {
        int number = *pending.begin();
        pending.erase(pending.begin());
        const auto& [token, replacement] = raw_html_replacements_[number - 1];
        text = text::replace_all(text, token, replacement);
        collect_token_numbers(replacement, number, limit, pending);
    }
    return _expand_literal_tokens(text);
}

}  // namespace moxal
