/*
 * Lifts PHP blocks out of a text and puts them back later, and decodes character references.
 * PhpGuard::protect finds each block with php_block_end, stores it through token_for and leaves
 * the token in its place; restore needs the same guard, since the prefix and the blocks live
 * there.
 */
#include "core/engines/wordpress/php_restore.h"

#include "core/html/char_refs.h"
#include "core/util/numbered_tokens.h"
#include "core/util/text.h"

namespace moxal::wordpress {

std::string decode_char_refs(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        html::CharRef ref = html::decode_char_ref(text.substr(i + 1), false);
        if (ref.consumed == 0) {
            out += '&';
            continue;
        }
        html::append_char_ref(ref, out);
        // consumed counts from after the "&", which the loop's own ++i steps over. Decoded output
        // is not read again, so "&amp;lt;" gives "&lt;".
        i += ref.consumed;
    }
    return out;
}

}  // namespace moxal::wordpress

namespace moxal::wordpress {

namespace {

// Index just past the end of a quoted literal that opens at `at`, or npos.
size_t skip_literal(std::string_view text, size_t at) {
    const char quote = text[at];
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            // The character after a backslash cannot close the literal. A backslash at the very
            // end runs past the text and gives npos.
            ++i;
        } else if (text[i] == quote) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

size_t php_block_end(std::string_view text, size_t open) {
    size_t i = open + 2;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\'' || c == '"' || c == '`') {
            i = skip_literal(text, i);
            if (i == std::string_view::npos) {
                return i;
            }
        } else if (c == '?' && i + 1 < text.size() && text[i + 1] == '>') {
            return i + 2;
        } else if (c == '#' || (c == '/' && i + 1 < text.size() && text[i + 1] == '/')) {
            // A line comment ends at the line end or at "?>", whichever is first.
            size_t line = text.find('\n', i);
            size_t close = text.find("?>", i);
            if (close != std::string_view::npos &&
                (line == std::string_view::npos || close < line)) {
                return close + 2;
            }
            i = line == std::string_view::npos ? text.size() : line + 1;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t close = text.find("*/", i + 2);
            i = close == std::string_view::npos ? text.size() : close + 2;
        } else {
            ++i;
        }
    }
    return std::string_view::npos;
}

std::string PhpGuard::protect(std::string_view text) {
    if (prefix_.empty()) {
        // The number rises until the text does not contain the prefix. Once chosen it stays,
        // because tokens already handed out carry it.
        for (int n = 0; prefix_.empty() || text::contains(text, prefix_); ++n) {
            prefix_ = "__MOXAL_WP_PHP_" + std::to_string(n) + "_";
        }
    }
    std::string out;
    size_t i = 0;
    for (size_t open = text.find("<?"); open != std::string_view::npos; open = text.find("<?", i)) {
        size_t end = php_block_end(text, open);
        // An unclosed block reaches to the end of the text, as PHP itself reads it.
        if (end == std::string_view::npos) {
            end = text.size();
        }
        out.append(text.substr(i, open - i));
        out += token_for(std::string(text.substr(open, end - open)));
        i = end;
        if (i >= text.size()) {
            break;
        }
    }
    if (i < text.size()) {
        out.append(text.substr(i));
    }
    return out;
}

std::string PhpGuard::token_for(std::string block) {
    // A caller may add a block before protect has chosen a prefix.
    if (prefix_.empty()) {
        prefix_ = "__MOXAL_WP_PHP_0_";
    }
    blocks_.push_back(std::move(block));
    // Numbered after the push, so the first block has number 1.
    return numbered_token(prefix_, blocks_.size());
}

std::string PhpGuard::restore(std::string_view text) const {
    return expand_numbered_tokens(text, prefix_, blocks_);
}

}  // namespace moxal::wordpress
