/*
 * Recognizes how a sample date is written and turns that pattern into an engine's format string.
 * The sample is cut into runs of digits, letters and separators, which must form three fields with
 * a separator between each two. A word among the fields leads to the month-name reading, otherwise
 * the numbers alone decide the order. The resulting DateFormat keeps the separators as literal
 * parts, and date_format_string later replaces each field with a directive. Only the pattern is
 * kept, not the date itself.
 */
#include "core/engines/date_format.h"

#include <array>
#include <cctype>

#include "core/util/text.h"

namespace moxal {

namespace {

// In calendar order, since the index plus one is the month number, and in lower case to match the
// lowered word. The first three letters differ for all twelve.
constexpr std::array<std::string_view, 12> kMonthNames{
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};

bool is_separator(char c) {
    return c == ' ' || c == ',' || c == '.' || c == '/' || c == '-';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A run of digits, a run of letters, or a run of separators.
struct Token {
    enum Kind { number, word, separator } kind;
    std::string text;
};

// Cuts "March 4, 2025" into "March", " ", "4", ", " and "2025". Neighbouring separators form one
// token, so the comma and space stay together. Any other character, such as a colon or a non-ASCII
// letter, makes the whole sample unrecognized.
std::optional<std::vector<Token>> tokenize(std::string_view sample) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < sample.size();) {
        char c = sample[i];
        Token::Kind kind;
        bool (*same)(char);
        if (is_digit(c)) {
            kind = Token::number;
            same = is_digit;
        } else if (is_letter(c)) {
            kind = Token::word;
            same = is_letter;
        } else if (is_separator(c)) {
            kind = Token::separator;
            same = is_separator;
        } else {
            return std::nullopt;
        }
        size_t end = i;
        // The character at i passes its own test, so each token has at least one character and the
        // outer loop moves on.
        while (end < sample.size() && same(sample[end])) {
            ++end;
        }
        tokens.push_back({kind, std::string(sample.substr(i, end - i))});
        i = end;
    }
    return tokens;
}

// The month a word names (full or its first three letters), 1 to 12.
std::optional<std::pair<int, bool>> month_of_word(const std::string& word) {
    std::string lower = text::to_lower(word);
    for (size_t i = 0; i < kMonthNames.size(); ++i) {
        // The full name is tested first, so "May", which is also its own three-letter form, counts
        // as a full name.
        if (lower == kMonthNames[i]) {
            return std::pair{static_cast<int>(i) + 1, false};
        }
        if (lower == kMonthNames[i].substr(0, 3)) {
            return std::pair{static_cast<int>(i) + 1, true};
        }
    }
    return std::nullopt;
}

// A number of one or two digits as written: its value and whether its
// padding is known (one digit, or a leading zero) and which it is.
struct Small {
    int value = 0;
    std::optional<bool> padded;
};

// Callers pass one or two digits, which keeps std::stoi within range. "4" is known to be unpadded
// and "04" padded; "12" looks the same either way and stays undecided.
Small small_number(const std::string& digits) {
    Small n{std::stoi(digits), std::nullopt};
    if (digits.size() == 1) {
        n.padded = false;
    } else if (digits[0] == '0') {
        n.padded = true;
    }
    return n;
}

DatePart field(DateField f) {
    return DatePart{f, {}};
}

DatePart literal(std::string text) {
    return DatePart{std::nullopt, std::move(text)};
}

// Fields of a date with numbers only: which of the two small numbers is the
// day, given the separator that stands between the numbers.
std::optional<DateFormat> numeric_date(const std::vector<Token>& t) {
    // number sep number sep number
    const std::string& a = t[0].text;
    const std::string& b = t[2].text;
    const std::string& c = t[4].text;
    // One slash, hyphen or period, the same twice: "04/03/2025", "2025-03-04".
    const std::string& sep = t[1].text;
    // Mixed separators, as in "04/03-2025", and runs such as ", " are turned down here.
    if (sep != t[3].text || sep.size() != 1 || sep == " " || sep == ",") {
        return std::nullopt;
    }
    // Exactly one end must have four digits and the other two numbers at most two, so "04/03/25"
    // is not recognized. These limits also meet what small_number needs.
    bool year_first = a.size() == 4 && b.size() <= 2 && c.size() <= 2;
    bool year_last = c.size() == 4 && a.size() <= 2 && b.size() <= 2;
    if (!year_first && !year_last) {
        return std::nullopt;
    }
    Small first = small_number(year_first ? b : a);
    Small second = small_number(year_first ? c : b);
    bool day_first;
    if (year_first) {
        day_first = false;  // year, month, day
    } else if (first.value > 12) {
        day_first = true;
    } else if (second.value > 12) {
        day_first = false;
    } else {
        // Both numbers could be a month: "04.03.2025" is read as 4 March, "04/03/2025" as April 3.
        day_first = sep == ".";
    }
    const Small& day = day_first ? first : second;
    const Small& month = day_first ? second : first;
    // A first number above 12 was taken as the day, so "13/13/2025" fails here on its month. Month
    // lengths are not checked, since only the pattern matters.
    if (month.value < 1 || month.value > 12 || day.value < 1 || day.value > 31) {
        return std::nullopt;
    }
    // A number that shows its padding keeps it; an undecided one follows the other. In "12/5/2025"
    // the 5 is unpadded, so the month is too; in "25/12/2025" neither shows it and both become
    // padded.
    bool padded = day.padded.value_or(month.padded.value_or(true));
    bool month_padded = month.padded.value_or(padded);
    DatePart day_part = field(day.padded.value_or(padded) ? DateField::day_padded : DateField::day);
    DatePart month_part = field(month_padded ? DateField::month_padded : DateField::month);
    DateFormat format;
    if (year_first) {
        format.parts = {field(DateField::year), literal(t[1].text), month_part, literal(t[3].text),
                        day_part};
    } else {
        format.parts = {day_first ? day_part : month_part, literal(t[1].text),
                        day_first ? month_part : day_part, literal(t[3].text),
                        field(DateField::year)};
    }
    return format;
}

// Fields of a date with a month name and two numbers (a day and a four-digit
// year) in any order.
std::optional<DateFormat> named_month_date(const std::vector<Token>& t) {
    DateFormat format;
    // Each field may appear once: a second month name, year or day ends in nullopt, as does an
    // unknown word or a three-digit number.
    bool seen_month = false, seen_day = false, seen_year = false;
    for (const Token& token : t) {
        if (token.kind == Token::separator) {
            format.parts.push_back(literal(token.text));
        } else if (token.kind == Token::word) {
            std::optional<std::pair<int, bool>> month = month_of_word(token.text);
            if (!month || seen_month) {
                return std::nullopt;
            }
            seen_month = true;
            format.parts.push_back(
                field(month->second ? DateField::month_abbr : DateField::month_name));
        } else if (token.text.size() == 4 && !seen_year) {
            seen_year = true;
            format.parts.push_back(field(DateField::year));
        } else if (token.text.size() <= 2 && !seen_day) {
            Small day = small_number(token.text);
            if (day.value < 1 || day.value > 31) {
                return std::nullopt;
            }
            seen_day = true;
            format.parts.push_back(
                field(day.padded.value_or(false) ? DateField::day_padded : DateField::day));
        } else {
            return std::nullopt;
        }
    }
    if (!seen_month || !seen_day || !seen_year) {
        return std::nullopt;
    }
    return format;
}

}  // namespace

