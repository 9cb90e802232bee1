/*
 * Parses JSON text and files, writes them back and offers lookups that tolerate wrong types.
 * Reading runs from read_json_file through parse_json to the parser; syntax_error turns the
 * parser's exception into a JsonSyntaxError, which read_json_file words anew with the file's name.
 * Writing goes through json_to_file_text into an atomic file replacement.
 */
#include "core/util/json_io.h"

#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/json_syntax_error.h"

namespace moxal {

std::string json_to_file_text(const Json& value) {
    // The third argument escapes non-ASCII characters; the replace handler turns invalid UTF-8
    // inside a string into U+FFFD where dump would otherwise throw.
    return value.dump(2, ' ', true, Json::error_handler_t::replace);
}

namespace {

// The number after `label` in the parser's message, or 0.
int number_after(std::string_view message, std::string_view label) {
    size_t at = message.find(label);
    if (at == std::string_view::npos) {
        return 0;
    }
    int value = 0;
    // The bound on `value` stops reading after nine significant digits, so the result is at most
    // 999999999 and fits an int.
    for (size_t i = at + label.size();
         i < message.size() && message[i] >= '0' && message[i] <= '9' && value < 100000000; ++i) {
        value = value * 10 + (message[i] - '0');
    }
    return value;
}

// nlohmann's message reads "[json.exception.parse_error.101] parse error at
// line 4, column 12: syntax error while parsing ...": the place is taken from
// it, the detail is what follows the place.
JsonSyntaxError syntax_error(const Json::exception& e) {
    std::string_view message = e.what();
    int line = number_after(message, "line ");
    int column = number_after(message, "column ");
    std::string_view detail = message;
    if (size_t place = message.find(", column "); place != std::string_view::npos) {
        size_t colon = message.find(": ", place);
        if (colon != std::string_view::npos) {
            detail = message.substr(colon + 2);
        }
    } else if (size_t bracket = message.find("] "); bracket != std::string_view::npos) {
        detail = message.substr(bracket + 2);
    }
    return JsonSyntaxError(std::string("Invalid JSON: ") + e.what(), line, column,
                           std::string(detail));
}

}  // namespace

Json parse_json(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        throw syntax_error(e);
    }
}

Json read_json_file(const std::filesystem::path& path) {
    std::string text = fs_utils::read_utf8_file(path);
    try {
        return parse_json(text);
    } catch (const JsonSyntaxError& e) {
        // Only syntax errors are reworded. The file was read before the try block, so FileError
        // and Utf8Error pass through unchanged.
        throw JsonSyntaxError(path.filename().string() + " is not valid JSON (line " +
                                  std::to_string(e.line()) + ", column " +
                                  std::to_string(e.column()) + "): " + e.detail(),
                              e.line(), e.column(), e.detail());
    }
}

Json read_json_object_or_empty(const std::filesystem::path& path) {
    try {
        Json value = read_json_file(path);
        if (value.is_object()) {
            return value;
        }
    } catch (const Error&) {
    }
    // Reached after any Error, which includes file, UTF-8 and syntax errors, and also when the
    // file parsed to something other than an object.
    return Json::object();
}

void write_json_file(const std::filesystem::path& path, const Json& value) {
    fs_utils::write_file_atomic(path, json_to_file_text(value));
}

std::string json_string(const Json& object, std::string_view key, std::string_view fallback) {
    if (object.is_object()) {
        auto it = object.find(key);
        if (it != object.end() && it->is_string()) {
            return it->get<std::string>();
        }
    }
    return std::string(fallback);
}

bool json_truthy(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return false;
        case Json::value_t::boolean:
            return value.get<bool>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            // Every number is compared as a double, so 0, 0.0 and -0.0 are all false.
            return value.get<double>() != 0.0;
        case Json::value_t::string:
            return !value.get_ref<const std::string&>().empty();
        case Json::value_t::array:
        case Json::value_t::object:
            return !value.empty();
        default:
            return true;
    }
}

}  // namespace moxal
