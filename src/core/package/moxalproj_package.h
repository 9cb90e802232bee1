// The project package: a project folder saved as one ".moxalproj" file.
//
// Layout: a 19-byte header (magic "MOXALPROJ", version byte, flags byte,
// little-endian 64-bit payload length) followed by the payload. The payload is
// a zip archive of the folder, compressed as one zlib stream at level 9, each
// byte combined with OBFUSCATION_KEY by exclusive-or when flag bit 0 is set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/util/error.h"
#include "core/util/json_io.h"

namespace moxal::package {

inline constexpr std::string_view MAGIC = "MOXALPROJ";
inline constexpr std::uint8_t VERSION = 1;
inline constexpr std::size_t HEADER_SIZE = 19;
inline constexpr std::uint8_t FLAG_SCRAMBLED = 0x01;
// Writer and reader share this one byte; it only keeps casual viewers from
// recognising the zlib stream, it protects nothing.
inline constexpr std::uint8_t OBFUSCATION_KEY = 0xA7;

// Every failure of the format itself. `cause()` carries the lower layer's
// message when there is one (for example zlib's), else it is empty.
class MoxalProjPackageError : public Error {
  public:
    explicit MoxalProjPackageError(const std::string& message, std::string cause = {})
        : Error(message), cause_(std::move(cause)) {}
    const std::string& cause() const { return cause_; }

  private:
    std::string cause_;
};

// Writes `project_dir` as a package to `output_file`, creating missing parent
// folders. The file is written beside the target and renamed over it, so an
// existing package survives a failed or interrupted write. Throws
// MoxalProjPackageError, or FileError for file-system failures.
void write_moxalproj_package(const std::filesystem::path& project_dir,
                             const std::filesystem::path& output_file);

// True for an existing regular file of at least HEADER_SIZE bytes that starts
// with the magic and version 1. Never throws.
bool is_moxalproj_package(const std::filesystem::path& path) noexcept;

// Extracts the package into `output_dir` (created with its parents). Every
// member name is checked before anything is written. Throws
// MoxalProjPackageError (FileError when a file cannot be written).
void unpack_moxalproj_package(const std::filesystem::path& package_file,
                              const std::filesystem::path& output_dir);

// The packaged top-level project.json as a JSON object; an empty object when
// the member is missing, unreadable, malformed or empty. Errors of the payload
// itself throw MoxalProjPackageError.
Json read_packaged_project_json(const std::filesystem::path& package_file);

}  // namespace moxal::package
