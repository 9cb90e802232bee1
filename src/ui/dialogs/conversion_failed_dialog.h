// Tells the user that a conversion failed and why (the last line the
// conversion logged), with "Show Log" to open the conversion log and OK.
#pragma once

#include <QMessageBox>

class QPushButton;

namespace moxal::ui {

class ConversionFailedDialog : public QMessageBox {
    Q_OBJECT
  public:
    explicit ConversionFailedDialog(const QString& reason, QWidget* parent = nullptr);

    QPushButton* show_log_button() const { return show_log_; }

  signals:
    void showLogRequested();

  private:
    QPushButton* show_log_ = nullptr;
};

}  // namespace moxal::ui
