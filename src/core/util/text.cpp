/*
 * Byte-level helpers for trimming, comparing, splitting and joining strings, followed by the UTF-8
 * checks and encoder. The functions keep no state between calls, and those that return text build
 * a new string, except trim_view, which returns a view into its argument. Case and blank handling
 * touches ASCII bytes only; as each byte of a multi-byte UTF-8 sequence has its high bit set, such
 * sequences pass through unchanged.
 */
#include "core/util/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace moxal::text {

bool is_ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result points into the bytes of `s` and is valid only as long as they are. For blank-only
// input the first loop moves b up to e, the second stops at once, and the view is empty.
std::string_view trim_view(std::string_view s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && is_ascii_space(s[b])) {
        ++b;
    }
    while (e > b && is_ascii_space(s[e - 1])) {
        --e;
    }
    return s.substr(b, e - b);
}

std::string trim(std::string_view s) {
    return std::string(trim_view(s));
}

std::string to_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string to_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Folding byte by byte avoids the two copies that to_lower would make.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.starts_with(prefix);
}
bool ends_with(std::string_view s, std::string_view suffix) {
    return s.ends_with(suffix);
}

bool iends_with(std::string_view s, std::string_view suffix) {
    // The size test has to come first: for a shorter `s` the unsigned subtraction would wrap and
    // substr would throw.
    return s.size() >= suffix.size() && iequals(s.substr(s.size() - suffix.size()), suffix);
}

bool contains(std::string_view s, std::string_view needle) {
    return s.find(needle) != std::string_view::npos;
}

std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t pos = s.find(sep, start);
        if (pos == std::string_view::npos) {
            // The rest after the last separator is a piece even when empty: "a,,b," split on ','
            // gives "a", "", "b", "", and an empty input gives one empty piece.
            parts.emplace_back(s.substr(start));
            return parts;
        }
        parts.emplace_back(s.substr(start, pos - start));
        start = pos + 1;
    }
}

std::vector<std::string> split_whitespace(std::string_view s) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && is_ascii_space(s[i])) {
            ++i;
        }
        size_t start = i;
        while (i < s.size() && !is_ascii_space(s[i])) {
            ++i;
        }
        // Trailing blanks leave start and i both at the end; without this test they would add an
        // empty piece.
        if (i > start) {
            parts.emplace_back(s.substr(start, i - start));
        }
    }
    return parts;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += sep;
        }
        out += parts[i];
    }
    return out;
}

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
    // An empty `from` is found at every position without moving start on, so the loop below would
    // never end.
    if (from.empty()) {
        return std::string(s);
    }
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t pos = s.find(from, start);
        if (pos == std::string_view::npos) {
            out += s.substr(start);
            return out;
        }
        out += s.substr(start, pos - start);
        out += to;
        // The search goes on behind the match in `s`, so text inserted from `to` is not searched
        // again and matches do not overlap: "aaa" with "aa" replaced by "b" gives "ba".
        start = pos + from.size();
    }
}

bool is_valid_utf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        // Pages are mostly ASCII: eight bytes without a high bit are skipped
        // at once.
        while (end - p >= 8) {
            std::uint64_t word;
            // Copied because p need not be aligned for a 64-bit read.
            std::memcpy(&word, p, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0) {
                break;
            }
            p += 8;
        }
        if (p == end) {
            break;
        }
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int len;
        char32_t cp;
        // The smallest value that needs this many bytes; anything lower is an overlong form. C0 80
        // decodes to 0, which is below 0x80, and is refused.
        char32_t min;
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // Tested before the continuation bytes are read, so a sequence cut off by the end of the
        // text fails instead of being read past it.
        if (end - p < len) {
            return false;
        }
        for (int i = 1; i < len; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        p += len;
    }
    return true;
}

// The lead byte marks the length and holds the top bits; each further byte carries six bits.
// U+00E9 takes the two-byte branch: 0xC0 | 0x03 is C3, then 0x80 | 0x29 is A9.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t utf8_length(std::string_view s) {
    // Counts the bytes that do not continue a sequence, which is one for each code point in valid
    // text.
    return static_cast<size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace moxal::text
