#include "core/util/json_io.h"

#include "core/util/error.h"
#include "core/util/fs_utils.h"

namespace moxal {

std::string json_to_file_text(const Json& value) {
    return value.dump(2, ' ', true, Json::error_handler_t::replace);
}

Json parse_json(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        throw Error(std::string("Invalid JSON: ") + e.what());
    }
}

Json read_json_file(const std::filesystem::path& path) {
    return parse_json(fs_utils::read_utf8_file(path));
}

Json read_json_object_or_empty(const std::filesystem::path& path) {
    try {
        Json value = read_json_file(path);
        if (value.is_object()) {
            return value;
        }
    } catch (const Error&) {
    }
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
