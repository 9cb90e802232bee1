/*
 * Maps user text to engine keys and labels through the engine table. Lookups use trimmed,
 * lower-cased text, and text the table does not know is passed on rather than refused, so a
 * returned key need not belong to an engine.
 */
#include "core/engine_keys.h"

#include "core/util/text.h"
#include "core/util/unicode_text.h"

namespace moxal {

std::string normalize_engine_key(std::optional<std::string_view> value) {
    std::string key = value ? text::to_lower(text::trim_view(*value)) : std::string();
    if (key.empty()) {
        return std::string(kDefaultEngineKey);
    }
    if (const EngineInfo* info = find_engine_by_alias(key)) {
        return std::string(info->key);
    }
    return key;
}

std::string title_case(std::string_view input) {
    return text::unicode_title(input);
}

std::string engine_label_from_key(std::string_view value) {
    std::string key = normalize_engine_key(value);
    if (const EngineInfo* info = find_engine(key)) {
        return std::string(info->label);
    }
    return title_case(key);
}

std::string engine_key_from_label(std::string_view label) {
    std::string lowered = text::to_lower(text::trim_view(label));
    if (is_engine_key(lowered)) {
        return lowered;
    }
    return normalize_engine_key(lowered);
}

// Without a "." find gives npos, and substr then keeps the whole id.
std::string engine_base(std::string_view engine_id) {
    return std::string(engine_id.substr(0, engine_id.find('.')));
}

}  // namespace moxal
