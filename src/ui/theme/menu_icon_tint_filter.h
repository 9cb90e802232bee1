// Repaints the icons of a menu in the menu's text colour when it is shown, so
// that dark line icons stay visible on the dark appearance's menus.
#pragma once

#include <QObject>

class QMenu;

namespace moxal::ui {

class MenuIconTintFilter : public QObject {
    Q_OBJECT
  public:
    explicit MenuIconTintFilter(QObject* parent = nullptr);

    void set_enabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    // Tints every action icon of the menu (what a Show event triggers).
    static void tint_menu(QMenu* menu);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool enabled_ = false;
};

}  // namespace moxal::ui
