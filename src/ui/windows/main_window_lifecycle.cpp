// Opening, restoring, loading, saving and renaming a project, and handing
// the loaded project to the sidebar.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

#include <QAction>
#include "services/preferences.h"
#include "ui/preferences_access.h"

#include "ui/widgets/inspector_panel.h"
#include "ui/widgets/preview_panel.h"
#include "ui/widgets/project_sidebar.h"
#include "ui/widgets/status_bar.h"
#include "ui/windows/main_window.h"
#include "ui/windows/startup_window_recent.h"

namespace moxal::ui {

namespace {

// Brings projects into the session and the panels into line with it. open_project_folder settles
// pending edits and resolves the path, while restore_last_project goes without the settling and
// without error messages; both end in _load_project_folder, which lets session_ load the source
// and then calls hand_over_project to refill the panels. A changed folder or name is saved by the
// session first and then takes the same load again, so the panels are filled in one place. When a
// load fails, the method returns before it touches them.
QString qstr(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

void MainWindow::_notify_status(const QString& message, int /*msecs*/) {
    // A message that vanished after a few seconds was easy to miss: it
    // stays until the next one.
    if (status_bar_) {
        // No duration is passed on, so values given by callers, such as 1200 or 2500, have no
        // effect.
        status_bar_->showMessage(message);
    }
}

void MainWindow::open_project_folder(const QString& path, const QString& title) {
    if (path.isEmpty()) {
        return;
    }
    // Edits of the project being left reach its package first.
    if (session_.has_project() && !settle_pending_edits()) {
        // Reached when the user cancels the unsaved-changes box, or when Save As there leaves
        // edits unsaved; the current project stays open.
        return;
    }
    const session::ResolvedSource resolved =
        session::ProjectSession::resolve_source_checked(to_fs_path(path));
    // Asked before the missing source, so that a broken package is reported with its reason and
    // not as an invalid selection.
    if (resolved.damaged) {
        _notify_status(QStringLiteral("Could not open ") + path +
                       QStringLiteral(": the project package is damaged (") +
                       QString::fromStdString(resolved.error) + QStringLiteral(")."));
        return;
    }
    const auto& source = resolved.source;
    if (!source) {
        _notify_status(
            QStringLiteral("Invalid project: select a valid .moxalproj file or folder."));
        return;
    }
    if (!_load_project_folder(*source)) {
        return;
    }
    // The title serves only as a switch: its text is not shown, and an empty one opens the project
    // without this message.
    if (!title.isEmpty()) {
        _notify_status(QStringLiteral("Loaded project: ") +
                       from_fs_path(source->package_path.value_or(source->project_dir)));
    }
}

void MainWindow::restore_last_project() {
    const QString last = pref_text(prefs(), "last_project_path");
    // A project that has since been moved or deleted is passed over without a message, as is one
    // that no longer loads, because of the quiet flag below.
    if (last.isEmpty() || !QFileInfo::exists(last)) {
        return;
    }
    if (const auto source = session::ProjectSession::resolve_source(to_fs_path(last))) {
        _load_project_folder(*source, /*quiet=*/true);
    }
}

bool MainWindow::_load_project_folder(const session::ProjectSource& source, bool quiet) {
    // Read before load(), which may change what recent_path() gives. It is empty when no project
    // was open, so a first project counts as a change below.
    const QString previous = session_.has_project() ? from_fs_path(session_.recent_path()) : "";
    const session::LoadStatus status = session_.load(source);
    if (status != session::LoadStatus::Loaded) {
        if (quiet) {
            return false;
        }
        if (status == session::LoadStatus::ProjectJsonDamaged) {
            _notify_status(QStringLiteral("Could not open ") +
                           from_fs_path(source.package_path.value_or(source.project_dir)) +
                           QStringLiteral(": project.json is damaged."));
        } else {
            _notify_status(QStringLiteral("Project missing: project.json not found in ") +
                           from_fs_path(source.project_dir) + QLatin1Char('.'));
        }
        return false;
    }
    // A reload of the same project, as after a folder change, skips this block and keeps the
    // sidebar's view and the open file; hand_over_project still closes the file if it now lies
    // outside the template folder.
    if (from_fs_path(session_.recent_path()) != previous) {
        // Nothing of the previous project may stay on screen, or be written
        // to through the editor.
        sidebar_->reset_view();
        preview_->load_file(QString());
    }
    hand_over_project();
    return true;
}

void MainWindow::hand_over_project() {
    // The inspector showed an item of the previous project.
    inspector_->clear_selection();
    // A file outside the (possibly new) template folder is not edited.
    if (!preview_->current_file().isEmpty() &&
        !session_.contains_item(to_fs_path(preview_->current_file()))) {
        preview_->load_file(QString());
    }
    const QString name = qstr(session_.project_name());
    // The tree starts at the session's source root if it has one, else at the input folder.
    const QString root = from_fs_path(session_.source_root().value_or(session_.input_path()));
    sidebar_->set_project_context(from_fs_path(*session_.project_dir()), root, name);
    // May change the engine box, which runs _on_engine_changed right here.
    sidebar_->set_engine(qstr(json_string(session_.project_data(), "generatorType")));
    sidebar_->set_input_output_paths(qstr(session_.raw_input_value()),
                                     qstr(session_.raw_output_value()));
    sidebar_->set_allowed_paths({});
    record_recent(from_fs_path(session_.recent_path()));
    _set_project_name_field(name);
    // The action exists only once _createMenuBar() has run. For a project loaded earlier, that
    // method asks has_project() itself and sets the same state.
    if (choose_template_action_) {
        choose_template_action_->setEnabled(true);
    }
    update_window_modified();
    update_editing_allowed();
    // Comes before the two refreshes below, so that they describe the new project after the former
    // one's checks have been told to stop.
    stop_checks_of_other_project();
    refresh_problems();
    update_check_actions();
}

void MainWindow::record_recent(const QString& path) {
    if (!prefs()) {
        return;
    }
    try {
        prefs()->add_recent_project(path);
    } catch (const std::exception&) {
        // The project stays open; only its place in the recent list is lost.
    }
}

bool MainWindow::_save_project_json() {
    return session_.save_project_json();
}

void MainWindow::_autosave_package_if_bound() {
    session_.autosave_package_if_bound();
}

bool MainWindow::_write_project_package(const QString& target) {
    if (!session_.has_project()) {
        return false;
    }
    // The session returns a text on failure and nothing on success, so a target that could not be
    // written does not reach the recent list.
    if (const auto error = session_.write_project_package(to_fs_path(target))) {
        _notify_status(qstr(*error));
        return false;
    }
    record_recent(target);
    _notify_status(QStringLiteral("Saved ") + QFileInfo(target).fileName(), 1800);
    return true;
}

void MainWindow::_update_project_path(const char* key, const QString& folder) {
    if (!session_.set_folder(key, to_fs_path(folder))) {
        return;
    }
    // Sent before the reload, so that an error from it replaces this message.
    _notify_status(QStringLiteral("Project saved."), 1200);
    // Loads the same project again so that the tree, the folder fields and the problems follow the
    // new folder. The package path goes along to keep the project bound to its package.
    _load_project_folder({*session_.project_dir(), session_.package_path(), std::nullopt});
}

void MainWindow::_on_project_name_edited(const QString& text) {
    if (!session_.has_project()) {
        return;
    }
    pending_project_name_ = text;
    // start() begins the wait afresh on each edit, and only the latest text is kept for
    // _apply_project_name_change().
    project_name_timer_->start();
}

void MainWindow::_apply_project_name_change() {
    const QString name = pending_project_name_.trimmed();
    // The project is asked for again because time has passed since the edit. A name of blanks only
    // is ignored and the old one stays.
    if (!session_.has_project() || name.isEmpty()) {
        return;
    }
    const session::RenameResult result = session_.rename_project(name.toStdString());
    if (result.error) {
        _notify_status(qstr(*result.error));
        return;
    }
    // Done before the reload, whose record_recent() adds the new path: by then the list already
    // holds it in place of the old one. renamed_from is read unchecked, so it must have a value
    // whenever renamed_to has one.
    if (result.renamed_to) {
        rename_recent_entries(from_fs_path(*result.renamed_from), from_fs_path(*result.renamed_to));
    }
    _load_project_folder({*session_.project_dir(), session_.package_path(), std::nullopt});
    _notify_status(QStringLiteral("Project saved."), 1500);
}

void MainWindow::rename_recent_entries(const QString& old_path, const QString& new_path) {
    if (!prefs()) {
        return;
    }
    QJsonArray list = prefs()->get_recent_projects();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // toObject() gives a copy, so a changed entry has to be put back into the list. Its other
        // keys are kept, and the name takes the suffix along: "/work/B.moxalproj" is listed as
        // "B.moxalproj".
        QJsonObject entry = list[i].toObject();
        if (entry.value(QStringLiteral("path")).toString() == old_path) {
            entry[QStringLiteral("path")] = new_path;
            entry[QStringLiteral("name")] = QFileInfo(new_path).fileName();
            list[i] = entry;
        }
    }
    try {
        prefs()->set(QStringLiteral("recent_projects"), list);
        // Set without comparing the old value, since the renamed project is the one now open;
        // restore_last_project() reads this key.
        prefs()->set(QStringLiteral("last_project_path"), new_path);
    } catch (const std::exception&) {
        // The folder is renamed; the recent list keeps the old path.
    }
}

}  // namespace moxal::ui
