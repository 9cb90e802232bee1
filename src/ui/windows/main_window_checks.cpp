// Checking the theme from the window: lint's findings in the Problems panel
// and as marks in the source editor (refreshed when a project is shown, the
// manifest or engine changes, typed edits are saved, and on Save and
// Convert), Verify Theme and Preview Site on the check runner's worker
// thread with progress and Cancel, and the served preview's life (stopped
// when another project is shown and when the window closes).
#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include "core/checks/problems.h"
#include "core/engine_keys.h"
#include "core/lint/linter.h"
#include "core/util/json_io.h"
#include "core/util/text.h"
#include "core/verify/engine_availability.h"
#include "core/verify/preview_site.h"
#include "services/problems_model.h"
#include "ui/widgets/code_editor.h"
#include "ui/widgets/conversion_log_panel.h"
#include "ui/widgets/conversion_progress.h"
#include "ui/widgets/preview_panel.h"
#include "ui/widgets/problems_panel.h"
#include "ui/widgets/status_bar.h"
#include "ui/windows/check_runner.h"
#include "ui/windows/main_window.h"
#include "ui/windows/startup_window_recent.h"

namespace moxal::ui {

namespace {

QString qstr(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// Needs status_bar_, which holds the progress widget, so the constructor calls it after creating
// the status bar.
void MainWindow::build_check_parts() {
    problems_model_ = new ProblemsModel(this);
    problems_panel_ = new ProblemsPanel(problems_model_, this);
    addDockWidget(Qt::BottomDockWidgetArea, problems_panel_);
    // Stays out of sight until the user toggles it or a check of the shown project finishes.
    problems_panel_->hide();
    show_problems_action_ = problems_panel_->toggleViewAction();
    show_problems_action_->setText(QStringLiteral("Problems"));
    show_problems_action_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+M")));
    // Application scope lets the shortcut work from the program's other windows as well.
    show_problems_action_->setShortcutContext(Qt::ApplicationShortcut);
    connect(problems_panel_, &ProblemsPanel::problemActivated, this,
            &MainWindow::onProblemActivated);

    check_runner_ = new CheckRunner(this);
    check_progress_ = new ConversionProgress(status_bar_);
    check_progress_->setObjectName("CheckProgress");
    status_bar_->addPermanentWidget(check_progress_);
    connect(check_progress_, &ConversionProgress::cancelRequested, this,
            &MainWindow::onCancelCheck);
    connect(check_runner_, &CheckRunner::stepReached, check_progress_,
            &ConversionProgress::set_step);
    connect(check_runner_, &CheckRunner::finished, this, &MainWindow::_on_check_finished);

    // Typed edits are checked once typing pauses, as they are saved.
    lint_timer_ = new QTimer(this);
    // Starting a single-shot timer that is already running begins its interval again, so a run of
    // quick restarts ends in one lint, 700 ms after the last.
    lint_timer_->setSingleShot(true);
    lint_timer_->setInterval(EDIT_SAVE_DELAY_MS);
    connect(lint_timer_, &QTimer::timeout, this, &MainWindow::refresh_problems);
}

// The tests run from the most basic to the most specific, and the first that fails supplies the
// text. start_check() shows it in the status bar, and update_check_actions() uses it to disable
// the actions.
QString MainWindow::check_unavailable_reason() const {
    if (!session_.has_project()) {
        return QStringLiteral("No project is open.");
    }
    const std::string engine =
        text::to_lower(engine_base(json_string(session_.project_data(), "generatorType")));
    if (engine.empty()) {
        return QStringLiteral("The project has no engine.");
    }
    if (!verify::engine_installed(engine)) {
        return qstr(engine_label_from_key(engine)) +
               QStringLiteral(
                   " is not installed on this computer: install it with: "
                   "scripts/install-engines.sh ") +
               qstr(engine);
    }
    return QString();
}

// Does nothing until verify_action_ exists. Past that test the other two actions and the check
// runner are used unchecked, so they must have been created by then.
void MainWindow::update_check_actions() {
    if (!verify_action_) {
        return;
    }
    const QString reason = check_unavailable_reason();
    const bool busy = check_runner_->running();
    for (QAction* action : {verify_action_, preview_action_}) {
        // While a check runs the reason can be empty, so the actions are then disabled with no
        // tip.
        action->setEnabled(reason.isEmpty() && !busy);
        // A disabled entry says why; its status tip shows while hovered.
        action->setToolTip(reason);
        action->setStatusTip(reason);
    }
    // With no project open the labels stay plain and the tips alone carry the reason.
    const QString suffix = reason.isEmpty() || !session_.has_project()
                               ? QString()
                               : QStringLiteral(" (engine not installed)");
    verify_action_->setText(QStringLiteral("Verify Theme") + suffix);
    preview_action_->setText(QStringLiteral("Preview Site") + suffix);
    stop_preview_action_->setEnabled(preview_site_ && preview_site_->serving());
}

void MainWindow::refresh_problems() {
    if (!problems_model_) {
        return;  // a manifest saved while the window is still being built
    }
    // This run covers whatever the timer was waiting for; left running, it would lint the same
    // state again.
    lint_timer_->stop();
    if (!session_.has_project()) {
        problems_model_->clear();
        update_editor_marks();
        return;
    }
    const session::ConversionPlan plan = session_.plan_conversion();
    lint::LintRequest request;
    request.project_dir = *session_.project_dir();
    request.input_dir = session_.input_path();
    // A plan without a manifest path falls back to manifest.json in the project folder, so lint
    // still has a file to name.
    request.manifest_file =
        plan.manifest_path.empty() ? *session_.project_dir() / "manifest.json" : plan.manifest_path;
    request.engine =
        text::to_lower(engine_base(json_string(session_.project_data(), "generatorType")));
    std::vector<lint::Diagnostic> found;
    try {
        found = lint::lint_project(request);
    } catch (const std::exception& error) {
        found.push_back({"manifest.json", 1, 1, lint::Severity::Error,
                         std::string("could not check the template: ") + error.what()});
    }
    problems_model_->set_lint_problems(checks::problems_from_lint(found, request.project_dir));
    // Must follow the model's update, because the marks are read back from the model.
    update_editor_marks();
}

// Call it after the model or the shown file changes. With no file shown the list stays empty,
// which clears the old marks.
void MainWindow::update_editor_marks() {
    QList<EditorMark> marks;
    const QString file = preview_->current_file();
    if (!file.isEmpty()) {
        for (const checks::LineMark& m :
             checks::marks_for_file(problems_model_->all(), to_fs_path(file))) {
            marks.push_back({int(m.line), int(m.column),
                             m.severity == checks::ProblemSeverity::Error, qstr(m.message)});
        }
    }
    preview_->source_editor()->set_marks(marks);
}

void MainWindow::onProblemActivated(const QString& file, int line, int column) {
    if (!QFileInfo(file).isFile()) {
        _notify_status(QStringLiteral("Cannot open ") + file + QStringLiteral(": no such file."));
        return;
    }
    // A file already shown is not loaded again; its marks are current, and only the cursor has to
    // move.
    if (preview_->current_file() != file) {
        preview_->load_file(file);
        update_editor_marks();
    }
    // Asks again which file is shown, since loading may not have succeeded. A line of 0 means the
    // problem has no position, so the file is opened without a jump.
    if (preview_->current_file() == file && line > 0) {
        preview_->source_editor()->go_to(line, column);
    }
}

void MainWindow::onVerifyTheme() {
    start_check(false);
}

void MainWindow::onPreviewSite() {
    start_check(true);
}

// Each refusal leaves a message in the status bar and changes nothing else. Verify and preview
// share this path and differ in the purpose given to the runner, which _on_check_finished() reads
// back from the outcome.
void MainWindow::start_check(bool preview) {
    if (check_runner_->running()) {
        _notify_status(QStringLiteral("A check is already running."));
        return;
    }
    const QString reason = check_unavailable_reason();
    if (!reason.isEmpty()) {
        _notify_status(reason);
        return;
    }
    const session::ConversionPlan plan = session_.plan_conversion();
    if (plan.error) {
        QString message = qstr(*plan.error);
        // The plan words its errors for a conversion, so the opening is swapped to suit a check.
        message.replace(QStringLiteral("Convert failed"), QStringLiteral("Check failed"));
        _notify_status(message);
        return;
    }
    save_pending_edits();
    refresh_problems();
    // Remembered so that the result can be matched with the project shown when it arrives; another
    // may have been opened by then.
    checking_project_ = from_fs_path(session_.recent_path());
    check_runner_->start(plan,
                         preview ? CheckOutcome::Purpose::Preview : CheckOutcome::Purpose::Verify);
    check_progress_->begin(preview ? QStringLiteral("Building the preview...")
                                   : QStringLiteral("Verifying..."));
    // Called after the start, so that running() is already true and both actions are disabled.
    update_check_actions();
    _notify_status(
        (preview ? QStringLiteral("Building a preview of ") : QStringLiteral("Verifying ")) +
        qstr(plan.project.name) + QStringLiteral(" with ") +
        qstr(engine_label_from_key(engine_base(plan.project.generatorType))) +
        QStringLiteral("..."));
}

// Only asks for the stop. The progress widget stays until the runner reports finished.
void MainWindow::onCancelCheck() {
    if (check_runner_->running()) {
        check_runner_->cancel();
        _notify_status(QStringLiteral("Cancelling the check..."));
    }
}

QString MainWindow::preview_address() const {
    return preview_site_ ? qstr(preview_site_->address()) : QString();
}

// The PreviewSite object is kept after stopping, and the next preview serves through it again.
void MainWindow::onStopPreview() {
    if (preview_site_ && preview_site_->serving()) {
        preview_site_->stop();
        _notify_status(QStringLiteral("Preview stopped."));
    }
    update_check_actions();
}

// With no project open, shown is empty and so differs from any remembered project: both the check
// and the preview are then ended.
void MainWindow::stop_checks_of_other_project() {
    const QString shown = session_.has_project() ? from_fs_path(session_.recent_path()) : QString();
    if (!checking_project_.isEmpty() && checking_project_ != shown) {
        // checking_project_ is left set on purpose: _on_check_finished() needs it to see that the
        // report belongs to another project and drop it.
        check_runner_->cancel();
    }
    if (!preview_project_.isEmpty() && preview_project_ != shown) {
        preview_site_.reset();
        preview_project_.clear();
        // These findings came from the project whose preview has just ended.
        problems_model_->set_verify_problems({});
    }
}

void MainWindow::_on_check_finished(const CheckOutcome& outcome) {
    check_progress_->end();
    // Copied before it is cleared, because the comparison below still needs it.
    const QString project = checking_project_;
    checking_project_.clear();
    update_check_actions();
    const QString shown = session_.has_project() ? from_fs_path(session_.recent_path()) : QString();
    if (project != shown) {
        return;  // the project was closed meanwhile: its report is not shown
    }
    const verify::VerifyResult& result = outcome.result;
    const QString report = qstr(verify::format_verify_report(result));
    log_panel_->append_line(report.trimmed());
    problems_model_->set_verify_problems(checks::problems_from_verify(result));
    problems_panel_->show();
    problems_panel_->raise();
    const QString verdict = qstr(checks::verify_verdict(result));
    // A preview goes on to be served even when verification failed, as long as the engine left a
    // site folder. With any other status, or no folder, the verdict is all there is to show.
    if (outcome.purpose == CheckOutcome::Purpose::Verify ||
        (result.status != verify::VerifyStatus::Passed &&
         result.status != verify::VerifyStatus::Failed) ||
        result.site_dir.empty()) {
        _notify_status(verdict);
        return;
    }
    serve_preview(outcome);
}

void MainWindow::serve_preview(const CheckOutcome& outcome) {
    // Created on the first preview, so a null pointer means that none has been served since the
    // window opened or the last one was dropped.
    if (!preview_site_) {
        preview_site_ = std::make_unique<verify::PreviewSite>();
    }
    QString address;
    try {
        address = qstr(preview_site_->serve(outcome.work, outcome.result.site_dir));
    } catch (const std::exception& error) {
        _notify_status(QStringLiteral("Preview failed: ") + qstr(error.what()));
        update_check_actions();
        return;
    }
    // Set only once serving has succeeded. The caller has already made sure that the checked
    // project is the one shown, so its path is the right one to remember.
    preview_project_ = from_fs_path(session_.recent_path());
    update_check_actions();
    // A browser that does not open is no failure: the site stays up, and the message gives the
    // address to open by hand.
    const bool opened = open_url_(QUrl(address));
    const QString verdict = qstr(checks::verify_verdict(outcome.result));
    _notify_status(QStringLiteral("Serving the preview at ") + address +
                   (opened ? QString() : QStringLiteral(" (no browser could be opened)")) +
                   QStringLiteral(". ") + verdict);
}

}  // namespace moxal::ui
