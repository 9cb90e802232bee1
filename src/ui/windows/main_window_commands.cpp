// The menu and toolbar commands: New, Open, Save, Save As, Clear Recent,
// Convert, Check for Updates, Settings, Toggle Dark Mode and Quit.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QStyle>
#include <filesystem>

#include "core/package/project_setup.h"
#include "services/preferences.h"
#include "services/update_checker.h"
#include "ui/application_context.h"
#include "ui/dialogs/clear_recent_dialog.h"
#include "ui/dialogs/preferences_window.h"
#include "ui/preferences_access.h"
#include "ui/theme/theme_controller.h"
#include "ui/widgets/custom_title_bar.h"
#include "ui/windows/main_window.h"
#include "ui/windows/startup_window_recent.h"

namespace moxal::ui {

namespace {

// Carries out the commands of the menus. The project commands ask for a path in a dialog, stop
// quietly when it is cancelled, and hand the path to open_project_folder, _write_project_package
// or _update_project_path, which work on session_ and report through _notify_status. New and Save
// As share the suffix and start-folder helpers below, and Save turns into Save As while the
// session has no package path. Commands that act on the open project ask session_.has_project()
// first, since the later steps read its paths unchecked.
const QString PROJECT_FILTER = QStringLiteral("Moxal Project (*.moxalproj)");

// The chosen name with ".moxalproj" as its final suffix; that suffix in
// another letter case is kept as typed.
QString with_project_suffix(const QString& chosen) {
    // Whatever follows the last dot counts as the suffix and is replaced: "shop" and "shop.v2"
    // both become "shop.moxalproj". "Shop.MOXALPROJ" passes unchanged, because only the comparison
    // is made in lower case.
    std::filesystem::path target = to_fs_path(chosen);
    const QString suffix = QString::fromStdU16String(target.extension().u16string());
    if (suffix.toLower() != QLatin1String(".moxalproj")) {
        target.replace_extension(".moxalproj");
    }
    return from_fs_path(target);
}

// "default_save_dir" when set, else the home folder.
QString save_folder(const Preferences* prefs) {
    const QString folder = pref_text(prefs, "default_save_dir");
    return folder.isEmpty() ? QDir::homePath() : folder;
}

}  // namespace

void MainWindow::onNewProject() {
    const QString chosen = QFileDialog::getSaveFileName(
        this, QStringLiteral("Create New Project"),
        QDir(save_folder(prefs())).filePath(QStringLiteral("Untitled.moxalproj")), PROJECT_FILTER);
    if (chosen.isEmpty()) {
        return;
    }
    const QString target = with_project_suffix(chosen);
    // Tested after the suffix is added, as the name may now differ from the one the dialog saw:
    // typing "shop" next to a folder "shop.moxalproj" ends here.
    if (QFileInfo(target).isDir()) {
        _notify_status(QStringLiteral("Cannot create project: a folder exists at ") + target +
                       QLatin1Char('.'));
        return;
    }
    // Stays without a value when there are no preferences; with them it is set even if the stored
    // text is empty.
    std::optional<std::string> engine;
    if (prefs()) {
        engine = pref_text(prefs(), "default_engine").toStdString();
    }
    const bool created = _create_new_project_package(
        to_fs_path(target), engine,
        [this](const std::string& text) { _notify_status(QString::fromStdString(text)); });
    if (!created) {
        return;
    }
    open_project_folder(target, QStringLiteral("New Project"));
    // open_project_folder returns nothing, so its success is read from the session. The user may
    // have kept the former project open, or the load may have failed; the template folder chosen
    // below would then be stored in the wrong project.
    if (!session_.package_path() || from_fs_path(*session_.package_path()) != target) {
        return;
    }
    // The template is optional: without one the package's own, empty
    // "input" folder is used.
    const QString template_folder = choose_folder(QStringLiteral("Choose Template Folder"));
    if (!template_folder.isEmpty()) {
        _update_project_path("inputPath", template_folder);
        // Comes after _update_project_path, whose "Project saved." would otherwise be the message
        // left standing.
        _notify_status(QStringLiteral("Loaded project: ") + target);
    }
}

void MainWindow::onChooseTemplateFolder() {
    if (!session_.has_project()) {
        _notify_status(QStringLiteral("No project loaded."));
        return;
    }
    const QString folder = choose_folder(QStringLiteral("Choose Template Folder"));
    if (!folder.isEmpty()) {
        _update_project_path("inputPath", folder);
    }
}

void MainWindow::onOpenProject() {
    QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open Project File (.moxalproj)"), QDir::homePath(), PROJECT_FILTER);
    // A project may be a file or a folder, and each needs its own dialog. Cancelling the first
    // leads to the second, so leaving without opening anything takes two cancels.
    if (chosen.isEmpty()) {
        chosen = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Open Project Folder (.moxalproj)"), QDir::homePath(),
            QFileDialog::ShowDirsOnly);
    }
    if (!chosen.isEmpty()) {
        open_project_folder(chosen, QStringLiteral("Open Project"));
    }
}

