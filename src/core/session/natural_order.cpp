/*
 * Compares two strings in one parallel pass, taking digit runs as whole numbers and other
 * characters singly.
 */
#include "core/session/natural_order.h"

namespace moxal::session {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

char fold(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The digit run starting at `at`, without its leading zeros.
std::string_view digit_run(std::string_view text, size_t at, size_t& end) {
    end = at;
    while (end < text.size() && is_digit(text[end])) {
        ++end;
    }
    size_t start = at;
    // Stops before the last digit, so "000" gives "0" and not an empty run.
    while (start + 1 < end && text[start] == '0') {
        ++start;
    }
    return text.substr(start, end - start);
}

}  // namespace

int natural_compare(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            size_t end_a = 0;
            size_t end_b = 0;
            const std::string_view run_a = digit_run(a, i, end_a);
            const std::string_view run_b = digit_run(b, j, end_b);
            // Without leading zeros the longer run is the larger number.
            if (run_a.size() != run_b.size()) {
                return run_a.size() < run_b.size() ? -1 : 1;
            }
            // At equal length, text order is numeric order, so nothing is converted and a long run
            // cannot overflow.
            if (const int order = run_a.compare(run_b); order != 0) {
                return order;
            }
            // The ends count the leading zeros too, so the positions may drift apart: after "a007"
            // and "a7" they are 4 and 2.
            i = end_a;
            j = end_b;
            continue;
        }
        const char x = fold(a[i]);
        const char y = fold(b[j]);
        if (x != y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
        }
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size()) {
        // The name that ran out first is a prefix of the other in this order and sorts before it.
        return i < a.size() ? 1 : -1;
    }
    // Reached by pairs such as "A1" and "a01", which differ only in case or leading zeros.
    const int bytes = a.compare(b);
    return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

}  // namespace moxal::session
