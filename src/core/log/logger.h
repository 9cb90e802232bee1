// The console logger: one line per message on standard output, prefixed by
// its level. The conversion and the update checker report through it.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace moxal {

class Logger {
  public:
    // Writes to standard output.
    Logger();
    // Writes to `out` (tests, the command-line tool's --quiet mode).
    explicit Logger(std::ostream& out);
    virtual ~Logger() = default;

    void logInfo(std::string_view message);
    void logError(std::string_view message);
    void logDebug(std::string_view message);

  protected:
    virtual void write_line(std::string_view prefix, std::string_view message);

  private:
    std::ostream* out_;
};

// A logger that keeps its lines in memory, for tests and callers that show the
// messages themselves.
class RecordingLogger : public Logger {
  public:
    const std::string& text() const { return text_; }

  protected:
    void write_line(std::string_view prefix, std::string_view message) override;

  private:
    std::string text_;
};

}  // namespace moxal
