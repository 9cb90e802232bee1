// Tells the user about a newer release: a message box offering the download
// page or the release notes in the browser. Declining (or closing the box)
// changes nothing, also for an update marked as required.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "services/update_checker_feed.h"

class QMessageBox;
class QPushButton;

namespace moxal::ui {

class UpdateDialog {
  public:
    static constexpr char LABEL_STYLE[] =
        "QMessageBox QLabel { border: none; background: transparent; }";

    UpdateDialog(UpdateInfo info, QWidget* parent);

    // Shows the box modally for the parent window, waits for the answer and
    // opens the chosen address with the desktop's default handler.
    void show();

    // The box and its buttons, built but not shown; `later` is null for a
    // required update.
    struct Box {
        std::unique_ptr<QMessageBox> box;
        QPushButton* download = nullptr;
        QPushButton* notes = nullptr;
        QPushButton* later = nullptr;
    };
    Box build_box() const;

    const UpdateInfo& info() const { return info_; }
    QWidget* parent() const { return parent_; }

  private:
    UpdateInfo info_;
    QPointer<QWidget> parent_;
};

// Opens an http(s) address with the desktop's default handler; anything
// else (empty, file:, custom schemes) is ignored. False when nothing opened.
bool open_web_address(const QString& address);

}  // namespace moxal::ui