DateFormat DateFormat::long_form() {
    return DateFormat{{field(DateField::month_name), literal(" "), field(DateField::day),
                       literal(", "), field(DateField::year)}};
}

DateFormat DateFormat::iso() {
    return DateFormat{{field(DateField::year), literal("-"), field(DateField::month_padded),
                       literal("-"), field(DateField::day_padded)}};
}

std::optional<DateFormat> detect_date_format(std::string_view sample) {
    // Line breaks and repeated blanks from the page's markup become single spaces, so they do not
    // end up in the literal parts.
    std::vector<std::string> words = text::split_whitespace(sample);
    std::optional<std::vector<Token>> tokens = tokenize(text::join(words, " "));
    if (!tokens || tokens->size() != 5) {
        return std::nullopt;  // three fields with a separator between each two
    }
    const std::vector<Token>& t = *tokens;
    for (size_t i = 0; i < t.size(); ++i) {
        // Fields sit at positions 0, 2 and 4. "4th March 2025" also has more than five tokens and
        // was already refused above.
        bool want_separator = i % 2 == 1;
        if ((t[i].kind == Token::separator) != want_separator) {
            return std::nullopt;
        }
    }
    for (size_t i : {0u, 2u, 4u}) {
        if (t[i].kind == Token::word) {
            return named_month_date(t);
        }
    }
    return numeric_date(t);
}

DateFormat date_format_for_sample(std::string_view sample) {
    return detect_date_format(sample).value_or(DateFormat::long_form());
}

// Joins the parts in order: the long form with kStrftimeDirectives gives "%B %-d, %Y". Literal
// text is copied without escaping.
std::string date_format_string(const DateFormat& format, const DateDirectives& directives) {
    std::string out;
    for (const DatePart& part : format.parts) {
        if (!part.field) {
            out += part.literal;
            continue;
        }
        switch (*part.field) {
            case DateField::year:
                out += directives.year;
                break;
            case DateField::month_name:
                out += directives.month_name;
                break;
            case DateField::month_abbr:
                out += directives.month_abbr;
                break;
            case DateField::month:
                out += directives.month;
                break;
            case DateField::month_padded:
                out += directives.month_padded;
                break;
            case DateField::day:
                out += directives.day;
                break;
            case DateField::day_padded:
                out += directives.day_padded;
                break;
        }
    }
    return out;
}

}  // namespace moxal
