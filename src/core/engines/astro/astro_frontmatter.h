// The frontmatter of .astro text: the script block between a leading "---"
// and the next "---". Generated pages put their imports, helper functions,
// collection reads and route code there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace moxal::astro {

// The two helper functions that bound dates and categories call.
inline constexpr std::string_view kFormatDateLine =
    "const formatDate = (value) => value ? new Intl.DateTimeFormat(\"en\", { month: \"long\", "
    "day: \"numeric\" }).format(new Date(value)) : \"\";";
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
