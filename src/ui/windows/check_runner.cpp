#include "ui/windows/check_runner.h"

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
    VerifyFunction verify = verify_;
    return worker_.start<CheckOutcome>(
        this,
        // Sent from the worker thread; queued to the window's slots by Qt.
        [this](const ConversionStep& step) {
            emit stepReached(step.index, step.total, QString::fromStdString(step.label));
        },
        [plan, purpose, verify](ConversionControl& control) {
            CheckOutcome outcome;
            outcome.purpose = purpose;
            auto work = std::make_shared<fs_utils::TempDir>("moxal-check-");
            try {
                outcome.result = verify_snapshot(plan, work->path(), control, verify);
            } catch (const std::exception& error) {
                outcome.result = {};
                outcome.result.status = verify::VerifyStatus::ConversionFailed;
                outcome.result.conversion_log = error.what();
            }
            if (purpose == CheckOutcome::Purpose::Preview) {
                outcome.work = work;
            }
            work.reset();  // a verify's build folder goes here, on the worker
            return outcome;
        },
        [this](const CheckOutcome& outcome) { emit finished(outcome); });
}

}  // namespace moxal::ui
