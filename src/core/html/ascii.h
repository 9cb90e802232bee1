// ASCII helpers and a byte-set scanner for the tokenizer's bulk runs.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace moxal::html {

inline bool is_ascii_alpha(char c) {
    return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}
inline bool is_ascii_digit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}
inline bool is_ascii_alnum(char c) {
    return is_ascii_alpha(c) || is_ascii_digit(c);
}
inline bool is_ascii_hex_digit(char c) {
    return is_ascii_digit(c) || static_cast<unsigned char>((c | 0x20) - 'a') < 6;
}
inline bool is_ascii_upper(char c) {
    return static_cast<unsigned char>(c - 'A') < 26;
}
inline char to_ascii_lower(char c) {
    return is_ascii_upper(c) ? static_cast<char>(c | 0x20) : c;
}

// The HTML standard's ASCII whitespace: tab, line feed, form feed, carriage
// return and space.
inline bool is_html_space(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
}

// True when `a` equals `b` with ASCII letters compared case-insensitively.
inline bool ascii_iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (to_ascii_lower(a[i]) != to_ascii_lower(b[i])) {
            return false;
        }
    }
    return true;
}

// A set of bytes, tested with one table look-up.
class ByteSet {
  public:
    constexpr ByteSet(std::initializer_list<char> bytes) {
        for (char c : bytes) {
            member_[static_cast<unsigned char>(c)] = true;
        }
    }
    constexpr bool has(char c) const { return member_[static_cast<unsigned char>(c)]; }

  private:
    bool member_[256] = {};
};

// The first byte in [p, end) that is in `set`, or `end`. Unrolled because
// text runs and attribute values are scanned with it byte by byte.
inline const char* find_first_in(const char* p, const char* end, const ByteSet& set) {
    while (end - p >= 4) {
        if (set.has(p[0])) {
            return p;
        }
        if (set.has(p[1])) {
            return p + 1;
        }
        if (set.has(p[2])) {
            return p + 2;
        }
        if (set.has(p[3])) {
            return p + 3;
        }
        p += 4;
    }
    while (p < end && !set.has(*p)) {
        ++p;
    }
    return p;
}

}  // namespace moxal::html
