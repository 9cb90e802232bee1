// Runs Verify Theme and Preview Site one at a time on a worker thread, over a
// copy of the project's template, and reports back on the GUI thread: each
// step (converting, building with the engine, checking the pages) and the
// verify result. For a preview the build folder is handed over with the
// result, so that the window can serve it; otherwise it is removed.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "core/conversion_control.h"
#include "core/session/project_session.h"
#include "core/util/fs_utils.h"
#include "core/verify/verifier.h"
#include "ui/windows/worker_thread.h"

namespace moxal::ui {

struct CheckOutcome {
    enum class Purpose { Verify, Preview };
    Purpose purpose = Purpose::Verify;
    verify::VerifyResult result;
    // The folder the site was built in; set for a preview only.
    std::shared_ptr<fs_utils::TempDir> work;
};

class CheckRunner : public QObject {
    Q_OBJECT
  public:
    // What runs on the worker thread; tests replace it.
    using VerifyFunction = std::function<verify::VerifyResult(const verify::VerifyRequest&)>;

    explicit CheckRunner(QObject* parent = nullptr);
    // Cancels a running check and waits for its thread.
    ~CheckRunner() override;

    void set_verify_function(VerifyFunction verify) { verify_ = std::move(verify); }

    // Starts a check; false while another one runs.
    bool start(const session::ConversionPlan& plan, CheckOutcome::Purpose purpose);
    // Asks the running check to stop; the engine is stopped too.
    void cancel() { worker_.cancel(); }
    bool running() const { return worker_.running(); }
    void wait() { worker_.wait(); }

  signals:
    void stepReached(int index, int total, const QString& label);
    void finished(const moxal::ui::CheckOutcome& outcome);

  private:
    VerifyFunction verify_;
    WorkerThread worker_;
};

}  // namespace moxal::ui
