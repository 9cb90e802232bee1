/*
 * Builds a warning box around the given reason and passes a press of Show Log on as a signal.
 */
#include "ui/dialogs/conversion_failed_dialog.h"

#include <QPushButton>

#include "ui/dialogs/clear_recent_dialog.h"

namespace moxal::ui {

ConversionFailedDialog::ConversionFailedDialog(const QString& reason, QWidget* parent)
    : QMessageBox(parent) {
    setWindowTitle(QStringLiteral("Conversion Failed"));
    // An empty reason is replaced by a fixed sentence, so the box never ends in a blank line.
    setText(QStringLiteral("The theme was not written.\n\n") +
            (reason.isEmpty() ? QStringLiteral("No reason was given.") : reason));
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setIcon(QMessageBox::Warning);
    setWindowModality(Qt::ApplicationModal);
    show_log_ = addButton(QStringLiteral("Show Log"), QMessageBox::ActionRole);
    // The dialog does not open the log itself; its creator must connect to this signal.
    connect(show_log_, &QPushButton::clicked, this, &ConversionFailedDialog::showLogRequested);
    addButton(QMessageBox::Ok);
    setDefaultButton(QMessageBox::Ok);
    unframe_message_labels(this);
}

}  // namespace moxal::ui
