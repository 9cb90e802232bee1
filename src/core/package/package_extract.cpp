/*
 * Writes the members of a zip archive into a folder in two phases. The first runs on one thread:
 * it checks all names and the declared total, then creates the folders and settles one member per
 * target. The second writes the files on several threads, which draw job numbers from a shared
 * atomic counter. Checks come before the first folder is created, so an archive refused by them
 * leaves nothing behind in the output folder.
 */
#include "core/package/package_extract.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "core/package/moxalproj_package.h"
#include "core/package/package_codec.h"
#include "core/package/parallel.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"

namespace moxal::package {

namespace fs = std::filesystem;

namespace {

bool is_separator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// Empty parts are kept: a//b gives a, an empty part and b. The loop runs one step past the end to
// close the last part.
std::vector<std::string_view> components(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || is_separator(name[i])) {
            parts.push_back(name.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool has_drive_prefix(std::string_view part) {
#ifdef _WIN32
    return part.size() >= 2 && part[1] == ':';
#else
    (void)part;
    return false;
#endif
}

struct Job {
    std::size_t index;
    fs::path target;
};

// File members to write, one per target (a later member with the same
// target replaces an earlier one, as writing them in order would). Folder
// members and every file's parent folder are created here.
std::vector<Job> plan_jobs(const ZipReader& reader, const fs::path& output_dir) {
    // Keyed by target, not by name: a/b.txt and a/./b.txt share one target, and the later index
    // wins. Each target thus appears in one job, whichever thread takes it.
    std::map<fs::path, std::size_t> last_member;
    for (std::size_t i = 0; i < reader.size(); ++i) {
        std::string name = reader.name(i);
        fs::path relative = member_target(name);
        if (relative.empty()) {
            continue;
        }
        fs::path target = output_dir / relative;
        std::error_code ec;
        // name is not empty here, since an empty name gives an empty relative path and was skipped
        // above.
        bool is_dir = is_separator(name.back());
        fs::create_directories(is_dir ? target : target.parent_path(), ec);
        if (ec) {
            throw FileError("Cannot create folder " + target.string() + ": " + ec.message());
        }
        if (!is_dir) {
            last_member[target] = i;
        }
    }
    std::vector<Job> jobs;
    jobs.reserve(last_member.size());
    for (const auto& [target, index] : last_member) {
        jobs.push_back({index, target});
    }
    return jobs;
}

}  // namespace

bool is_unsafe_member_name(std::string_view name) {
    if (!name.empty() && is_separator(name.front())) {
        return true;
    }
    for (std::string_view part : components(name)) {
        // Compares whole components, so ../x is refused but a..b is an ordinary name.
        if (part == "..") {
            return true;
        }
    }
    return false;
}

fs::path member_target(std::string_view name) {
    fs::path target;
    bool first = true;
    for (std::string_view part : components(name)) {
        if (first && has_drive_prefix(part)) {
            // On Windows C:dir becomes dir; joining a path that has a drive would otherwise
            // replace the output folder.
            part.remove_prefix(2);
        }
        first = false;
        if (!part.empty() && part != "." && part != "..") {
            // Going through u8string makes the path read the bytes as UTF-8 instead of the
            // platform's narrow encoding.
            target /= fs::path(std::u8string(part.begin(), part.end()));
        }
    }
    return target;
}

void extract_archive(const ZipReader& reader, std::string_view archive, const fs::path& output_dir,
                     std::uint64_t limit) {
    // A separate pass over all names, so a bad last member is found before the first is written.
    for (std::size_t i = 0; i < reader.size(); ++i) {
        if (is_unsafe_member_name(reader.name(i))) {
            throw MoxalProjPackageError("Unsafe path detected in package.");
        }
    }
    if (reader.total_declared_size() > limit) {
        throw MoxalProjPackageError(kTooLargeToUnpack);
    }
    std::vector<Job> jobs = plan_jobs(reader, output_dir);
    unsigned threads = worker_count(jobs.size());
    // Each fetch gives a different index, so no job is taken twice, and a worker stuck on a large
    // file does not hold up the rest.
    std::atomic<std::size_t> next{0};
    // libzip handles are not shared between threads: each worker but the
    // first opens its own reader over the same bytes.
    run_parallel(threads, [&](std::size_t worker) {
        std::optional<ZipReader> own;
        // Worker 0 uses the caller's reader, which nothing else reads during the loop.
        const ZipReader* local = &reader;
        if (worker > 0) {
            local = &own.emplace(archive);
        }
        for (std::size_t j = next++; j < jobs.size(); j = next++) {
            fs_utils::write_file_bytes(jobs[j].target, local->read(jobs[j].index));
        }
    });
}

}  // namespace moxal::package
