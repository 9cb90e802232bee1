/*
 * Turns a project folder into a package and back by chaining the zip, zlib, exclusive-or and
 * header layers. Writing applies them in that order; decoded_archive undoes the outer layers for
 * both unpacking and reading project.json. The whole archive is held in memory at each stage, so
 * buffers are released as soon as the next one exists. The expansion limit is computed once from
 * the package size and travels with the decoded archive to the later checks.
 */
#include "core/package/moxalproj_package.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include "core/package/atomic_file.h"
#include "core/package/package_codec.h"
#include "core/package/package_extract.h"
#include "core/package/package_members.h"
#include "core/package/package_zip.h"
#include "core/package/parallel.h"
#include "core/util/fs_utils.h"

namespace moxal::package {

namespace fs = std::filesystem;

namespace {

// A time that cannot be read falls back to the current time, so it does not stop the packaging.
std::time_t file_mtime(const fs::path& path) {
    std::error_code ec;
    auto time = fs::last_write_time(path, ec);
    if (ec) {
        return std::time(nullptr);
    }
    return std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(time));
}

// Reads and deflates every member; members are independent, so this runs on
// several threads.
std::vector<ZipMember> compress_members(const std::vector<SourceFile>& files,
                                        const fs::path& project_dir) {
    // Sized up front so that each task fills only its own slot; no lock is needed and the members
    // keep the order of the files.
    std::vector<ZipMember> members(files.size());
    run_parallel(files.size(), [&](std::size_t i) {
        const SourceFile& file = files[i];
        // Names are relative to the project folder, so only the top-level file matches;
        // sub/project.json is stored byte for byte.
        if (file.name == "project.json") {
            Json record = _normalized_project_json(file.path, project_dir);
            members[i] = make_member(file.name, json_to_file_text(record), std::time(nullptr));
        } else {
            members[i] =
                make_member(file.name, fs_utils::read_file_bytes(file.path), file_mtime(file.path));
        }
    });
    return members;
}

// The archive inside a package, and how much it may unpack to.
struct DecodedArchive {
    std::string bytes;
    std::uint64_t limit = 0;
};

DecodedArchive decoded_archive(const fs::path& package_file) {
    std::string bytes = fs_utils::read_file_bytes(package_file);
    std::uint64_t limit = expansion_limit(bytes.size());
    RawPayload raw = split_package_bytes(bytes);
    // raw.bytes is a view into bytes, so it must be copied before bytes is cleared.
    std::string stream(raw.bytes);
    bytes.clear();
    bytes.shrink_to_fit();
    if ((raw.flags & FLAG_SCRAMBLED) != 0) {
        scramble_in_place(stream);
    }
    return {zlib_decompress(stream, limit), limit};
}

}  // namespace

void write_moxalproj_package(const fs::path& project_dir, const fs::path& output_file) {
    std::error_code ec;
    if (!fs::is_directory(project_dir, ec)) {
        throw MoxalProjPackageError("Project directory not found: " + project_dir.string());
    }
    std::string archive;
    {
        // The inner scope frees the members before the archive is compressed.
        std::vector<ZipMember> members =
            compress_members(list_project_files(project_dir), project_dir);
        archive = build_zip_archive(members);
    }
    std::string payload = zlib_compress_level9(archive);
    archive.clear();
    archive.shrink_to_fit();
    scramble_in_place(payload);
    // The exclusive-or keeps the length, so payload.size() is also the compressed size that the
    // reader compares with the header.
    replace_file_atomically(output_file, pack_header(payload.size()), payload);
}

bool is_moxalproj_package(const fs::path& path) noexcept {
    try {
        std::error_code ec;
        // file_size returns the largest possible value on failure, which passes the size test, so
        // ec has to be checked after it.
        if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) < HEADER_SIZE || ec) {
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        char header[HEADER_SIZE];
        if (!in.read(header, HEADER_SIZE)) {
            return false;
        }
        // Flags and payload length are not looked at, so a file that passes here can still be
        // refused by split_package_bytes.
        return std::string_view(header, MAGIC.size()) == MAGIC &&
               static_cast<unsigned char>(header[MAGIC.size()]) == VERSION;
    } catch (...) {
        return false;
    }
}

void unpack_moxalproj_package(const fs::path& package_file, const fs::path& output_dir) {
    DecodedArchive archive = decoded_archive(package_file);
    ZipReader reader(archive.bytes);
    if (reader.total_declared_size() > archive.limit) {
        throw MoxalProjPackageError(kTooLargeToUnpack);  // before the folder is made
    }
    std::error_code ec;
    fs::create_directories(output_dir, ec);
    if (ec) {
        throw FileError("Cannot create folder " + output_dir.string() + ": " + ec.message());
    }
    extract_archive(reader, archive.bytes, output_dir, archive.limit);
}

Json read_packaged_project_json(const fs::path& package_file) {
    DecodedArchive archive = decoded_archive(package_file);
    ZipReader reader(archive.bytes);
    auto index = reader.find("project.json");
    // Checked outside the try block below, which would turn this error into an empty object.
    if (index && reader.info(*index).size > archive.limit) {
        throw MoxalProjPackageError(kTooLargeToUnpack);
    }
    if (!index) {
        return Json::object();
    }
    try {
        Json data = parse_json(reader.read(*index));
        // Valid JSON that is not an object, such as a list, also gives an empty object.
        return data.is_object() ? data : Json::object();
    } catch (const Error&) {
        return Json::object();
    }
}

}  // namespace moxal::package
