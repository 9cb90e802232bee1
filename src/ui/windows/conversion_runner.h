// Runs one conversion at a time on a worker thread, over a copy of the
// project's conversion request, and reports back on the GUI thread: each
// step of the pipeline, each log line as it is written, and the outcome
// (with the reason of a failure and the theme folder of a success).
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "core/conversion_control.h"
#include "core/session/project_session.h"
#include "ui/windows/worker_thread.h"

namespace moxal {
class Logger;
}

namespace moxal::ui {

struct ConversionOutcome {
    enum class Kind { Succeeded, Failed, Cancelled };
    Kind kind = Kind::Failed;
    // The last line the conversion logged (a failure's reason).
    QString reason;
    // Where the theme is written: the output folder joined with the
    // theme folder's name.
    QString theme_folder;
};

class ConversionRunner : public QObject {
    Q_OBJECT
  public:
    // What runs on the worker thread; tests replace it. True on success.
    using ConvertFunction =
        std::function<bool(const session::ConversionPlan&, Logger&, ConversionControl&)>;

    explicit ConversionRunner(QObject* parent = nullptr);
    // Cancels a running conversion and waits for its thread.
    ~ConversionRunner() override;

    void set_convert_function(ConvertFunction convert) { convert_ = std::move(convert); }

    // Starts converting; false while another conversion runs.
    bool start(const session::ConversionPlan& plan);
    // Asks the running conversion to stop at its next step.
    void cancel() { worker_.cancel(); }
    bool running() const { return worker_.running(); }
    // Blocks until the worker thread has ended (shutdown).
    void wait() { worker_.wait(); }

  signals:
    void stepReached(int index, int total, const QString& label);
    // `level` is the logger's prefix ("[INFO] ", "[ERROR] ", ...).
    void logLine(const QString& level, const QString& message);
    void finished(const ConversionOutcome& outcome);

  private:
    ConvertFunction convert_;
    WorkerThread worker_;
};

}  // namespace moxal::ui
