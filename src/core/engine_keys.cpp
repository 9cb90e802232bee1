#include "core/engine_keys.h"

#include "core/util/text.h"
#include "core/util/unicode_text.h"

namespace moxal {

const std::array<EngineInfo, 7>& engine_table() {
    static const std::array<EngineInfo, 7> table{{
        {"wordpress", "WordPress", "wordpress.v6_9_plus"},
        {"jekyll", "Jekyll", "jekyll.v4_4_1_plus"},
        {"hugo", "Hugo", "hugo.v0_146_plus"},
        {"eleventy", "Eleventy", "eleventy.v3_1_2_plus"},
        {"astro", "Astro", "astro.v5_plus"},
        {"pelican", "Pelican", "pelican.v4_11_plus"},
        {"publii", "Publii", "publii.v0_47_plus"},
    }};
    return table;
}

const EngineInfo* find_engine(std::string_view key) {
    for (const EngineInfo& info : engine_table()) {
        if (info.key == key) {
            return &info;
        }
    }
    return nullptr;
}

bool is_engine_key(std::string_view key) {
    return find_engine(key) != nullptr;
}

std::string normalize_engine_key(std::optional<std::string_view> value) {
    std::string key = value ? text::to_lower(text::trim_view(*value)) : std::string();
    if (key.empty()) {
        return "wordpress";
    }
    if (key == "wp") {
        return "wordpress";
    }
    if (key == "11ty") {
        return "eleventy";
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

std::string engine_base(std::string_view engine_id) {
    return std::string(engine_id.substr(0, engine_id.find('.')));
}

}  // namespace moxal
