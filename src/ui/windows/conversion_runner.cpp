#include "ui/windows/conversion_runner.h"

#include <QMetaObject>

#include "core/conversion.h"
#include "core/log/logger.h"
#include "core/session/conversion_snapshot.h"
#include "core/util/fs_utils.h"

namespace moxal::ui {

namespace {

// Hands every line to a callback (on the converting thread) and keeps the
// last message as the reason shown when the conversion fails.
class ForwardingLogger : public Logger {
  public:
    using Forward = std::function<void(std::string_view, std::string_view)>;
    explicit ForwardingLogger(Forward forward) : forward_(std::move(forward)) {}
    const std::string& last_message() const { return last_message_; }

  protected:
    void write_line(std::string_view prefix, std::string_view message) override {
        last_message_ = std::string(message);
        forward_(prefix, message);
    }

  private:
    Forward forward_;
    std::string last_message_;
};

// Hands the control to converters that take one (steps and cancel reach the
// pipeline), and converts without it otherwise.
template <typename Converter>
bool convert_with(Converter& converter, const session::ConversionPlan& plan,
                  ConversionControl& control) {
    if constexpr (requires { converter.convert(plan.project, plan.manifest_path, &control); }) {
        return converter.convert(plan.project, plan.manifest_path, &control);
    } else {
        return converter.convert(plan.project, plan.manifest_path);
    }
}

// Converts a copy of the template, so that the window may go on editing,
// or open another project, while the conversion runs.
bool run_converter(const session::ConversionPlan& plan, Logger& logger,
                   ConversionControl& control) {
    fs_utils::TempDir snapshot("moxal_convert_");
    const session::ConversionPlan copy = session::snapshot_for_conversion(plan, snapshot.path());
    if (control.cancelled()) {
        throw ConversionCancelled();
    }
    ThemeConverter converter(&logger);
    return convert_with(converter, copy, control);
}

}  // namespace

ConversionRunner::ConversionRunner(QObject* parent) : QObject(parent), convert_(run_converter) {}

ConversionRunner::~ConversionRunner() {
    cancel();
    wait();
}

bool ConversionRunner::start(const session::ConversionPlan& plan) {
    if (thread_) {
        return false;
    }
    control_ = std::make_shared<ConversionControl>();
    // Signals are sent from the worker thread: the connections to the
    // window's slots are queued by Qt, since this object lives on the GUI
    // thread.
    control_->on_step = [this](const ConversionStep& step) {
        emit stepReached(step.index, step.total, QString::fromStdString(step.label));
    };
    auto control = control_;
    ConvertFunction convert = convert_;
    thread_ = QThread::create([this, plan, control, convert] {
        ForwardingLogger logger([this](std::string_view level, std::string_view message) {
            emit logLine(QString::fromUtf8(level.data(), qsizetype(level.size())),
                         QString::fromUtf8(message.data(), qsizetype(message.size())));
        });
        ConversionOutcome outcome;
        bool converted = false;
        try {
            converted = convert(plan, logger, *control);
        } catch (const ConversionCancelled& cancelled) {
            logger.logInfo(cancelled.what());
        } catch (const std::exception& error) {
            logger.logError(std::string("Conversion failed: ") + error.what());
        }
        outcome.reason = QString::fromStdString(logger.last_message());
        // A cancel that came after the last step changes nothing.
        outcome.kind = converted              ? ConversionOutcome::Kind::Succeeded
                       : control->cancelled() ? ConversionOutcome::Kind::Cancelled
                                              : ConversionOutcome::Kind::Failed;
        outcome.theme_folder = QString::fromStdU16String(
            (std::filesystem::path(plan.project.outputPath) / theme_folder_slug(plan.project.name))
                .u16string());
        QMetaObject::invokeMethod(
            this, [this, outcome] { on_thread_done(outcome); }, Qt::QueuedConnection);
    });
    thread_->start();
    return true;
}

void ConversionRunner::on_thread_done(ConversionOutcome outcome) {
    if (thread_) {
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
    control_.reset();
    emit finished(outcome);
}

void ConversionRunner::cancel() {
    if (control_) {
        control_->cancel();
    }
}

void ConversionRunner::wait() {
    if (thread_) {
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
}

}  // namespace moxal::ui
