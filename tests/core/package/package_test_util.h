// Helpers for the package tests: small project folders and hand-made
// package files.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/package/moxalproj_package.h"
#include "core/package/package_codec.h"
#include "core/package/package_zip.h"
#include "core/util/fs_utils.h"

namespace moxal::test {

namespace fs = std::filesystem;

// write_file_bytes also has to create missing parent folders, since tests put files into folders
// that do not exist yet.
inline void put(const fs::path& path, std::string_view content) {
    fs_utils::write_file_bytes(path, content);
}

inline std::string get(const fs::path& path) {
    return fs_utils::read_file_bytes(path);
}

// The archive inside a package file.
inline std::string archive_of(const fs::path& package_file) {
    // Reverses payload_of: unscramble first if the flags say so, then decompress. The payload is
    // copied into its own string because scrambling changes its buffer in place.
    std::string bytes = get(package_file);
    package::RawPayload raw = package::split_package_bytes(bytes);
    std::string stream(raw.bytes);
    // Bit 0 of the flags marks a scrambled payload. The call that scrambles in payload_of also
    // undoes it here.
    if (raw.flags & 1) {
        package::scramble_in_place(stream);
    }
    return package::zlib_decompress(stream);
}

// Names come back in archive order, unsorted, so a test can check the order of members too.
inline std::vector<std::string> member_names(const std::string& archive) {
    package::ZipReader reader(archive);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < reader.size(); ++i) {
        names.push_back(reader.name(i));
    }
    return names;
}

// A package file around a payload, with the header fields chosen freely.
inline std::string package_bytes(std::string_view payload, unsigned char version = 1,
                                 unsigned char flags = 1) {
    // The header is built for the real payload size; only bytes 9 and 10 are then overwritten with
    // the version and the flags.
    std::string bytes = package::pack_header(payload.size());
    bytes[9] = static_cast<char>(version);
    bytes[10] = static_cast<char>(flags);
    return bytes + std::string(payload);
}

// The scrambled zlib payload of a zip holding the given (name, content) pairs.
inline std::string payload_of(const std::vector<std::pair<std::string, std::string>>& files,
                              bool scrambled = true) {
    std::vector<package::ZipMember> members;
    members.reserve(files.size());
    for (const auto& [name, content] : files) {
        members.push_back(package::make_member(name, content, 1600000000));
    }
    // Compression comes before scrambling, the reverse of archive_of. With scrambled set to false,
    // package_bytes needs flags with bit 0 clear, or a reader would unscramble plain zlib data.
    std::string payload = package::zlib_compress_level9(package::build_zip_archive(members));
    if (scrambled) {
        package::scramble_in_place(payload);
    }
    return payload;
}

// Directories get a trailing slash, which tells them from files. Sorting is needed because
// directory iteration has no fixed order and tests compare with literal lists.
inline std::vector<std::string> tree_of(const fs::path& root) {
    std::vector<std::string> entries;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        std::string name = entry.path().lexically_relative(root).generic_string();
        entries.push_back(entry.is_directory() ? name + "/" : name);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace moxal::test
