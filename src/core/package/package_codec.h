// The outer layers of a package: header, scramble and zlib stream.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace moxal::package {

// The 19 header bytes for a payload of `payload_length` bytes (version 1,
// flags 1).
std::string pack_header(std::uint64_t payload_length);

// Checks the header and the stored length of a whole package file and
// returns its payload, still scrambled. Throws MoxalProjPackageError.
struct RawPayload {
    std::string_view bytes;
    std::uint8_t flags = 0;
};
RawPayload split_package_bytes(std::string_view file_bytes);

// Combines every byte with OBFUSCATION_KEY; applying it twice restores the
// original.
void scramble_in_place(std::string& bytes);

// One zlib stream (RFC 1950) at level 9. Large inputs are cut into pieces that
// are deflated on several threads, each primed with the 32 KiB before it and
// ended on a byte boundary, so the joined pieces form one ordinary stream.
std::string zlib_compress_level9(std::string_view data);

// How many bytes a package of `package_size` bytes may unpack to, for its
// archive and for all of its members together: 100 times its size, at least
// 16 MiB (small packages of very regular text), at most 2 GiB.
std::uint64_t expansion_limit(std::uint64_t package_size);

// Inflates one zlib stream, piece by piece, never to more than `limit` bytes
// (a stream that would expand further is refused with
// MoxalProjPackageError("Package contents are too large to unpack.")); throws
// MoxalProjPackageError("Could not decompress package payload.") with zlib's
// message as the cause.
std::string zlib_decompress(std::string_view stream, std::uint64_t limit = std::uint64_t{2} << 30);

// The message for contents beyond the expansion limit.
inline constexpr const char* kTooLargeToUnpack = "Package contents are too large to unpack.";

}  // namespace moxal::package
