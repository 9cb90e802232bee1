/*
 * Builds a modal question with a red Clear button and a default Cancel button, then reports
 * whether Clear was the one pressed. The helper that strips label frames is shared with the
 * conversion dialogs.
 */
#include "ui/dialogs/clear_recent_dialog.h"

#include <QLabel>
#include <QPushButton>

namespace moxal::ui {

namespace {

// Red for a step that cannot be undone, whatever the appearance.
const char* const CLEAR_BUTTON_STYLE =
    "QPushButton { background: #CF1124; color: #FFFFFF; border: 1px solid #CF1124; }"
    "QPushButton:hover { background: #B80E21; border-color: #B80E21; }"
    "QPushButton:pressed { background: #A30C1D; border-color: #A30C1D; }";

}  // namespace

void unframe_message_labels(QMessageBox* box) {
    // These are the object names Qt gives its own labels. The informative label exists only once
    // such text is set, so a missing one is skipped.
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        if (auto* label = box->findChild<QLabel*>(QString::fromLatin1(name))) {
            label->setFrameShape(QFrame::NoFrame);
            label->setStyleSheet(QStringLiteral("border: none;"));
        }
    }
}

ClearRecentDialog::ClearRecentDialog(QWidget* parent) : QMessageBox(parent) {
    setWindowTitle(QStringLiteral("Clear Recent Projects"));
    setText(QStringLiteral("Clear recently opened projects?\n\nThis action is irreversible."));
    setIcon(QMessageBox::NoIcon);
    setWindowModality(Qt::ApplicationModal);
    clear_button_ = addButton(QStringLiteral("Clear"), QMessageBox::AcceptRole);
    clear_button_->setStyleSheet(QString::fromLatin1(CLEAR_BUTTON_STYLE));
    setDefaultButton(addButton(QMessageBox::Cancel));
    unframe_message_labels(this);
}

bool ClearRecentDialog::ask() {
    exec();
    // Compares the button itself, not the result code of exec(), so Cancel and Escape both give
    // false.
    return clickedButton() == clear_button_;
}

}  // namespace moxal::ui
