// The seven engine keys, their labels and manifest engine ids, and the
// functions that turn user input into a key and back.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace moxal {

struct EngineInfo {
    std::string_view key;
    std::string_view label;
    std::string_view manifest_engine_id;
};

// In the order the engine selectors list them.
const std::array<EngineInfo, 7>& engine_table();
const EngineInfo* find_engine(std::string_view key);
bool is_engine_key(std::string_view key);

// Trims and lower-cases; "wp" → "wordpress", "11ty" → "eleventy"; an empty or
// absent value gives "wordpress"; anything else comes back as it is.
std::string normalize_engine_key(std::optional<std::string_view> value);
// The label of the normalised key; an unknown key in title case.
std::string engine_label_from_key(std::string_view value);
// The key of a label; otherwise normalize_engine_key of it.
std::string engine_key_from_label(std::string_view label);
// The part of an engine id (or generator type) before its first ".".
std::string engine_base(std::string_view engine_id);
// Every letter that starts the text or follows a non-letter upper-cased, the
// others lower-cased.
std::string title_case(std::string_view text);

}  // namespace moxal
