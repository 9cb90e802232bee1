// The start window's commands: opening a recent project, New Project, Open
// Project, and the notices that report what went wrong.
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <filesystem>

#include "core/package/project_setup.h"
#include "core/session/project_session.h"
#include "ui/preferences_access.h"
#include "ui/windows/startup_window.h"
#include "ui/windows/startup_window_recent.h"

namespace moxal::ui {

namespace {

const QString PROJECT_FILTER = QStringLiteral("Moxal Project (*.moxalproj)");

// The resolved project path, or empty when the path is not a project.
QString resolve(const QString& path) {
    // An unresolvable path becomes an empty string here, so callers need just one isEmpty() test
    // before they use the result.
    const auto resolved = _resolve_project_path(to_fs_path(path));
    return resolved ? from_fs_path(*resolved) : QString();
}

// The chosen name with ".moxalproj" as its final suffix (any letter case of
// it is kept as typed).
QString with_project_suffix(const QString& chosen) {
    std::filesystem::path target = to_fs_path(chosen);
    // Comparing in lower case lets "Site.MOXALPROJ" pass unchanged. Otherwise the last suffix is
    // replaced: "Site.txt" and "Site" both become "Site.moxalproj", and "my.site" becomes
    // "my.moxalproj".
    if (QString::fromStdU16String(target.extension().u16string()).toLower() !=
        QLatin1String(".moxalproj")) {
        target.replace_extension(".moxalproj");
    }
    return from_fs_path(target);
}

}  // namespace

// The label is the timer's context object, so a pending hide is dropped if the label is destroyed
// first.
void StartupWindow::_notify(const QString& message, int msecs) {
    notice_->setText(message);
    notice_->show();
    QTimer::singleShot(msecs, notice_, &QLabel::hide);
}

// The flag is set before the signal because directly connected slots run inside the emit; a recent
// item activated from then on is ignored.
void StartupWindow::choose(const QString& path) {
    selection_made_ = true;
    emit projectSelected(path);
}

void StartupWindow::_open_selected_recent(QListWidgetItem* item) {
    // While the deferred signal below is still pending, a second activation ends here, so one
    // choice is announced once.
    if (selection_made_ || !item) {
        return;
    }
    const QString path = item->data(Qt::UserRole).toString();
    if (path.isEmpty()) {
        return;
    }
    try {
        // Existence is tested before resolving, so a project that was moved or deleted gets a
        // message with its path instead of the general "Invalid project".
        if (!QFileInfo::exists(path)) {
            _notify(QStringLiteral("Project missing: not found at ") + path + QLatin1Char('.'));
            return;
        }
        const QString resolved = resolve(path);
        if (resolved.isEmpty()) {
            _notify(QStringLiteral("Invalid project: select a .moxalproj file or folder."));
            return;
        }
        // The list is locked only after the path has resolved; a refused entry returns earlier and
        // leaves the list usable for another try.
        selection_made_ = true;
        list_->setEnabled(false);
        list_->blockSignals(true);
        // On the next turn of the event loop, so that the double-click has
        // finished before the window goes away.
        QTimer::singleShot(0, this, [this, resolved] { emit projectSelected(resolved); });
    } catch (const std::exception&) {
        // An exception must not travel through Qt's event loop, so it ends here as a notice.
        _notify(QStringLiteral("Could not open that project."));
    }
}

void StartupWindow::_create_new_project() {
    QString start_dir = pref_text(prefs_, "default_save_dir");
    if (start_dir.isEmpty()) {
        start_dir = QDir::homePath();
    }
    const QString chosen = QFileDialog::getSaveFileName(
        this, QStringLiteral("Create New Project"),
        QDir(start_dir).filePath(QStringLiteral("Untitled.moxalproj")), PROJECT_FILTER);
    if (chosen.isEmpty()) {
        return;
    }
    // The suffix is settled before the folder test, so that the test looks at the path to be
    // created: typing "Trip" is refused when a folder "Trip.moxalproj" exists.
    const QString target = with_project_suffix(chosen);
    if (QFileInfo(target).isDir()) {
        _notify(QStringLiteral("Cannot create project: a folder exists at ") + target +
                QLatin1Char('.'));
        return;
    }
    // Messages from the creation reach the notice through the callback, so a false result just
    // returns.
    const bool created = _create_new_project_package(
        to_fs_path(target), pref_text(prefs_, "default_engine").toStdString(),
        [this](const std::string& message) { _notify(QString::fromStdString(message)); });
    if (!created) {
        return;
    }
    // The template is optional: without one the package's own, empty
    // "input" folder is used.
    const QString template_folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Choose Template Folder"),
                                          QDir::homePath(), QFileDialog::ShowDirsOnly);
    // Cancelling this dialog, unlike the first one, does not stop the command. The conditions run
    // in order and stop at the first failure, and a change that led to no package write counts as
    // a failure too. Even then the project is chosen below, since its package already exists.
    if (!template_folder.isEmpty()) {
        session::ProjectSession project;
        if (project.open(to_fs_path(target)) != session::LoadStatus::Loaded ||
            !project.set_folder("inputPath", to_fs_path(template_folder)) ||
            project.package_writes() == 0) {
            _notify(QStringLiteral("Could not set the template folder of ") + target +
                    QLatin1Char('.'));
        }
    }
    choose(target);
}

// Asks for a file first and for a folder only when the file dialog was cancelled; an invalid file
// ends the command without the second dialog.
void StartupWindow::_open_project_dialog() {
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open Project File (.moxalproj)"), QDir::homePath(), PROJECT_FILTER);
    if (!file.isEmpty()) {
        const QString resolved = resolve(file);
        if (resolved.isEmpty()) {
            _notify(QStringLiteral("Invalid project: select a valid .moxalproj file."));
            return;
        }
        choose(resolved);
        return;
    }
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Open Project Folder (.moxalproj)"),
                                          QDir::homePath(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty()) {
        return;
    }
    const QString resolved = resolve(folder);
    if (resolved.isEmpty()) {
        _notify(QStringLiteral("Invalid project: select a valid .moxalproj folder."));
        return;
    }
    choose(resolved);
}

}  // namespace moxal::ui
