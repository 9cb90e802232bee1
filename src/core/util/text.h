// Small text helpers shared across the core. All strings are UTF-8; case
// changes and blank trimming work on ASCII only, as the file formats need.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace moxal::text {

bool is_ascii_space(char c);
std::string_view trim_view(std::string_view s);
std::string trim(std::string_view s);
std::string to_lower(std::string_view s);
std::string to_upper(std::string_view s);
bool iequals(std::string_view a, std::string_view b);
bool starts_with(std::string_view s, std::string_view prefix);
bool ends_with(std::string_view s, std::string_view suffix);
bool iends_with(std::string_view s, std::string_view suffix);
bool contains(std::string_view s, std::string_view needle);

// Splits on every occurrence of `sep` (empty pieces kept).
std::vector<std::string> split(std::string_view s, char sep);
// Splits on runs of ASCII whitespace (no empty pieces).
std::vector<std::string> split_whitespace(std::string_view s);
std::string join(const std::vector<std::string>& parts, std::string_view sep);
std::string replace_all(std::string_view s, std::string_view from, std::string_view to);

// True when `s` is well-formed UTF-8 (no overlongs, surrogates or values
// above U+10FFFF).
bool is_valid_utf8(std::string_view s);
// Appends the UTF-8 encoding of `cp` (must be a valid scalar value).
void append_utf8(std::string& out, char32_t cp);
// Number of code points in valid UTF-8 text.
size_t utf8_length(std::string_view s);

}  // namespace moxal::text
