#include "ui/dialogs/conversion_complete_dialog.h"

#include "ui/dialogs/clear_recent_dialog.h"

namespace moxal::ui {

ConversionCompleteDialog::ConversionCompleteDialog(const QString& message, QWidget* parent)
    : QMessageBox(parent) {
    setWindowTitle(QStringLiteral("Conversion Complete"));
    setText(message + QStringLiteral("\nYour theme output is ready."));
    setIcon(QMessageBox::NoIcon);
    setWindowModality(Qt::ApplicationModal);
    setStandardButtons(QMessageBox::Ok);
    unframe_message_labels(this);
}

}  // namespace moxal::ui
