#include "ui/windows/check_runner.h"

#include <QMetaObject>

#include "core/session/conversion_snapshot.h"

namespace moxal::ui {

namespace {

// Verifies a copy of the template, so that the window may go on editing
// while the engine builds.
verify::VerifyResult verify_snapshot(const session::ConversionPlan& plan,
                                     const std::filesystem::path& work, ConversionControl& control,
                                     const CheckRunner::VerifyFunction& verify) {
    fs_utils::TempDir snapshot("moxal_check_");
    const session::ConversionPlan copy = session::snapshot_for_conversion(plan, snapshot.path());
    if (control.cancelled()) {
        verify::VerifyResult cancelled;
        cancelled.status = verify::VerifyStatus::Cancelled;
        return cancelled;
    }
    return verify({copy.project, copy.manifest_path, work, &control});
}

}  // namespace

CheckRunner::CheckRunner(QObject* parent) : QObject(parent), verify_(verify::verify_theme) {}

CheckRunner::~CheckRunner() {
    cancel();
    wait();
}

bool CheckRunner::start(const session::ConversionPlan& plan, CheckOutcome::Purpose purpose) {
    if (thread_) {
        return false;
    }
    control_ = std::make_shared<ConversionControl>();
    // Sent from the worker thread; queued to the window's slots by Qt.
    control_->on_step = [this](const ConversionStep& step) {
        emit stepReached(step.index, step.total, QString::fromStdString(step.label));
    };
    auto control = control_;
    VerifyFunction verify = verify_;
    thread_ = QThread::create([this, plan, purpose, control, verify] {
        CheckOutcome outcome;
        outcome.purpose = purpose;
        auto work = std::make_shared<fs_utils::TempDir>("moxal-check-");
        try {
            outcome.result = verify_snapshot(plan, work->path(), *control, verify);
        } catch (const std::exception& error) {
            outcome.result = {};
            outcome.result.status = verify::VerifyStatus::ConversionFailed;
            outcome.result.conversion_log = error.what();
        }
        if (purpose == CheckOutcome::Purpose::Preview) {
            outcome.work = work;
        }
        work.reset();  // a verify's build folder goes here, on the worker
        QMetaObject::invokeMethod(
            this, [this, outcome] { on_thread_done(outcome); }, Qt::QueuedConnection);
    });
    thread_->start();
    return true;
}

void CheckRunner::on_thread_done(CheckOutcome outcome) {
    wait();
    control_.reset();
    emit finished(outcome);
}

void CheckRunner::cancel() {
    if (control_) {
        control_->cancel();
    }
}

void CheckRunner::wait() {
    if (thread_) {
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
}

}  // namespace moxal::ui
