// The HTML standard's table of named character references. The table itself
// is generated (entities_table.cpp, from scripts/gen_entities.py).
#pragma once

#include <span>
#include <string_view>

namespace moxal::html {

struct NamedEntity {
    std::string_view name;   // as written after "&", with its ";" when it has one
    std::string_view value;  // UTF-8
};

// Every name of the standard (2,231), sorted bytewise.
std::span<const NamedEntity> named_entities();
// The names that may also be written without ";" (the legacy forms), sorted.
std::span<const NamedEntity> legacy_named_entities();

}  // namespace moxal::html
