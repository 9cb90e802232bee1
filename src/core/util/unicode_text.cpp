/*
 * Changes the case of UTF-8 text in any script and tests names for permitted characters, using
 * utf8proc. The public functions share one walker that decodes the string and hands each code
 * point with its raw bytes to a callback, while state such as "the previous one was a letter"
 * lives in variables the callback captures. Invalid bytes arrive as -1, so a callback has to rule
 * out negative values before it treats the number as a character.
 */
#include "core/util/unicode_text.h"

#include <utf8proc.h>

namespace moxal::text {

namespace {

// Walks the code points of `s`; an invalid byte comes back as -1 with length 1.
template <typename Visit>
void for_each_code_point(std::string_view s, Visit visit) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
    std::size_t at = 0;
    while (at < s.size()) {
        utf8proc_int32_t cp = -1;
        utf8proc_ssize_t length =
            utf8proc_iterate(bytes + at, static_cast<utf8proc_ssize_t>(s.size() - at), &cp);
        // Malformed input gives a negative error code; stepping on by one byte keeps the walk
        // moving and lets decoding resume at the next byte.
        if (length <= 0) {
            cp = -1;
            length = 1;
        }
        visit(cp, s.substr(at, static_cast<std::size_t>(length)));
        at += static_cast<std::size_t>(length);
    }
}

void append_code_point(std::string& out, utf8proc_int32_t cp) {
    utf8proc_uint8_t buffer[4];
    utf8proc_ssize_t length = utf8proc_encode_char(cp, buffer);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

bool is_letter(utf8proc_int32_t cp) {
    // Digits and combining marks belong to other categories, so both end a run of letters in
    // unicode_title.
    switch (utf8proc_category(cp)) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string unicode_lower(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for_each_code_point(s, [&](utf8proc_int32_t cp, std::string_view raw) {
        if (cp < 0) {
            out.append(raw);
        } else {
            append_code_point(out, utf8proc_tolower(cp));
        }
    });
    return out;
}

std::string unicode_title(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    bool after_letter = false;
    for_each_code_point(s, [&](utf8proc_int32_t cp, std::string_view raw) {
        if (cp < 0 || !is_letter(cp)) {
            out.append(raw);
            after_letter = false;
            return;
        }
        append_code_point(out, after_letter ? utf8proc_tolower(cp) : utf8proc_totitle(cp));
        after_letter = true;
    });
    return out;
}

bool only_letters_digits_or(std::string_view s, std::string_view extra) {
    bool ok = !s.empty();
    for_each_code_point(s, [&](utf8proc_int32_t cp, std::string_view raw) {
        bool digit = cp >= '0' && cp <= '9';
        // Only one-byte code points can be listed; raw[0] of a longer one would be just its lead
        // byte.
        bool listed = raw.size() == 1 && extra.find(raw[0]) != std::string_view::npos;
        // The walk cannot stop early, so `ok` stays false after the first failure.
        ok = ok && cp >= 0 && (digit || listed || is_letter(cp));
    });
    return ok;
}

}  // namespace moxal::text
