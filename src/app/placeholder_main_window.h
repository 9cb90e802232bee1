// Stands in for the project window until it exists: shows which project the
// start window handed over, read back from the preferences like the real one.
#pragma once

#include "ui/windows/frameless_window.h"

namespace moxal {

namespace ui {
class ApplicationContext;
}

class PlaceholderMainWindow : public ui::FramelessWindow {
    Q_OBJECT
  public:
    explicit PlaceholderMainWindow(ui::ApplicationContext* app, QWidget* parent = nullptr);

    const QString& project_path() const { return project_path_; }

  private:
    QString project_path_;
};

}  // namespace moxal
