// The error type every core operation raises. Only the conversion entry and the
// command-line tool catch it; its message is what the user sees.
#pragma once

#include <stdexcept>
#include <string>

namespace moxal {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file could not be read, written, copied or removed.
class FileError : public Error {
  public:
    using Error::Error;
};

// A file that must be UTF-8 text is not.
class Utf8Error : public FileError {
  public:
    using FileError::FileError;
};

}  // namespace moxal
