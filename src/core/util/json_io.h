// JSON files in the project's one format: two-space indentation, keys in
// insertion order, non-ASCII characters as \u escapes, no final line feed.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace moxal {

using Json = nlohmann::ordered_json;

// The file text of a JSON value.
std::string json_to_file_text(const Json& value);

// Parses JSON text; throws moxal::Error with the parser's message on failure.
Json parse_json(std::string_view text);

// Reads and parses a JSON file; throws FileError / Utf8Error / Error.
Json read_json_file(const std::filesystem::path& path);

// Reads a JSON object from a file; a missing, unreadable or malformed file,
// or one whose top level is not an object, gives an empty object.
Json read_json_object_or_empty(const std::filesystem::path& path);

// Writes the value atomically in the file format above.
void write_json_file(const std::filesystem::path& path, const Json& value);

// Typed lookups that tolerate absent keys and values of another type.
std::string json_string(const Json& object, std::string_view key, std::string_view fallback = {});
bool json_truthy(const Json& value);  // JSON truth: null/false/0/""/[]/{} are false

}  // namespace moxal
