// The main window's right panel, "MAPPINGS": for the item selected in the
// sidebar it shows the path, whether it is mapped, the Mapping box with the
// assignments the item can take, the settings of the chosen assignment and
// engine, and a plain-language summary. Edits leave as one payload, 150 ms
// after the last one; the main window may answer with an error line.
#pragma once

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QWidget>

#include "core/assignment/assignment_model.h"
#include "core/util/json_io.h"

class QCheckBox;
class QFormLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QTextBrowser;
class QTimer;
class QVBoxLayout;

namespace moxal::ui {

class ChevronComboBox;

// What the inspector sends: the assignment key, the item kind and the
// collected fields (in the order the assignment lists them).
struct AssignmentPayload {
    QString assignment;
    bool is_dir = false;
    Json fields = Json::object();

    // {"assignment", "is_dir", "fields"}: the form the assignment model reads.
    Json to_json() const;
};

class InspectorPanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int EMIT_DELAY_MS = 150;

    explicit InspectorPanel(QWidget* parent = nullptr);
    ~InspectorPanel() override;

    // Fills every widget for the item; an empty display path returns to the
    // empty state. Sends nothing.
    void set_selection(const assignment::ItemSelection& selection);
    // Same as a selection with an empty display path.
    void clear_selection();
    // Shows the trimmed text below the form; empty hides the line.
    void set_error(const QString& text);
    // Sends a payload whose 150 ms pause is still running at once. Call it
    // before the selection moves to another item, so that the last edit
    // reaches the item it was made on; set_selection drops a pending one.
    void flush_pending_payload();

    // The Mapping box's current key ("" when it has no entries).
    QString current_key() const;
    bool is_dir() const { return is_dir_; }
    QString engine() const { return engine_; }
    // The fields the current key sends, read from the widgets (hidden ones
    // included).
    Json _collect_fields_for_assignment() const;
    AssignmentPayload current_payload() const;

    ChevronComboBox* mapping_box() const { return mapping_box_; }
    ChevronComboBox* section_box() const { return section_box_; }
    // The line edit / check box of a field key, or null.
    QLineEdit* text_field(const QString& key) const { return text_fields_.value(key); }
    QCheckBox* toggle(const QString& key) const { return toggles_.value(key); }
    // Whether the row of a field key ("layoutSection" for the Section box)
    // is currently shown in the form.
    bool is_field_shown(const QString& key) const;
    QLabel* status_badge() const { return status_badge_; }
    QLabel* path_label() const { return path_label_; }
    QLabel* error_label() const { return error_label_; }
    QLabel* empty_label() const { return empty_label_; }
    QWidget* form() const { return form_; }
    QTextBrowser* summary_body() const { return summary_body_; }
    // The summary as shown (lines joined by "\n"); empty when hidden.
    QString summary_text() const;
    QTimer* emission_timer() const { return emit_timer_; }

  signals:
    void assignmentChanged(const moxal::ui::AssignmentPayload& payload);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // A theme switch changes the palette: the colours set on single widgets
    // follow it at once.
    void changeEvent(QEvent* event) override;

  private:
    void build_ui();
    QWidget* build_fields_section();
    QWidget* build_toggles_section();
    QWidget* build_summary_section();
    void _apply_local_styles();
    void reset_to_empty();
    void fill_mapping_box(const assignment::ItemSelection& selection);
    void fill_section_box(const assignment::ItemSelection& selection);
    void fill_fields(const Json& fields);
    void _update_field_visibility();
    void _update_summary();
    void _update_summary_body_height();
    void set_summary_parts_visible(bool visible);
    void _on_widget_changed();
    void _on_emit_timeout();

    bool is_dir_ = false;
    QString engine_;
    bool suppress_ = false;
    QTimer* emit_timer_ = nullptr;

    QLabel* empty_label_ = nullptr;
    QWidget* header_ = nullptr;
    QLabel* status_badge_ = nullptr;
    QLabel* path_label_ = nullptr;
    QWidget* form_ = nullptr;
    QFormLayout* fields_layout_ = nullptr;
    QFormLayout* toggles_layout_ = nullptr;
    QLabel* mapping_label_ = nullptr;
    ChevronComboBox* mapping_box_ = nullptr;
    ChevronComboBox* section_box_ = nullptr;
    QHash<QString, QLineEdit*> text_fields_;
    QHash<QString, QCheckBox*> toggles_;
    QList<QWidget*> summary_parts_;
    QTextBrowser* summary_body_ = nullptr;
    QLabel* error_label_ = nullptr;
};

}  // namespace moxal::ui

Q_DECLARE_METATYPE(moxal::ui::AssignmentPayload)
