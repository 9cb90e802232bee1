// ASCII helpers and a byte-set scanner for the tokenizer's bulk runs.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A set of a few bytes: tested with one table look-up per byte, and scanned
// sixteen bytes at a time by comparing with each member.
class ByteSet {
  public:
    static constexpr std::size_t kMaxMembers = 12;

    constexpr ByteSet(std::initializer_list<char> bytes) {
        for (char c : bytes) {
            member_[static_cast<unsigned char>(c)] = true;
            if (count_ < kMaxMembers) {
                list_[count_] = c;
            }
            ++count_;
        }
    }
    constexpr bool has(char c) const { return member_[static_cast<unsigned char>(c)]; }
    constexpr std::size_t size() const { return count_; }
    constexpr char at(std::size_t i) const { return list_[i]; }

  private:
    bool member_[256] = {};
    char list_[kMaxMembers] = {};
    std::size_t count_ = 0;
};

// The first byte in [p, end) that is in `set`, or `end`. Text runs, attribute
// values and output escapes are found with it, so long runs are compared
// sixteen bytes at a time.
inline const char* find_first_in(const char* p, const char* end, const ByteSet& set) {
#if defined(__SSE2__)
    if (set.size() <= ByteSet::kMaxMembers) {
        while (end - p >= 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i hits = _mm_setzero_si128();
            for (std::size_t i = 0; i < set.size(); ++i) {
                hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, _mm_set1_epi8(set.at(i))));
            }
            const int mask = _mm_movemask_epi8(hits);
            if (mask != 0) {
                return p + __builtin_ctz(static_cast<unsigned>(mask));
            }
            p += 16;
        }
    }
#endif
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