void MainWindow::onSaveProject() {
    if (!session_.has_project()) {
        _notify_status(QStringLiteral("Save failed: no project loaded."));
        return;
    }
    refresh_problems();
    if (!session_.package_path()) {
        onSaveProjectAs();
        return;
    }
    _write_project_package(from_fs_path(*session_.package_path()));
}

void MainWindow::onSaveProjectAs() {
    if (!session_.has_project()) {
        _notify_status(QStringLiteral("Save failed: no project loaded."));
        return;
    }
    QString name = QString::fromStdString(json_string(session_.project_data(), "name")).trimmed();
    // A blank name falls back to the project folder's name without its last suffix, then to
    // "project": the folder "/work/Shop.old" suggests "Shop".
    if (name.isEmpty()) {
        name = QFileInfo(from_fs_path(*session_.project_dir())).completeBaseName().trimmed();
    }
    if (name.isEmpty()) {
        name = QStringLiteral("project");
    }
    // A slash left in the name would make filePath() point into a subfolder; "A/B" is suggested as
    // "A-B.moxalproj".
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    const QString chosen = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save Project As"),
        QDir(save_folder(prefs())).filePath(name + QStringLiteral(".moxalproj")), PROJECT_FILTER);
    if (!chosen.isEmpty()) {
        _write_project_package(with_project_suffix(chosen));
    }
}

void MainWindow::onClearRecentProjects() {
    ClearRecentDialog dialog(this);
    if (!dialog.ask() || !prefs()) {
        return;
    }
    try {
        prefs()->set(QStringLiteral("recent_projects"), QJsonArray());
        prefs()->set(QStringLiteral("last_project_path"), QJsonValue::Null);
    } catch (const std::exception&) {
        // The list in memory is cleared even when the file cannot be written.
    }
    // Runs whether or not the writes above threw, so the submenu follows the list in memory.
    _refresh_open_recent_menu();
    _notify_status(QStringLiteral("Recent projects cleared."), 2500);
}

void MainWindow::onCheckForUpdates() {
    UpdateChecker* checker = app_ ? app_->update_checker() : nullptr;
    if (!checker) {
        _notify_status(QStringLiteral("Update checker unavailable."));
        return;
    }
    _notify_status(QStringLiteral("Checking for updates..."));
    // A found update has been shown by the application's dialog already.
    if (checker->check_now(/*force=*/true)) {
        return;
    }
    // check_now() gives false both when nothing was found and when the check failed; only the
    // error text tells the two apart.
    const QString error = checker->last_error();
    _notify_status(error.isEmpty() ? QStringLiteral("No updates found.") : error);
}

void MainWindow::onPreferences() {
    PreferencesWindow dialog(this);
    dialog.exec();
}

void MainWindow::onToggleDarkMode() {
    _changeTheme(is_dark() ? QStringLiteral("light") : QStringLiteral("dark"));
}

void MainWindow::_changeTheme(const QString& mode) {
    if (ThemeController* theme = app_ ? app_->theme_controller() : nullptr) {
        theme->set_user_theme(mode);
    }
    if (title_bar_) {
        // Qt matches style rules to a widget when it is polished, so the title bar has to be
        // unpolished and polished again to take up the new theme; update() then repaints it.
        title_bar_->style()->unpolish(title_bar_);
        title_bar_->style()->polish(title_bar_);
        title_bar_->update();
    }
    _notify_status(QStringLiteral("Theme changed to ") + mode.left(1).toUpper() + mode.mid(1),
                   2500);
}

void MainWindow::onQuit() {
    // Closing first runs closeEvent (pending edits, panel widths, working
    // folder) exactly as when the user closes the window; the user may still
    // keep it open there.
    if (close()) {
        QApplication::quit();
    }
}

}  // namespace moxal::ui
