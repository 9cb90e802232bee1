// The frontmatter of .astro text: the script block between a leading "---"
// and the next "---". Generated pages put their imports, helper functions,
// collection reads and route code there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace moxal::astro {

// The two helper functions that bound dates and categories call. Dates are
// printed with the strftime directives %Y, %B, %b, %m, %-m, %d and %-d
// (default "%B %-d, %Y") in UTC, where front matter dates are read, so that
// no build machine's zone moves a date to another day.
inline constexpr std::string_view kFormatDateLine =
    "const formatDate = (value, format = '%B %-d, %Y') => { if (!value) return \"\"; "
    "const date = new Date(value); if (Number.isNaN(date.getTime())) return String(value); "
    "const utc = { timeZone: 'UTC' }; const month = date.getUTCMonth() + 1, day = "
    "date.getUTCDate(); const fields = { Y: String(date.getUTCFullYear()), B: "
    "date.toLocaleDateString('en-US', { ...utc, month: 'long' }), b: "
    "date.toLocaleDateString('en-US', { ...utc, month: 'short' }), m: String(month)"
    ".padStart(2, '0'), '-m': String(month), d: String(day).padStart(2, '0'), '-d': "
    "String(day) }; return format.replace(/%(-?[YBbmd])/g, (_, directive) => "
    "fields[directive]); };";
inline constexpr std::string_view kTaxonomyValueLine =
    "const taxonomyValue = (data) => data?.category ?? data?.categories?.[0] ?? "
    "data?.tags?.[0] ?? \"\";";

// Reads the published entries of a collection into a variable, newest first.
std::string collection_declaration(std::string_view variable, std::string_view collection);
// The same read as an expression (without "const V = ").
std::string published_entries_call(std::string_view collection);

struct Frontmatter {
    bool present = false;
    std::string content;  // between the two "---", untrimmed
    std::string body;     // after the second "---", untouched
};

// Splits text that begins with "---" and holds a second "---"; otherwise
// `present` is false and the body is the whole text.
Frontmatter split_frontmatter(std::string_view text);

// "---", the lines, "---", then the body with its leading white space removed.
std::string join_frontmatter(const std::vector<std::string>& lines, std::string_view body);

// The non-blank lines of a frontmatter's content.
std::vector<std::string> nonblank_lines(std::string_view content);

// True when a line, after its leading white space, begins with `prefix`.
bool line_starts_with(std::string_view line, std::string_view prefix);

// Keeps only the first `const formatDate =` and `const taxonomyValue =` line
// of the frontmatter; text without one comes back unchanged.
std::string unique_frontmatter_functions(const std::string& text);

}  // namespace moxal::astro
