// Asks before the recent-project list is emptied. Only "Clear" confirms;
// Cancel (the default) and closing the box leave the list as it is.
#pragma once

#include <QMessageBox>

class QPushButton;

namespace moxal::ui {

class ClearRecentDialog : public QMessageBox {
    Q_OBJECT
  public:
    explicit ClearRecentDialog(QWidget* parent = nullptr);

    // Shows the box modally; true when "Clear" was pressed.
    bool ask();

    QPushButton* clear_button() const { return clear_button_; }

  private:
    QPushButton* clear_button_ = nullptr;
};

// The message labels of a message box without frame or border.
void unframe_message_labels(QMessageBox* box);

}  // namespace moxal::ui
