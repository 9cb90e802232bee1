// The inner layer of a package: a zip archive held in memory (libzip).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct zip zip_t;

namespace moxal::package {

// One archive member, its data already compressed (raw deflate at the
// default level) so that members can be compressed on several threads and
// libzip only lays them out.
struct ZipMember {
    std::string name;        // "/"-separated, relative
    std::string data;        // raw deflate stream
    std::uint64_t size = 0;  // uncompressed size
    std::uint32_t crc = 0;
    std::time_t mtime = 0;
};

// Deflates `content` at zlib's default level (empty content too, like every
// other member).
ZipMember make_member(std::string name, std::string_view content, std::time_t mtime);

// Lays the members out as a zip archive, in the given order.
std::string build_zip_archive(const std::vector<ZipMember>& members);

// Read access to an archive in memory. The bytes must outlive the reader.
// Separate readers over the same bytes may be used on separate threads.
class ZipReader {
  public:
    // Throws MoxalProjPackageError when the bytes are not a zip archive.
    explicit ZipReader(std::string_view archive);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    struct MemberInfo {
        std::string name;
        std::uint64_t size = 0;
        std::uint64_t compressed_size = 0;
        std::uint16_t method = 0;  // 0 stored, 8 deflated
        std::time_t mtime = 0;
    };

    std::size_t size() const { return count_; }
    std::string name(std::size_t index) const;
    MemberInfo info(std::size_t index) const;
    // The sizes all members declare, added up.
    std::uint64_t total_declared_size() const;
    std::optional<std::size_t> find(std::string_view name) const;
    // The member's content, checked against its CRC and its declared size
    // (never read beyond it). Throws MoxalProjPackageError when it cannot be
    // read.
    std::string read(std::size_t index) const;

  private:
    zip_t* archive_ = nullptr;
    std::size_t count_ = 0;
};

}  // namespace moxal::package
