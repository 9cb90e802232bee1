/*
 * The three level methods pass a prefix and the message to the virtual write_line, so a subclass
 * redirects all levels by overriding that one method.
 */
#include "core/log/logger.h"

#include <iostream>

namespace moxal {

Logger::Logger() : out_(&std::cout) {}
Logger::Logger(std::ostream& out) : out_(&out) {}

void Logger::logInfo(std::string_view message) {
    write_line("[INFO] ", message);
}
void Logger::logError(std::string_view message) {
    write_line("[ERROR] ", message);
}
void Logger::logDebug(std::string_view message) {
    write_line("[DEBUG] ", message);
}

void Logger::write_line(std::string_view prefix, std::string_view message) {
    *out_ << prefix << message << '\n';
    out_->flush();
}

// The base class's stream is not used here; text_ grows with each message.
void RecordingLogger::write_line(std::string_view prefix, std::string_view message) {
    text_.append(prefix).append(message).append("\n");
}

}  // namespace moxal
