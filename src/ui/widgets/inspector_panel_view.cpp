// What the inspector shows for the current key: which rows are visible and
// the summary below them.
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTextDocument>
#include <cmath>

#include "core/assignment/field_model.h"
#include "core/summary_templates.h"
#include "ui/qt_text.h"
#include "ui/widgets/custom_combo_box.h"
#include "ui/widgets/inspector_panel.h"

namespace moxal::ui {

void InspectorPanel::_update_field_visibility() {
    const std::string key = current_key().toStdString();
    const std::string engine = engine_.toStdString();
    // The context needs the "sidebarEnabled" check box to exist; its state is read at each call,
    // so switching it changes the rows that depend on it.
    const assignment::FieldContext context{key, is_dir_, engine,
                                           toggles_.value("sidebarEnabled")->isChecked()};
    const auto visible = [&context](const QString& field) {
        return assignment::is_field_visible(field.toStdString(), context);
    };
    for (auto it = text_fields_.cbegin(); it != text_fields_.cend(); ++it) {
        // setRowVisible hides the row's label together with the field and closes the gap in the
        // form.
        fields_layout_->setRowVisible(it.value(), visible(it.key()));
    }
    fields_layout_->setRowVisible(section_box_, visible(to_qstring(assignment::kLayoutSectionKey)));
    for (auto it = toggles_.cbegin(); it != toggles_.cend(); ++it) {
        toggles_layout_->setRowVisible(it.value(), visible(it.key()));
    }
    // Follows the visibility pass because each change that alters the rows can also alter the
    // summary.
    _update_summary();
}

bool InspectorPanel::is_field_shown(const QString& key) const {
    if (key == to_qstring(assignment::kLayoutSectionKey)) {
        // isHidden() reports the widget's own hidden state, so a row counts as shown even while
        // the panel itself is not on screen. isVisible() would be false then.
        return !section_box_->isHidden();
    }
    if (QLineEdit* edit = text_fields_.value(key)) {
        return !edit->isHidden();
    }
    QCheckBox* box = toggles_.value(key);
    return box != nullptr && !box->isHidden();
}

void InspectorPanel::set_summary_parts_visible(bool visible) {
    for (QWidget* part : summary_parts_) {
        part->setVisible(visible);
    }
}

void InspectorPanel::_update_summary() {
    const QString key = current_key();
    // Without a real mapping there is nothing to sum up; the old text and minimum height are
    // dropped so that they take no space later.
    if (key.isEmpty() || key == "none" || key == "unmapped") {
        summary_body_->clear();
        summary_body_->setMinimumHeight(0);
        set_summary_parts_visible(false);
        return;
    }
    // Built from the same collected fields as current_payload(), so the summary reflects the
    // values that would be sent.
    const std::vector<std::string> lines = build_summary_lines(
        engine_.toStdString(), key.toStdString(), is_dir_, _collect_fields_for_assignment());
    QStringList text;
    for (const std::string& line : lines) {
        text << QString::fromStdString(line);
    }
    summary_body_->setPlainText(text.join('\n'));
    // Shown before measuring, because a hidden body is not measured.
    set_summary_parts_visible(true);
    _update_summary_body_height();
}

QString InspectorPanel::summary_text() const {
    return summary_body_->toPlainText();
}

// The body never scrolls: it is as tall as its text laid out at its width.
void InspectorPanel::_update_summary_body_height() {
    if (!summary_body_->isVisibleTo(this)) {
        return;
    }
    const QString text = summary_body_->toPlainText();
    if (text.isEmpty()) {
        summary_body_->setMinimumHeight(0);
        return;
    }
    const int width = summary_body_->width();
    // Without a width the text cannot be wrapped, so the previous minimum height stays.
    if (width <= 0) {
        return;
    }
    // A scratch document does the layout, leaving the one on display untouched. Its own margin is
    // set to 0, and the widget's margins are added at the end.
    QTextDocument document;
    document.setDefaultFont(summary_body_->font());
    document.setDocumentMargin(0);
    document.setPlainText(text);
    document.setTextWidth(width);
    const QMargins margins = summary_body_->contentsMargins();
    // Rounded up so that the last line is not cut off: a text height of 50.4 with margins of 2 and
    // 2 gives 51 + 4 = 55.
    summary_body_->setMinimumHeight(int(std::ceil(document.size().height())) + margins.top() +
                                    margins.bottom());
}

}  // namespace moxal::ui
