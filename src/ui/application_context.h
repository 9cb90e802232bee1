// What windows need from the application object: its version, icons and
// long-lived services. The application (src/app) implements it, so the UI
// library does not depend on the program that links it.
#pragma once

#include <QIcon>
#include <QString>

namespace moxal {
class Preferences;
class UpdateChecker;
}  // namespace moxal

namespace moxal::ui {

class ThemeController;

class ApplicationContext {
  public:
    virtual ~ApplicationContext() = default;

    virtual QString app_version() const = 0;
    virtual int app_build() const = 0;
    virtual QIcon app_icon() const = 0;
    virtual QIcon app_icon_dark() const = 0;
    virtual QIcon project_icon() const = 0;
    virtual ThemeController* theme_controller() const = 0;
    virtual Preferences* prefs() const = 0;
    // Null while the application has none (Check for Updates then says so).
    virtual UpdateChecker* update_checker() const { return nullptr; }
};

}  // namespace moxal::ui
