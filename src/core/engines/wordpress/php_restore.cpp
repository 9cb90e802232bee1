#include "core/engines/wordpress/php_restore.h"

#include "core/html/char_refs.h"
#include "core/util/text.h"

namespace moxal::wordpress {

namespace {

constexpr std::string_view kEscapedOpen = "&lt;?";
constexpr std::string_view kEscapedClose = "?&gt;";
constexpr std::string_view kOpen = "<?";
constexpr std::string_view kClose = "?>";

// The length of the known block that starts at `text[0]`, trying each
// closing mark in turn (a block may hold "?>" inside a string literal), or 0.
// `escaped` blocks are compared with their references decoded.
size_t known_block_at(std::string_view text, const PhpBlocks& known, bool escaped,
                      std::string* decoded) {
    const std::string_view close = escaped ? kEscapedClose : kClose;
    // An escaped block is at most a few times longer than its PHP text.
    const size_t limit = escaped ? known.longest() * 6 + 16 : known.longest();
    for (size_t end = text.find(close, 2); end != std::string_view::npos;
         end = text.find(close, end + 1)) {
        size_t length = end + close.size();
        if (length > limit) {
            break;
        }
        std::string_view candidate = text.substr(0, length);
        if (!escaped) {
            if (known.contains(candidate)) {
                return length;
            }
            continue;
        }
        std::string plain = decode_char_refs(candidate);
        if (known.contains(plain)) {
            *decoded = std::move(plain);
            return length;
        }
    }
    return 0;
}

}  // namespace

PhpBlocks::PhpBlocks() {
    add(std::string(kLiteralPhpOpen));
}

const std::string& PhpBlocks::add(const std::string& block) {
    if (block.size() > longest_) {
        longest_ = block.size();
    }
    return *blocks_.insert(block).first;
}

bool PhpBlocks::contains(std::string_view block) const {
    return blocks_.find(std::string(block)) != blocks_.end();
}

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
        i += ref.consumed;
    }
    return out;
}

std::string restore_php(std::string_view text, const PhpBlocks& known) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t next = text.find_first_of("&<", i);
        if (next == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, next - i));
        i = next;
        std::string_view rest = text.substr(i);
        if (rest.starts_with(kEscapedOpen)) {
            std::string decoded;
            if (size_t length = known_block_at(rest, known, true, &decoded)) {
                out += decoded;
                i += length;
                continue;
            }
        } else if (rest.starts_with(kOpen)) {
            size_t length = known_block_at(rest, known, false, nullptr);
            out.append(length > 0 ? rest.substr(0, length) : kLiteralPhpOpen);
            i += length > 0 ? length : kOpen.size();
            continue;
        }
        out += text[i];
        ++i;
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
        for (int n = 0; prefix_.empty() || text::contains(text, prefix_); ++n) {
            prefix_ = "__MOXAL_WP_PHP_" + std::to_string(n) + "_";
        }
    }
    std::string out;
    size_t i = 0;
    for (size_t open = text.find("<?"); open != std::string_view::npos; open = text.find("<?", i)) {
        size_t end = php_block_end(text, open);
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
    if (prefix_.empty()) {
        prefix_ = "__MOXAL_WP_PHP_0_";
    }
    blocks_.push_back(std::move(block));
    return prefix_ + std::to_string(blocks_.size()) + "__";
}

std::string PhpGuard::restore(std::string_view text) const {
    std::string out(text);
    // Each token ends in "__", so token 1 is never found inside token 10.
    for (size_t n = blocks_.size(); n > 0; --n) {
        out = text::replace_all(out, prefix_ + std::to_string(n) + "__", blocks_[n - 1]);
    }
    return out;
}

}  // namespace moxal::wordpress
