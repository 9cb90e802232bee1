// One job at a time on a worker thread, with the control the job reads: the
// steps the job reports go to a handler (called on the worker thread), a
// cancel reaches the job through the control, and the job's result comes back
// on the receiver's thread once the worker thread has ended. The runners of
// the main window (conversion, verify and preview) share it.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>
#include <utility>

#include "core/conversion_control.h"

namespace moxal::ui {

class WorkerThread {
  public:
    using StepHandler = std::function<void(const ConversionStep&)>;

    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    // Cancels a running job and waits for its thread.
    ~WorkerThread() {
        cancel();
        wait();
    }

    // Runs `job` on a new thread with a new control whose steps go to
    // `on_step`; `done` gets the job's result on `receiver`'s thread. False
    // while another job runs.
    template <typename Result>
    bool start(QObject* receiver, StepHandler on_step,
               std::function<Result(ConversionControl&)> job, std::function<void(Result)> done) {
        if (thread_ != nullptr) {
            return false;
        }
        control_ = std::make_shared<ConversionControl>();
        control_->on_step = std::move(on_step);
        auto control = control_;
        thread_ = QThread::create(
            [this, receiver, control, job = std::move(job), done = std::move(done)] {
                Result result = job(*control);
                QMetaObject::invokeMethod(
                    receiver,
                    [this, done, result] {
                        wait();
                        control_.reset();
                        done(result);
                    },
                    Qt::QueuedConnection);
            });
        thread_->start();
        return true;
    }

    // Asks the running job to stop at its next step.
    void cancel() {
        if (control_) {
            control_->cancel();
        }
    }
    bool running() const { return thread_ != nullptr; }
    // Blocks until the worker thread has ended.
    void wait() {
        if (thread_ != nullptr) {
            thread_->wait();
            delete thread_;
            thread_ = nullptr;
        }
    }

  private:
    QThread* thread_ = nullptr;
    std::shared_ptr<ConversionControl> control_;
};

}  // namespace moxal::ui
