// What a caller of a conversion can see and steer while it runs: the step the
// pipeline is at and a request to stop. The desktop app converts on a worker
// thread; the CLI passes none.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "core/util/error.h"

namespace moxal {

// One step of a conversion: `index` counts from 1 up to `total` (the number of
// steps known when the conversion started), `label` says what is done
// ("Home page", "Section 'blog'", "Static folder 'css'", ...).
struct ConversionStep {
    int index = 0;
    int total = 0;
    std::string label;
};

class ConversionControl {
  public:
    // Called on the converting thread before each step.
    std::function<void(const ConversionStep&)> on_step;
    // Called on the converting thread with each log line as it is written.
    std::function<void(const std::string&)> on_log_line;

    // May be called from any thread; the conversion stops at the next step
    // and leaves the previous theme as it was.
    void cancel() { cancelled_.store(true); }
    bool cancelled() const { return cancelled_.load(); }

  private:
    std::atomic<bool> cancelled_{false};
};

// Raised inside a conversion when its control was cancelled.
class ConversionCancelled : public Error {
  public:
    ConversionCancelled() : Error("Conversion cancelled.") {}
};

}  // namespace moxal
