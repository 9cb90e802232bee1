// How a bound date is written: the pattern a template's sample date follows
// ("March 4, 2025", "04/03/2025", "2025-03-04"...), recognised from the sample
// text and handed to the adapters, which turn it into their engine's own date
// formatting.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moxal {

enum class DateField {
    year,          // four digits: 2025
    month_name,    // March
    month_abbr,    // Mar
    month,         // 3
    month_padded,  // 03
    day,           // 4
    day_padded,    // 04
};

// One piece of a date pattern: a field, or literal text between fields.
// Literal text only ever holds spaces, commas, periods, slashes and hyphens,
// which no engine's date format reads as a directive.
struct DatePart {
    std::optional<DateField> field;
    std::string literal;

    bool operator==(const DatePart&) const = default;
};

struct DateFormat {
    std::vector<DatePart> parts;

    bool operator==(const DateFormat&) const = default;

    // "March 4, 2025": what a date shows when the sample is no recognisable date.
    static DateFormat long_form();
    // "2025-03-04": the machine-readable form of a `datetime` attribute.
    static DateFormat iso();
};

// The pattern of a sample date, or nullopt when the text is no date this
// recognises. A month name (full or three letters) fixes the order; with
// numbers only, a four-digit first number is the year (year, month, day), and
// otherwise a number above 12 tells the day from the month; when both could
// be either, "." puts the day first and "/" or "-" the month first (as
// written in the United States). A number written with two digits is padded;
// a two-digit number above 9 leaves the padding to the other number, and
// when neither shows it numeric dates are padded and a day beside a month
// name is not.
std::optional<DateFormat> detect_date_format(std::string_view sample);

// The sample's pattern, or the long form when it is no recognisable date.
DateFormat date_format_for_sample(std::string_view sample);

// The engine's spelling of each field, for writing a format string.
struct DateDirectives {
    std::string_view year;
    std::string_view month_name;
    std::string_view month_abbr;
    std::string_view month;
    std::string_view month_padded;
    std::string_view day;
    std::string_view day_padded;
};

// The C library's strftime directives, with "-" for a number without its
// leading zero (as glibc, Ruby and Pelican write it).
inline constexpr DateDirectives kStrftimeDirectives{"%Y", "%B", "%b", "%-m", "%m", "%-d", "%d"};

// The format as one string of the engine's directives with the literal text
// between them.
std::string date_format_string(const DateFormat& format, const DateDirectives& directives);

}  // namespace moxal
