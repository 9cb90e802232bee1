#include "ui/dialogs/update_dialog.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace moxal::ui {

UpdateDialog::UpdateDialog(UpdateInfo info, QWidget* parent)
    : info_(std::move(info)), parent_(parent) {}

UpdateDialog::Box UpdateDialog::build_box() const {
    Box out;
    out.box = std::make_unique<QMessageBox>(parent_.data());
    QMessageBox* box = out.box.get();
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(info_.required ? QStringLiteral("Update Required")
                                       : QStringLiteral("Update Available"));
    // The version comes from the feed: shown as plain text, never as rich
    // text whose links the box would open.
    box->setTextFormat(Qt::PlainText);
    box->setText(QStringLiteral("Moxal ") + info_.version + QStringLiteral(" is available."));
    box->setStyleSheet(QString::fromLatin1(LABEL_STYLE));
    if (info_.required) {
        box->setInformativeText(QStringLiteral("This update is required to continue using Moxal."));
    }
    out.download = box->addButton(QStringLiteral("Download Update"), QMessageBox::AcceptRole);
    out.notes = box->addButton(QStringLiteral("View Release Notes"), QMessageBox::ActionRole);
    if (!info_.required) {
        out.later = box->addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    }
    return out;
}

void UpdateDialog::show() {
    const Box built = build_box();
    built.box->exec();
    const QAbstractButton* clicked = built.box->clickedButton();
    if (clicked && clicked == built.download) {
        open_web_address(info_.download_url);
    } else if (clicked && clicked == built.notes) {
        open_web_address(info_.notes_url);
    }
}

bool open_web_address(const QString& address) {
    return is_web_url(address) && QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

}  // namespace moxal::ui
