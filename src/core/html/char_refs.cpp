#include "core/html/char_refs.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/html/ascii.h"

namespace moxal::html {

namespace {

// Longest legacy name ("frac34", "middot") and longest name of all
// ("CounterClockwiseContourIntegral;").
constexpr std::size_t kMaxLegacyName = 6;
constexpr std::size_t kMaxName = 32;
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kTooLarge = 0x110000;

// Every name (legacy forms included) in an open-addressing hash table: text
// full of "&nbsp;" and "&amp;" looks names up often.
class EntityIndex {
  public:
    EntityIndex() {
        const std::span<const NamedEntity> all = named_entities();
        for (std::size_t i = 0; i < all.size(); ++i) {
            std::size_t slot = hash(all[i].name);
            while (slots_[slot] != kEmpty) {
                slot = (slot + 1) & kMask;
            }
            slots_[slot] = static_cast<std::uint16_t>(i);
        }
    }

    const NamedEntity* find(std::string_view name) const {
        const std::span<const NamedEntity> all = named_entities();
        for (std::size_t slot = hash(name);; slot = (slot + 1) & kMask) {
            const std::uint16_t i = slots_[slot];
            if (i == kEmpty) {
                return nullptr;
            }
            if (all[i].name == name) {
                return &all[i];
            }
        }
    }

  private:
    static constexpr std::size_t kSize = 8192;  // a power of two, > 3x the names
    static constexpr std::size_t kMask = kSize - 1;
    static constexpr std::uint16_t kEmpty = 0xFFFF;

    static std::size_t hash(std::string_view name) {
        std::uint32_t h = 2166136261u;  // FNV-1a
        for (char c : name) {
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        }
        return h & kMask;
    }

    std::array<std::uint16_t, kSize> slots_ = make_empty();

    static std::array<std::uint16_t, kSize> make_empty() {
        std::array<std::uint16_t, kSize> a;
        a.fill(kEmpty);
        return a;
    }
};

const NamedEntity* find_exact(std::string_view name) {
    static const EntityIndex index;
    return index.find(name);
}

// The standard's table for numeric references to 0x80-0x9F (Windows-1252);
// 0 marks the five code points that stay as they are.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Numeric character reference state and what follows it: `text` starts
// after "&#".
CharRef decode_numeric(std::string_view text) {
    std::size_t i = 0;
    bool hex = !text.empty() && (text[0] == 'x' || text[0] == 'X');  // U+0078, U+0058
    i += hex ? 1 : 0;
    const std::size_t digits_start = i;
    char32_t value = 0;
    for (; i < text.size() && (hex ? is_ascii_hex_digit(text[i]) : is_ascii_digit(text[i])); ++i) {
        const char c = text[i];
        const unsigned digit = is_ascii_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
        value = std::min<char32_t>(value * (hex ? 16 : 10) + digit, kTooLarge);
    }
    if (i == digits_start) {
        return {};  // absence of digits: "&#" and "&#x" stay as written
    }
    if (i < text.size() && text[i] == ';') {
        ++i;  // a missing ";" is an error, but the reference still counts
    }
    return CharRef{i + 1, {}, adjust_numeric_reference(value)};  // + 1 for the "#"
}

}  // namespace

const NamedEntity* match_named_reference(std::string_view text) {
    std::size_t run = 0;
    while (run < text.size() && run < kMaxName && is_ascii_alnum(text[run])) {
        ++run;
    }
    // Every name is letters and digits, plus a final ";" for all but the
    // legacy ones: a run followed by ";" can only match in full, and
    // anything shorter can only be a legacy name.
    if (run < text.size() && text[run] == ';') {
        if (const NamedEntity* e = find_exact(text.substr(0, run + 1))) {
            return e;
        }
    }
    for (std::size_t len = std::min(run, kMaxLegacyName); len >= 2; --len) {
        // Without ";" only the legacy forms are in the table.
        if (const NamedEntity* e = find_exact(text.substr(0, len))) {
            return e;
        }
    }
    return nullptr;
}

char32_t adjust_numeric_reference(char32_t cp) {
    if (cp == 0 || cp >= kTooLarge || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return kReplacement;
    }
    if (cp >= 0x80 && cp <= 0x9F && kWindows1252[cp - 0x80] != 0) {
        return kWindows1252[cp - 0x80];
    }
    return cp;
}

CharRef decode_char_ref(std::string_view text, bool in_attribute) {
    if (text.empty()) {
        return {};
    }
    if (text[0] == '#') {  // U+0023 NUMBER SIGN (#)
        return decode_numeric(text.substr(1));
    }
    if (!is_ascii_alnum(text[0])) {
        return {};
    }
    // Named character reference state.
    const NamedEntity* e = match_named_reference(text);
    if (e == nullptr) {
        return {};  // ambiguous ampersand: the letters stay as written
    }
    const std::size_t len = e->name.size();
    if (in_attribute && e->name.back() != ';' && len < text.size() &&
        (text[len] == '=' || is_ascii_alnum(text[len]))) {
        return {};  // historical reasons: "&copy=" in a URL query is kept
    }
    return CharRef{len, e->value, 0};
}

void append_char_ref(const CharRef& ref, std::string& out) {
    if (!ref.named.empty()) {
        out.append(ref.named);
    } else {
        append_utf8(ref.code_point, out);
    }
}

void append_utf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace moxal::html
