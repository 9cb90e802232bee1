// The inspector's rows as data: which widget edits which field, what it
// shows when the field is absent, when a row is visible and which fields an
// assignment sends.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace moxal::ui::inspector {

struct TextFieldRow {
    const char* label;
    const char* key;
    const char* placeholder;
    // Shown when the field is absent; a non-empty fallback also replaces an
    // empty value.
    const char* fallback;
};

struct ToggleRow {
    const char* text;
    const char* key;
    bool checked_when_absent;
};

// The key of the Section box's field.
inline constexpr char kLayoutSectionKey[] = "layoutSection";
// The Section box comes right after this text row.
inline constexpr char kSectionBoxAfter[] = "slug";

// Text rows and check boxes, in display order.
const std::vector<TextFieldRow>& text_field_rows();
const std::vector<ToggleRow>& toggle_rows();

// What decides a row's visibility.
struct VisibilityContext {
    QString key;     // the Mapping box's current key
    bool is_dir;     // the item is a folder
    QString engine;  // lower-cased manifest engine id
    bool sidebar_enabled;
};

// Whether the row of a field key (text, toggle or "layoutSection") is shown.
bool is_row_visible(const QString& field, const VisibilityContext& context);

// The field keys the assignment sends, in order; empty for keys that send
// nothing.
QStringList collected_field_keys(const QString& key, bool is_dir, const QString& engine);

}  // namespace moxal::ui::inspector
