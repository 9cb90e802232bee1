// Construction, layout and local styles of the inspector; filling, emission,
// visibility and the summary are in inspector_panel_state.cpp.
#include "ui/widgets/inspector_panel.h"

#include <QEvent>

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include "core/assignment/field_model.h"
#include "ui/qt_text.h"
#include "ui/widgets/custom_combo_box.h"

namespace moxal::ui {

namespace {

// Ends with a semicolon because _apply_local_styles appends a colour declaration to it for the
// Mapping label.
constexpr char kSectionLabelStyle[] = "border: none; background: transparent;";

QLabel* row_label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setMinimumHeight(26);
    label->setStyleSheet(kSectionLabelStyle);
    return label;
}

// Passing the section to the QFormLayout constructor installs the form on it, so callers only add
// rows. The fixed side margins keep the fields and the toggles on the same left edge.
QFormLayout* section_form(QWidget* section, int top, int vertical_spacing) {
    auto* form = new QFormLayout(section);
    form->setContentsMargins(6, top, 6, 0);
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(vertical_spacing);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

// A gap made of a widget can be shown and hidden like its neighbours, which layout spacing cannot.
QWidget* fixed_spacer(int height, QWidget* parent) {
    auto* spacer = new QWidget(parent);
    spacer->setFixedHeight(height);
    return spacer;
}

}  // namespace

Json AssignmentPayload::to_json() const {
    Json payload = Json::object();
    payload["assignment"] = assignment.toStdString();
    payload["is_dir"] = is_dir;
    // Fields that are not a JSON object, such as null, are written as {}, so the reader finds an
    // object here either way.
    payload["fields"] = fields.is_object() ? fields : Json::object();
    return payload;
}

// The order matters: _apply_local_styles uses labels and boxes that build_ui creates, and the
// timer is ready before the first input is connected.
InspectorPanel::InspectorPanel(QWidget* parent) : QWidget(parent) {
    // Lets the style sheet paint the panel's background.
    setAttribute(Qt::WA_StyledBackground, true);
    // Registering the type lets the payload travel through queued signal connections.
    qRegisterMetaType<AssignmentPayload>();
    emit_timer_ = new QTimer(this);
    // Starting a running QTimer again begins its interval anew, which turns a burst of edits into
    // one payload: edits at 0 and 100 ms lead to a single timeout at 250 ms.
    emit_timer_->setSingleShot(true);
    emit_timer_->setInterval(EMIT_DELAY_MS);
    connect(emit_timer_, &QTimer::timeout, this, &InspectorPanel::_on_emit_timeout);
    build_ui();
    _apply_local_styles();
    reset_to_empty();
}

// Nothing is freed by hand: the timer and the widgets have the panel, or a widget inside it, as
// parent, and Qt deletes children with their parent.
InspectorPanel::~InspectorPanel() = default;

void InspectorPanel::build_ui() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    auto* title = new QLabel("MAPPINGS", this);
    title->setObjectName("PanelTitle");
    layout->addWidget(title);

    empty_label_ = new QLabel("Select a file or folder to view mappings.", this);
    empty_label_->setObjectName("AssignmentsEmpty");
    empty_label_->setAlignment(Qt::AlignCenter);
    empty_label_->setWordWrap(true);
    // This label and the form both have stretch 1; a hidden widget takes no room in the layout, so
    // whichever of the two is shown gets the spare height.
    layout->addWidget(empty_label_, 1);

    header_ = new QWidget(this);
    header_->setAttribute(Qt::WA_StyledBackground, false);
    header_->setStyleSheet("background: transparent; border: none;");
    auto* header_row = new QHBoxLayout(header_);
    header_row->setContentsMargins(0, 0, 0, 0);
    status_badge_ = new QLabel(header_);
    status_badge_->setObjectName("AssignmentsStatus");
    path_label_ = new QLabel(header_);
    path_label_->setObjectName("AssignmentsPath");
    path_label_->setWordWrap(true);
    header_row->addWidget(status_badge_);
    header_row->addWidget(path_label_, 1);
    layout->addWidget(header_);

    form_ = new QWidget(this);
    form_->setObjectName("InspectorForm");
    auto* form_column = new QVBoxLayout(form_);
    form_column->setContentsMargins(0, 0, 0, 0);
    form_column->setSpacing(0);
    form_column->addWidget(build_fields_section());
    form_column->addWidget(build_toggles_section());
    form_column->addWidget(build_summary_section());
    // Takes the height left over, so the sections stay packed at the top.
    form_column->addStretch(1);
    layout->addWidget(form_, 1);

    error_label_ = new QLabel(this);
    error_label_->setObjectName("AssignmentsError");
    error_label_->setWordWrap(true);
    layout->addWidget(error_label_);
}

