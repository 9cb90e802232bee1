// What the panels report: a selected file for the editor, a selected item
// for the inspector, the inspector's assignment payloads, the engine box and
// the two folder fields.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include "ui/widgets/inspector_panel.h"
#include "ui/widgets/preview_panel.h"
#include "ui/widgets/project_sidebar.h"
#include "ui/windows/main_window.h"
#include "ui/windows/startup_window_recent.h"

namespace moxal::ui {

void MainWindow::connect_panels() {
    connect(sidebar_, &ProjectSidebar::fileSelected, this, &MainWindow::onProjectFileSelected);
    connect(sidebar_, &ProjectSidebar::itemSelected, this, &MainWindow::onProjectItemSelected);
    connect(sidebar_, &ProjectSidebar::engineChanged, this, &MainWindow::_on_engine_changed);
    connect(sidebar_, &ProjectSidebar::inputBrowseRequested, this, &MainWindow::_on_input_browse);
    connect(sidebar_, &ProjectSidebar::outputBrowseRequested, this, &MainWindow::_on_output_browse);
    connect(sidebar_, &ProjectSidebar::chooseTemplateFolderRequested, this,
            &MainWindow::onChooseTemplateFolder);
    connect(preview_, &PreviewPanel::sourceEdited, this, &MainWindow::_on_source_edited);
    connect(preview_, &PreviewPanel::sourceWriteFailed, this,
            [this](const QString& path, const QString& reason) {
                _notify_status(QStringLiteral("Could not save ") + path + QStringLiteral(": ") +
                               reason);
            });
    edit_save_timer_ = new QTimer(this);
    edit_save_timer_->setSingleShot(true);
    edit_save_timer_->setInterval(EDIT_SAVE_DELAY_MS);
    connect(edit_save_timer_, &QTimer::timeout, this, [this] { save_pending_edits(); });
    connect(inspector_, &InspectorPanel::assignmentChanged, this,
            &MainWindow::_on_assignment_changed);
    // Every manifest save ends by showing the whole tree again, and the
    // problems the new manifest gives.
    session_.set_manifest_saved_callback([this] {
        sidebar_->set_allowed_paths({});
        refresh_problems();
    });
}

void MainWindow::onProjectFileSelected(const QString& path) {
    // Only files of the shown project's template folder are edited.
    if (QFileInfo(path).isFile() && session_.contains_item(to_fs_path(path))) {
        preview_->load_file(path);
        update_editor_marks();
    }
}

void MainWindow::onProjectItemSelected(const QString& path, bool is_dir) {
    // An edit still waiting for its 150 ms pause belongs to the item that was
    // selected when it was made: send it before the selection moves on.
    inspector_->flush_pending_payload();
    show_selection(session_.select_item(to_fs_path(path), is_dir));
}

void MainWindow::show_selection(const assignment::ItemSelection& selection) {
    inspector_->set_selection(selection);
    inspector_->set_error(QString());
}

void MainWindow::_on_assignment_changed(const AssignmentPayload& payload) {
    const assignment::PayloadOutcome outcome =
        session_.assignments().handle_payload(payload.to_json());
    switch (outcome.kind) {
        case assignment::PayloadOutcome::Kind::Ignored:
            return;
        case assignment::PayloadOutcome::Kind::Refused:
            inspector_->set_error(QString::fromStdString(outcome.message));
            return;
        case assignment::PayloadOutcome::Kind::Applied:
            inspector_->set_error(QString());
            if (outcome.reselected) {
                show_selection(*outcome.reselected);
            }
            return;
    }
}

void MainWindow::_on_engine_changed(const QString& text) {
    if (!session_.change_engine(text.toStdString())) {
        return;
    }
    _notify_status(QStringLiteral("Project saved."), 1200);
    // Checks depend on the engine: its binds, and whether it is installed.
    refresh_problems();
    update_check_actions();
    // The inspector offers what the new engine allows.
    if (const auto selection = session_.reselect()) {
        show_selection(*selection);
    }
}

QString MainWindow::choose_folder(const QString& title) {
    return QFileDialog::getExistingDirectory(this, title, QDir::homePath(),
                                             QFileDialog::ShowDirsOnly);
}

void MainWindow::_on_input_browse() {
    if (!session_.has_project()) {
        return;
    }
    const QString folder = choose_folder(QStringLiteral("Select Input Folder"));
    if (!folder.isEmpty()) {
        _update_project_path("inputPath", folder);
    }
}

void MainWindow::_on_output_browse() {
    if (!session_.has_project()) {
        return;
    }
    const QString folder = choose_folder(QStringLiteral("Select Output Folder"));
    if (!folder.isEmpty()) {
        _update_project_path("outputPath", folder);
    }
}

}  // namespace moxal::ui
