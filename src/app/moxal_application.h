// The application object: owns the long-lived services (preferences, theme
// controller, logger, analytics, update checker), shows the start window, and
// hands over to the main window once a project is chosen.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <memory>

#include "ui/application_context.h"

class QApplication;
class QWidget;

namespace moxal {

class AnalyticsManager;
class Logger;
class Preferences;
class UpdateChecker;
struct UpdateInfo;

namespace ui {
class StartupWindow;
class UpdateDialog;
}  // namespace ui

class MoxalApplication : public QObject, public ui::ApplicationContext {
    Q_OBJECT
  public:
    explicit MoxalApplication(QApplication* qt_app);
    ~MoxalApplication() override;

    // Shows the start window; with a path (the command line's) that names a
    // project package or folder, opens it in the main window instead.
    void run(const QString& project = QString());
    // Builds and shows the main window on the project, closes the start
    // window. The main window records the project once it has opened it.
    void _launch_main_window(const QString& path);
    // Quits when the start window closed without a main window to go on.
    void _on_startup_closed();
    // Shows the update dialog over the main window, else the start window.
    void _on_update_available(const UpdateInfo& info);

    QString app_version() const override { return app_version_; }
    int app_build() const override { return app_build_; }
    QIcon app_icon() const override { return app_icon_; }
    QIcon app_icon_dark() const override { return app_icon_dark_; }
    QIcon project_icon() const override { return project_icon_; }
    ui::ThemeController* theme_controller() const override { return theme_controller_.get(); }
    Preferences* prefs() const override { return prefs_.get(); }
    UpdateChecker* update_checker() const override { return update_checker_.get(); }

    QApplication* qt_app() const { return qt_app_; }
    QWidget* window() const { return window_.get(); }
    ui::StartupWindow* startup() const { return startup_.get(); }
    Logger& logger() const { return *logger_; }
    AnalyticsManager& analytics() const { return *analytics_; }
    // The last update dialog shown; null until the first one.
    ui::UpdateDialog* update_dialog() const { return update_dialog_.get(); }

  private:
    void load_icons();
    void attach_update_checker();

    QApplication* qt_app_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<ui::StartupWindow> startup_;
    QString app_version_ = QStringLiteral("1.1.0");
    int app_build_ = 0;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<ui::ThemeController> theme_controller_;
    QIcon app_icon_;
    QIcon app_icon_dark_;
    QIcon project_icon_;
    std::unique_ptr<Logger> logger_;
    std::unique_ptr<AnalyticsManager> analytics_;
    std::unique_ptr<UpdateChecker> update_checker_;
    // Shared so that a dialog still on screen survives being replaced.
    std::shared_ptr<ui::UpdateDialog> update_dialog_;
};

}  // namespace moxal
