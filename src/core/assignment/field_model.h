// The assignment fields as data: each field's label, placeholder and value
// when absent, when it applies to an item (its assignment, kind and engine)
// and which fields an assignment sends. The inspector builds its rows from it;
// the command-line tool parses and prints fields with it.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "core/util/json_io.h"

namespace moxal::assignment {

struct TextFieldSpec {
    std::string_view label;
    std::string_view key;
    std::string_view placeholder;
    // Shown when the field is absent; a non-empty fallback also replaces an
    // empty value.
    std::string_view fallback;
};

struct ToggleFieldSpec {
    std::string_view text;
    std::string_view key;
    bool checked_when_absent;
};

// The field chosen from the section list of an additional layout.
inline constexpr std::string_view kLayoutSectionKey = "layoutSection";
// The section list comes right after this text field.
inline constexpr std::string_view kSectionFieldAfter = "slug";

// Text fields and check boxes, in display order.
std::span<const TextFieldSpec> text_field_specs();
std::span<const ToggleFieldSpec> toggle_field_specs();

bool is_text_field(std::string_view key);  // the text fields and kLayoutSectionKey
bool is_toggle_field(std::string_view key);

// What decides whether a field applies to the selected item.
struct FieldContext {
    std::string_view assignment;   // the chosen assignment key
    bool is_dir = false;           // the item is a folder
    std::string_view engine;       // the manifest's engine id
    bool sidebar_enabled = false;  // the "sidebarEnabled" field is on
};

// Whether a field is shown for the context; a key the model does not know is
// always shown.
bool is_field_visible(std::string_view field, const FieldContext& context);

// The fields of `fields` that are shown for the item, in their order; the
// context's sidebar flag is taken from `fields`.
Json visible_fields(const Json& fields, std::string_view assignment, bool is_dir,
                    std::string_view engine);

// The field keys an assignment sends, in order; empty for keys that send
// nothing.
std::vector<std::string_view> collected_field_keys(std::string_view assignment, bool is_dir,
                                                   std::string_view engine);

}  // namespace moxal::assignment
