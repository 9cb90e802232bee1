// Convert in the background: the request is checked on the GUI thread, the
// conversion runs on the runner's worker thread, the status bar shows its
// steps with Cancel, the log panel its lines, and a dialog its outcome.
#include <QAction>
#include <QMainWindow>

#include "core/log/logger.h"
#include "ui/dialogs/conversion_complete_dialog.h"
#include "ui/dialogs/conversion_failed_dialog.h"
#include "ui/widgets/conversion_log_panel.h"
#include "ui/widgets/conversion_progress.h"
#include "ui/widgets/status_bar.h"
#include "ui/windows/conversion_runner.h"
#include "ui/windows/main_window.h"
#include "ui/windows/startup_window_recent.h"

namespace moxal::ui {

// Runs one theme conversion at a time and keeps the window in step with it. build_conversion_parts
// needs status_bar_ and must run before the other methods, which use its parts unchecked, and
// before _createMenuBar, which puts show_log_action_ into the View menu. onConvertTheme plans,
// saves and starts; the runner's signals then feed the progress display and the log, and its
// finished signal leads to _on_conversion_finished, which ends the busy state. In between,
// converting_project_ marks the project whose editing is locked.
void MainWindow::build_conversion_parts() {
    conversion_runner_ = new ConversionRunner(this);
    conversion_progress_ = new ConversionProgress(status_bar_);
    status_bar_->addPermanentWidget(conversion_progress_);
    log_panel_ = new ConversionLogPanel(this);
    addDockWidget(Qt::BottomDockWidgetArea, log_panel_);
    log_panel_->hide();
    show_log_action_ = log_panel_->toggleViewAction();
    show_log_action_->setText(QStringLiteral("Conversion Log"));
    show_log_action_->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    show_log_action_->setShortcutContext(Qt::ApplicationShortcut);

    connect(conversion_progress_, &ConversionProgress::cancelRequested, this,
            &MainWindow::onCancelConversion);
    connect(conversion_runner_, &ConversionRunner::stepReached, conversion_progress_,
            &ConversionProgress::set_step);
    connect(conversion_runner_, &ConversionRunner::logLine, this,
            [this](const QString& level, const QString& message) {
                log_panel_->append_line(level + message);
                if (logger_) {
                    // The application's log keeps every conversion's lines too.
                    if (level.contains(QLatin1String("ERROR"))) {
                        logger_->logError(message.toStdString());
                    } else {
                        logger_->logInfo(message.toStdString());
                    }
                }
            });
    connect(conversion_runner_, &ConversionRunner::finished, this,
            &MainWindow::_on_conversion_finished);
}

void MainWindow::onConvertTheme() {
    // Comes first so that a second request cannot clear the log or replace converting_project_
    // while the first conversion still runs.
    if (conversion_runner_->running()) {
        _notify_status(QStringLiteral("A conversion is already running."));
        return;
    }
    // Planned before anything is changed: a refusal leaves the log, the pending edits and the
    // editing state as they were.
    const session::ConversionPlan plan = session_.plan_conversion();
    if (plan.error) {
        _notify_status(QString::fromStdString(*plan.error));
        return;
    }
    // Edits typed a moment ago are in the files already; the package is
    // brought up to date as well before the converter copies the template.
    save_pending_edits();
    refresh_problems();
    log_panel_->clear();
    // Must be set before update_editing_allowed(), which compares it with the open project's path.
    // If another project is opened meanwhile the paths differ, and that project can be edited
    // during the conversion.
    converting_project_ = from_fs_path(session_.recent_path());
    conversion_runner_->start(plan);
    conversion_progress_->begin();
    update_editing_allowed();
    _notify_status(QStringLiteral("Converting ") + QString::fromStdString(plan.project.name) +
                   QStringLiteral("..."));
}

void MainWindow::onCancelConversion() {
    // The progress display and the editing lock are not touched here; they last until the runner
    // reports that it has finished.
    if (conversion_runner_->running()) {
        conversion_runner_->cancel();
        _notify_status(QStringLiteral("Cancelling the conversion..."));
    }
}

void MainWindow::_on_conversion_finished(const ConversionOutcome& outcome) {
    conversion_progress_->end();
    // Cleared before update_editing_allowed(), which would otherwise still find the project
    // converting. Both come before the dialogs below, whose exec() returns only once they are
    // closed, so the panels are already unlocked behind them.
    converting_project_.clear();
    update_editing_allowed();
    switch (outcome.kind) {
        case ConversionOutcome::Kind::Cancelled:
            _notify_status(
                QStringLiteral("Conversion cancelled; the previous theme is unchanged."));
            return;
        case ConversionOutcome::Kind::Failed: {
            _notify_status(QStringLiteral("Conversion failed: ") + outcome.reason);
            ConversionFailedDialog dialog(outcome.reason, this);
            connect(&dialog, &ConversionFailedDialog::showLogRequested, this, [this] {
                // The panel has been hidden since it was built unless the user opened it; raise()
                // also brings it forward when it shares its place with another docked panel.
                log_panel_->show();
                log_panel_->raise();
            });
            dialog.exec();
            return;
        }
        case ConversionOutcome::Kind::Succeeded: {
            const QString message = QStringLiteral("Conversion finished successfully.");
            _notify_status(message + QStringLiteral(" Theme folder: ") + outcome.theme_folder);
            ConversionCompleteDialog(message, this, outcome.theme_folder).exec();
            return;
        }
    }
}

}  // namespace moxal::ui
