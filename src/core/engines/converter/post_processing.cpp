// The shared page groups (body pipeline, finishing) and post-processing with
// the raw-HTML tokens.
#include <set>

#include "core/engines/converter/moxal_converter.h"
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

std::string MoxalConverter::_raw_html_replacement_token(std::string replacement) {
    ++_raw_html_replacement_counter;
    std::string token =
        std::string(kTokenPrefix) + std::to_string(_raw_html_replacement_counter) + "__";
    _raw_html_replacements.emplace_back(token, std::move(replacement));
    return token;
}

std::string MoxalConverter::_postprocess(const std::string& input) {
    std::string text = adapter_.postprocess_output(input).value_or(input);
    if (_raw_html_replacements.empty()) {
        return text;
    }
    // Same result as replacing every token in the order the tokens were made,
    // but only the tokens that occur are visited: a conversion may hold
    // thousands of them while one text holds a few. A replacement that brings
    // in a later token has it replaced in its turn, an earlier one stays.
    const int limit = static_cast<int>(_raw_html_replacements.size());
    std::set<int> pending;
    collect_token_numbers(text, 0, limit, pending);
    while (!pending.empty()) {
        int number = *pending.begin();
        pending.erase(pending.begin());
        const auto& [token, replacement] = _raw_html_replacements[number - 1];
        text = text::replace_all(text, token, replacement);
        collect_token_numbers(replacement, number, limit, pending);
    }
    return text;
}

std::string MoxalConverter::_body_pipeline(const std::string& html, bool strip_block_markers) {
    std::string out = _apply_conditionals(html);
    out = _apply_loops(out);
    out = _apply_binds_in_html(out);
    out = _rewrite_moxal_links(out);
    out = _rewrite_asset_urls(out);
    return strip_block_markers ? _strip_all_block_markers(out) : out;
}

std::string MoxalConverter::_finish(const std::string& main_html) {
    return _postprocess(adapter_.wrap_main(main_html));
}

}  // namespace moxal
