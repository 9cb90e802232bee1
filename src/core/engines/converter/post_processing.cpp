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
        return _expand_literal_tokens(text);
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
    return _expand_literal_tokens(text);
}

namespace {

bool mentions_asset_root(std::string_view html) {
    for (std::string_view prefix : {"assets/", "images/", "img/", "fonts/", "font/"}) {
        if (text::contains(html, prefix)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string MoxalConverter::_body_pipeline(const std::string& html, bool strip_block_markers) {
    // The text comes from the document tree, so it is already in the tree's
    // written form: a step with nothing to change would parse it and write it
    // back unchanged. Such steps are left out; the text test is conservative
    // (a marker name or asset folder anywhere in the text runs the step).
    std::string out = html;
    if (text::contains(out, if_attr)) {
        out = _apply_conditionals(out);
    }
    if (text::contains(out, loop_attr)) {
        out = _apply_loops(out);
    }
    if (text::contains(out, bind_attr)) {
        out = _apply_binds_in_html(out);
    }
    if (text::contains(out, link_attr) || text::contains(out, "<a")) {
        out = _rewrite_moxal_links(out);
    }
    if (mentions_asset_root(out)) {
        out = _rewrite_asset_urls(out);
    }
    if (strip_block_markers && text::contains(out, block_attr)) {
        out = _strip_all_block_markers(out);
    }
    return out;
}

std::string MoxalConverter::_finish(const std::string& main_html) {
    return _postprocess(adapter_.wrap_main(main_html));
}

}  // namespace moxal
