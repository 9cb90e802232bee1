// JSON text that does not parse, as parse_json and read_json_file report it.
#pragma once

#include <string>

#include "core/util/error.h"

namespace moxal {

// Where the parser stopped (1-based line and column) and what it expected
// there. From parse_json the message is "Invalid JSON: " and the parser's
// message; from read_json_file it names the file and the place:
// "manifest.json is not valid JSON (line 4, column 12): <detail>".
class JsonSyntaxError : public Error {
  public:
    JsonSyntaxError(const std::string& message, int line, int column, std::string detail)
        : Error(message), line_(line), column_(column), detail_(std::move(detail)) {}
    int line() const { return line_; }
    int column() const { return column_; }
    const std::string& detail() const { return detail_; }

  private:
    int line_;
    int column_;
    std::string detail_;
};

}  // namespace moxal
