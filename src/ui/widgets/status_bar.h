// The main window's status bar: no size grip, no margins, "Ready" at first.
#pragma once

#include <QStatusBar>

namespace moxal::ui {

class MoxalStatusBar : public QStatusBar {
    Q_OBJECT
  public:
    explicit MoxalStatusBar(QWidget* parent = nullptr);
};

}  // namespace moxal::ui
