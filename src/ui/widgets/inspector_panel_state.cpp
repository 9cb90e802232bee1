// Filling the inspector from a selection, reading its fields back, row
// visibility, the summary and the delayed payload.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTextBrowser>
#include <QTimer>

#include "core/assignment/field_model.h"
#include "ui/qt_text.h"
#include "ui/widgets/custom_combo_box.h"
#include "ui/widgets/inspector_panel.h"

namespace moxal::ui {

namespace {

QString qstr(const std::string& text) {
    return QString::fromStdString(text);
}

// The pointer refers into `fields` and must not outlive it. Null means that the key is absent or
// that `fields` is no object; a key holding JSON null still gives a pointer, so callers test the
// value's type separately.
const Json* field_value(const Json& fields, std::string_view key) {
    if (!fields.is_object()) {
        return nullptr;
    }
    const auto it = fields.find(key);
    return it == fields.end() ? nullptr : &*it;
}

// The text a line edit shows for a field; null counts as empty.
QString field_display_text(const Json& fields, const assignment::TextFieldSpec& row) {
    const Json* value = field_value(fields, row.key);
    QString text;
    if (value != nullptr && value->is_string()) {
        text = qstr(value->get<std::string>());
    } else if (value != nullptr && !value->is_null()) {
        // Values other than strings appear as their JSON text: the number 5 as 5, true as true.
        text = qstr(value->dump());
    }
    // An absent field takes the fallback even if that is empty. A field that is present but empty,
    // null included, takes it when there is something to show instead.
    if (value == nullptr || (text.isEmpty() && !row.fallback.empty())) {
        return to_qstring(row.fallback);
    }
    return text;
}

}  // namespace

void InspectorPanel::set_selection(const assignment::ItemSelection& selection) {
    // A pending payload was meant for the previous item; the main window
    // flushes it before selecting (flush_pending_payload).
    emit_timer_->stop();
    _apply_local_styles();
    // An empty display path stands for no item. The early return leaves is_dir_ and engine_ at
    // their previous values.
    if (selection.display_path.empty()) {
        reset_to_empty();
        return;
    }
    // Both are set before the visibility update below, which reads them for the row rules and
    // again for the summary.
    is_dir_ = selection.is_dir;
    engine_ = qstr(selection.engine).toLower();

    empty_label_->hide();
    path_label_->setText(qstr(selection.display_path));
    path_label_->show();
    status_badge_->setText(qstr(selection.status));
    status_badge_->show();
    header_->show();
    {
        // Filling the widgets is not an edit: while suppress_ is true, _on_widget_changed neither
        // updates the rows nor starts the timer. The guard restores the old value at the end of
        // the block, also when a fill step throws.
        QScopedValueRollback<bool> suppress(suppress_, true);
        fill_mapping_box(selection);
        fill_section_box(selection);
        fill_fields(selection.fields);
    }
    // Called directly because the handler that normally does it was suppressed, and after the
    // block because the rules and the summary read the filled widgets.
    _update_field_visibility();
    error_label_->hide();
    form_->show();
    // Measured once more now that the form is shown: the measurement returns early while the body,
    // or a parent between it and the panel, is hidden.
    _update_summary_body_height();
}

void InspectorPanel::clear_selection() {
    set_selection(assignment::ItemSelection{});
}

// Changes visibility and nothing else; the boxes and fields keep the values of the last item.
void InspectorPanel::reset_to_empty() {
    header_->hide();
    path_label_->hide();
    status_badge_->hide();
    form_->hide();
    set_summary_parts_visible(false);
    error_label_->hide();
    empty_label_->show();
}

void InspectorPanel::fill_mapping_box(const assignment::ItemSelection& selection) {
    mapping_box_->clear();
    for (const assignment::AssignmentOption& option : selection.options) {
        mapping_box_->addItem(qstr(option.label), qstr(option.key));
    }
    // findData gives -1 for an unknown key. The first option is then chosen, or no entry at all
    // when the list is empty, which makes current_key() empty.
    const int index = mapping_box_->findData(qstr(selection.selected));
    mapping_box_->setCurrentIndex(index >= 0 ? index : (mapping_box_->count() > 0 ? 0 : -1));
}

void InspectorPanel::fill_section_box(const assignment::ItemSelection& selection) {
    section_box_->clear();
    for (const assignment::SectionOption& section : selection.sections) {
        section_box_->addItem(qstr(section.label), qstr(section.path));
    }
    const Json* wanted = field_value(selection.fields, assignment::kLayoutSectionKey);
    // A missing field, a value that is no string and a path not in the list all end at the first
    // section.
    const int index = wanted != nullptr && wanted->is_string()
                          ? section_box_->findData(qstr(wanted->get<std::string>()))
                          : -1;
    section_box_->setCurrentIndex(index >= 0 ? index : (section_box_->count() > 0 ? 0 : -1));
}

void InspectorPanel::fill_fields(const Json& fields) {
    for (const assignment::TextFieldSpec& row : assignment::text_field_specs()) {
        // value() gives a null pointer for an unknown key, so each key in the specs needs its
        // widget in text_fields_; the same holds for toggles_ below.
        text_fields_.value(to_qstring(row.key))->setText(field_display_text(fields, row));
    }
    for (const assignment::ToggleFieldSpec& row : assignment::toggle_field_specs()) {
        const Json* value = field_value(fields, row.key);
        toggles_.value(to_qstring(row.key))
            ->setChecked(value == nullptr ? row.checked_when_absent : json_truthy(*value));
    }
}

QString InspectorPanel::current_key() const {
    return mapping_box_->currentIndex() < 0 ? QString() : mapping_box_->currentData().toString();
}

// Takes the keys from collected_field_keys and not from the visible rows. The widget is found by
// trying the check boxes first, then the Section box, and a text field for what remains.
Json InspectorPanel::_collect_fields_for_assignment() const {
    Json fields = Json::object();
    const std::string assignment_key = current_key().toStdString();
    const std::string engine = engine_.toStdString();
    for (const std::string_view name :
         assignment::collected_field_keys(assignment_key, is_dir_, engine)) {
        const QString key = to_qstring(name);
        if (QCheckBox* box = toggles_.value(key)) {
            fields[name] = box->isChecked();
        } else if (name == assignment::kLayoutSectionKey) {
            // Sends the section's path, stored as item data, not the label on display; without a
            // current entry the value is an empty string.
            fields[name] = section_box_->currentIndex() < 0
                               ? std::string()
                               : section_box_->currentData().toString().toStdString();
        } else {
            // A key that reaches this branch must have a line edit, since the pointer is used
            // unchecked. Text of spaces alone is sent as an empty string.
            fields[name] = text_fields_.value(key)->text().trimmed().toStdString();
        }
    }
    return fields;
}

AssignmentPayload InspectorPanel::current_payload() const {
    return AssignmentPayload{current_key(), is_dir_, _collect_fields_for_assignment()};
}

void InspectorPanel::_on_widget_changed() {
    if (suppress_) {
        return;
    }
    _update_field_visibility();
    // Starting a running timer restarts it, so a burst of changes leads to one payload, built from
    // the widgets when the timer fires.
    emit_timer_->start();
}

void InspectorPanel::_on_emit_timeout() {
    if (suppress_) {
        return;
    }
    emit assignmentChanged(current_payload());
}

void InspectorPanel::flush_pending_payload() {
    if (emit_timer_->isActive()) {
        // Stopped before emitting so that the timer cannot send the same change again.
        emit_timer_->stop();
        _on_emit_timeout();
    }
}

void InspectorPanel::set_error(const QString& text) {
    // Text of white space alone counts as no error and hides the label.
    const QString message = text.trimmed();
    error_label_->setText(message);
    error_label_->setVisible(!message.isEmpty());
}

}  // namespace moxal::ui
