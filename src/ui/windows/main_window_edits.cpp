// Source edits of a project bound to a package: the editor writes each edit
// to the working folder at once; the package follows a moment after typing
// stops, and at the latest before the project is closed. Until then the
// window title carries the unsaved marker.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "ui/widgets/custom_combo_box.h"
#include "ui/widgets/inspector_panel.h"
#include "ui/widgets/preview_panel.h"
#include "ui/widgets/project_sidebar.h"
#include "ui/windows/main_window.h"
#include "ui/windows/startup_window_recent.h"

namespace moxal::ui {

void MainWindow::_on_source_edited(const QString& /*path*/) {
    session_.note_source_edit();
    update_window_modified();
    if (lint_timer_) {
        lint_timer_->start();  // checked again once typing pauses
    }
    if (session_.has_unsaved_edits()) {
        edit_save_timer_->start();
    }
}

bool MainWindow::save_pending_edits() {
    edit_save_timer_->stop();
    if (!session_.has_unsaved_edits()) {
        return true;
    }
    const bool saved = session_.autosave_package_if_bound();
    update_window_modified();
    if (!saved && session_.package_path()) {
        _notify_status(QStringLiteral("Could not save the project package ") +
                       from_fs_path(*session_.package_path()) + QLatin1Char('.'));
    }
    return saved;
}

bool MainWindow::settle_pending_edits() {
    if (save_pending_edits()) {
        return true;
    }
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("Unsaved Changes"));
    box.setText(QStringLiteral("Your edits could not be saved to the project package.\n\n") +
                from_fs_path(session_.package_path().value_or(std::filesystem::path())));
    box.setIcon(QMessageBox::Warning);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* save_as = box.addButton(QStringLiteral("Save As"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(save_as);
    box.exec();
    if (box.clickedButton() == discard) {
        session_.discard_unsaved_edits();
        update_window_modified();
        return true;
    }
    if (box.clickedButton() == save_as) {
        onSaveProjectAs();
        update_window_modified();
        return !session_.has_unsaved_edits();
    }
    return false;
}

void MainWindow::update_window_modified() {
    setWindowModified(session_.has_unsaved_edits());
}

void MainWindow::update_editing_allowed() {
    const bool converting = !converting_project_.isEmpty() && session_.has_project() &&
                            from_fs_path(session_.recent_path()) == converting_project_;
    preview_->set_editing_enabled(!converting);
    inspector_->setEnabled(!converting);
    sidebar_->engine_select()->setEnabled(!converting);
}

}  // namespace moxal::ui