// Builds the Mapping row and then one row per text field spec, in the order of the specs. Each
// edit is stored under its spec key, which is how text_field() finds it later.
QWidget* InspectorPanel::build_fields_section() {
    auto* section = new QWidget(form_);
    fields_layout_ = section_form(section, 6, 4);

    mapping_label_ = row_label("Mapping", section);
    mapping_box_ = new ChevronComboBox(section);
    fields_layout_->addRow(mapping_label_, mapping_box_);
    // This signal also fires when code changes the index, for instance when the first entry goes
    // into an empty box, so filling the box reaches the slot as well as a user's choice.
    connect(mapping_box_, &QComboBox::currentIndexChanged, this,
            &InspectorPanel::_on_widget_changed);

    for (const assignment::TextFieldSpec& row : assignment::text_field_specs()) {
        auto* edit = new QLineEdit(section);
        edit->setPlaceholderText(to_qstring(row.placeholder));
        text_fields_.insert(to_qstring(row.key), edit);
        fields_layout_->addRow(row_label(to_qstring(row.label), section), edit);
        // Unlike textEdited, textChanged is also raised by setText, so filling the form calls the
        // slot too.
        connect(edit, &QLineEdit::textChanged, this, &InspectorPanel::_on_widget_changed);
        // The Section box has no text spec; its row goes directly below the field with this key.
        // The specs must contain that key, or section_box_ stays null.
        if (row.key == assignment::kSectionFieldAfter) {
            section_box_ = new ChevronComboBox(section);
            fields_layout_->addRow(row_label("Section", section), section_box_);
            connect(section_box_, &QComboBox::currentIndexChanged, this,
                    &InspectorPanel::_on_widget_changed);
        }
    }
    return section;
}

QWidget* InspectorPanel::build_toggles_section() {
    auto* section = new QWidget(form_);
    section->setObjectName("InspectorToggles");
    toggles_layout_ = section_form(section, 4, 6);
    for (const assignment::ToggleFieldSpec& row : assignment::toggle_field_specs()) {
        auto* box = new QCheckBox(to_qstring(row.text), section);
        toggles_.insert(to_qstring(row.key), box);
        // The check box carries its own text, so it is added without a label and spans both
        // columns.
        toggles_layout_->addRow(box);
        connect(box, &QCheckBox::toggled, this, &InspectorPanel::_on_widget_changed);
    }
    return section;
}

// The spacer, divider and summary; all hidden while there is no summary.
QWidget* InspectorPanel::build_summary_section() {
    auto* holder = new QWidget(form_);
    auto* column = new QVBoxLayout(holder);
    // With no margins or spacing, the holder takes no height once its parts are hidden.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* spacer = fixed_spacer(12, holder);
    auto* divider = new QFrame(holder);
    divider->setObjectName("PanelDivider");
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);

    auto* section = new QWidget(holder);
    auto* summary = new QVBoxLayout(section);
    summary->setContentsMargins(6, 0, 6, 0);
    summary->setSpacing(0);
    auto* top_space = fixed_spacer(10, section);
    auto* title = new QLabel("WHAT MOXAL WILL DO", section);
    title->setObjectName("PanelTitle");
    auto* title_space = fixed_spacer(10, section);
    summary_body_ = new QTextBrowser(section);
    summary_body_->setObjectName("SummaryBody");
    summary_body_->setFrameShape(QFrame::NoFrame);
    // With both scroll bars off, the body has to be as tall as its text for all of it to be seen,
    // so its height is kept up to date separately.
    summary_body_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    summary_body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    summary_body_->setTextInteractionFlags(Qt::NoTextInteraction);
    summary_body_->setOpenLinks(false);
    summary_body_->setOpenExternalLinks(false);
    // A text document has a margin of its own by default; zero lines the text up with the title
    // above.
    summary_body_->document()->setDocumentMargin(0);
    // The casts give the braced list a single element type, QWidget*; without them the loop does
    // not compile.
    for (QWidget* part : {top_space, static_cast<QWidget*>(title), title_space,
                          static_cast<QWidget*>(summary_body_)}) {
        summary->addWidget(part);
    }
    column->addWidget(spacer);
    column->addWidget(divider);
    column->addWidget(section);
    // Lists the inner widgets as well as the section that contains them, but not the holder.
    summary_parts_ = {spacer, divider, section, top_space, title, title_space, summary_body_};
    return holder;
}

void InspectorPanel::_apply_local_styles() {
    // Lightness runs from 0 to 255: a #F0F0F0 window gives 240 and so dark text, a #202020 one
    // gives 32 and so light text.
    const bool light = palette().color(QPalette::Window).lightness() > 128;
    const QString text_color = light ? "#1F2933" : "#C7CBD0";
    status_badge_->setStyleSheet(
        "background: #2186EB; color: #FFFFFF; font-size: 11px; font-weight: bold;"
        " padding: 2px 6px; border-radius: 4px; border: none;");
    path_label_->setStyleSheet("border: none; background: transparent; padding: 0px;");
    summary_body_->setStyleSheet("border: none; background: transparent;");
    mapping_label_->setStyleSheet(QString("%1 color: %2;").arg(kSectionLabelStyle, text_color));
    mapping_box_->setStyleSheet(QString("QComboBox { color: %1; }").arg(text_color));
}

void InspectorPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The restyling touches child widgets only. Setting a style sheet on the panel itself here
    // would raise another StyleChange and call this method again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        _apply_local_styles();
    }
}

void InspectorPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width can wrap the summary into more or fewer lines. The base class handles the event
    // first.
    _update_summary_body_height();
}

}  // namespace moxal::ui
