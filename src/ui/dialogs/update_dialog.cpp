#include "ui/dialogs/update_dialog.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace moxal::ui {

namespace {

// A required update has no "Later" button, and a message box without an
// escape button ignores Escape and its frame's close button. Declining must
// stay possible, so both close the box without an answer.
class UpdateMessageBox : public QMessageBox {
  public:
    UpdateMessageBox(bool without_escape_button, QWidget* parent)
        : QMessageBox(parent), without_escape_button_(without_escape_button) {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (without_escape_button_) {
            // QMessageBox refuses to close without an escape button; this
            // box closes from its title bar all the same.
            QDialog::closeEvent(event);  // NOLINT(bugprone-parent-virtual-call)
        } else {
            QMessageBox::closeEvent(event);
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (without_escape_button_ && event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

  private:
    bool without_escape_button_;
};

}  // namespace

UpdateDialog::UpdateDialog(UpdateInfo info, QWidget* parent)
    : info_(std::move(info)), parent_(parent) {}

UpdateDialog::Box UpdateDialog::build_box() const {
    Box out;
    out.box = std::make_unique<UpdateMessageBox>(info_.required, parent_.data());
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
