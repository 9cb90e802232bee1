// Tells the user that the theme was written and where: the given message,
// "Your theme output is ready." and the theme folder's path, with "Open
// Folder" (the system's file manager), "Copy Path" and OK.
#pragma once

#include <QMessageBox>

class QPushButton;

namespace moxal::ui {

class ConversionCompleteDialog : public QMessageBox {
    Q_OBJECT
  public:
    // Without a theme folder only OK is offered.
    explicit ConversionCompleteDialog(const QString& message, QWidget* parent = nullptr,
                                      const QString& theme_folder = QString());

    QString theme_folder() const { return theme_folder_; }
    QPushButton* open_folder_button() const { return open_folder_; }
    QPushButton* copy_path_button() const { return copy_path_; }

  private:
    QString theme_folder_;
    QPushButton* open_folder_ = nullptr;
    QPushButton* copy_path_ = nullptr;
};

}  // namespace moxal::ui
