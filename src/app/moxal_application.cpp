#include "app/moxal_application.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <exception>

#include "app/main_window_factory.h"
#include "core/log/analytics.h"
#include "core/log/logger.h"
#include "services/preferences.h"
#include "services/update_checker.h"
#include "ui/dialogs/update_dialog.h"
#include "ui/preferences_access.h"
#include "ui/resources/resource_paths.h"
#include "ui/theme/theme_controller.h"
#include "ui/windows/startup_window.h"

namespace moxal {

namespace {

QIcon icon_if_present(const char* path) {
    const QString file = QString::fromLatin1(path);
    return QFile::exists(file) ? QIcon(file) : QIcon();
}

}  // namespace

MoxalApplication::MoxalApplication(QApplication* qt_app) : qt_app_(qt_app) {
    prefs_ = std::make_unique<Preferences>();
    try {
        ui::set_pref_bool(prefs_.get(), "native_controls", false);
    } catch (const std::exception&) {
        // An unwritable preferences file must not stop the program; the
        // value in memory is what the theme controller reads.
    }
    theme_controller_ = std::make_unique<ui::ThemeController>(qt_app_);
    theme_controller_->start(prefs_.get());
    load_icons();
    logger_ = std::make_unique<Logger>();
    analytics_ = std::make_unique<AnalyticsManager>();
    attach_update_checker();
}

MoxalApplication::~MoxalApplication() {
    // Windows go first: they hold pointers to the services below.
    update_dialog_.reset();
    startup_.reset();
    window_.reset();
}

void MoxalApplication::load_icons() {
    app_icon_ = icon_if_present(ui::APP_ICON_PATH);
    app_icon_dark_ = icon_if_present(ui::APP_ICON_DARK_PATH);
    project_icon_ = icon_if_present(ui::MOXALPROJ_ICON_PATH);
    if (!app_icon_.isNull()) {
        QApplication::setWindowIcon(app_icon_);
    }
}

void MoxalApplication::attach_update_checker() {
    // No check is started: checks run only when the user asks for one.
    update_checker_ =
        std::make_unique<UpdateChecker>(prefs_.get(), logger_.get(), app_version_, app_build_);
    connect(update_checker_.get(), &UpdateChecker::updateAvailable, this,
            &MoxalApplication::_on_update_available);
}

void MoxalApplication::_on_update_available(const UpdateInfo& info) {
    QWidget* parent = window_ ? window_.get() : static_cast<QWidget*>(startup_.get());
    if (!parent) {
        return;
    }
    // A local reference keeps this dialog alive while it waits for the user,
    // even if another check replaces it as the application's dialog.
    const auto dialog = std::make_shared<ui::UpdateDialog>(info, parent);
    update_dialog_ = dialog;
    dialog->show();
}

void MoxalApplication::run(const QString& project) {
    if (!project.isEmpty()) {
        // A damaged package or a missing path is reported by the main window.
        _launch_main_window(QFileInfo(project).absoluteFilePath());
        return;
    }
    startup_ = std::make_unique<ui::StartupWindow>(this, prefs_.get());
    connect(startup_.get(), &ui::StartupWindow::projectSelected, this,
            &MoxalApplication::_launch_main_window);
    connect(startup_.get(), &ui::StartupWindow::closed, this,
            &MoxalApplication::_on_startup_closed);
    startup_->show();
}

void MoxalApplication::_launch_main_window(const QString& path) {
    window_.reset(create_main_window(*this, *logger_, *analytics_, path));
    window_->show();
    if (startup_) {
        startup_->close();
        startup_.release()->deleteLater();
    }
}

void MoxalApplication::_on_startup_closed() {
    if (!window_) {
        qt_app_->quit();
    }
}

}  // namespace moxal
