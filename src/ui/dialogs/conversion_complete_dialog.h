// Tells the user that the theme was written: the given message and "Your
// theme output is ready.", with one OK button.
#pragma once

#include <QMessageBox>

namespace moxal::ui {

class ConversionCompleteDialog : public QMessageBox {
    Q_OBJECT
  public:
    explicit ConversionCompleteDialog(const QString& message, QWidget* parent = nullptr);
};

}  // namespace moxal::ui
