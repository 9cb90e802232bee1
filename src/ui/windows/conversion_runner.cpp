#include "ui/windows/conversion_runner.h"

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
    ConvertFunction convert = convert_;
    return worker_.start<ConversionOutcome>(
        this,
        // Signals are sent from the worker thread: the connections to the
        // window's slots are queued by Qt, since this object lives on the GUI
        // thread.
        [this](const ConversionStep& step) {
            emit stepReached(step.index, step.total, QString::fromStdString(step.label));
        },
        [this, plan, convert](ConversionControl& control) {
            ForwardingLogger logger([this](std::string_view level, std::string_view message) {
                emit logLine(QString::fromUtf8(level.data(), qsizetype(level.size())),
                             QString::fromUtf8(message.data(), qsizetype(message.size())));
            });
            ConversionOutcome outcome;
            bool converted = false;
            try {
                converted = convert(plan, logger, control);
            } catch (const ConversionCancelled& cancelled) {
                logger.logInfo(cancelled.what());
            } catch (const std::exception& error) {
                logger.logError(std::string("Conversion failed: ") + error.what());
            }
            outcome.reason = QString::fromStdString(logger.last_message());
            // A cancel that came after the last step changes nothing.
            outcome.kind = converted             ? ConversionOutcome::Kind::Succeeded
                           : control.cancelled() ? ConversionOutcome::Kind::Cancelled
                                                 : ConversionOutcome::Kind::Failed;
            outcome.theme_folder =
                QString::fromStdU16String((std::filesystem::path(plan.project.outputPath) /
                                           theme_folder_slug(plan.project.name))
                                              .u16string());
            return outcome;
        },
        [this](const ConversionOutcome& outcome) { emit finished(outcome); });
}

}  // namespace moxal::ui
