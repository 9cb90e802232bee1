/*
 * Builds the whole message box in its constructor. The theme folder decides its shape: when one is
 * given, its path joins the text and two extra buttons act on it.
 */
#include "ui/dialogs/conversion_complete_dialog.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPushButton>
#include <QUrl>

#include "ui/dialogs/clear_recent_dialog.h"

namespace moxal::ui {

ConversionCompleteDialog::ConversionCompleteDialog(const QString& message, QWidget* parent,
                                                   const QString& theme_folder)
    : QMessageBox(parent), theme_folder_(theme_folder) {
    setWindowTitle(QStringLiteral("Conversion Complete"));
    QString text = message + QStringLiteral("\nYour theme output is ready.");
    if (!theme_folder_.isEmpty()) {
        text += QStringLiteral("\n\n") + theme_folder_;
    }
    setText(text);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setIcon(QMessageBox::NoIcon);
    setWindowModality(Qt::ApplicationModal);
    // Without a folder both button pointers stay null, so callers of their getters must check.
    if (!theme_folder_.isEmpty()) {
        open_folder_ = addButton(QStringLiteral("Open Folder"), QMessageBox::ActionRole);
        copy_path_ = addButton(QStringLiteral("Copy Path"), QMessageBox::ActionRole);
        // Like other message box buttons, these close the box after their action. fromLocalFile
        // turns the path into a proper file URL, so a "#" in a folder name is not read as a
        // fragment.
        connect(open_folder_, &QPushButton::clicked, this,
                [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(theme_folder_)); });
        connect(copy_path_, &QPushButton::clicked, this,
                [this] { QGuiApplication::clipboard()->setText(theme_folder_); });
    }
    addButton(QMessageBox::Ok);
    setDefaultButton(QMessageBox::Ok);
    unframe_message_labels(this);
}

}  // namespace moxal::ui
