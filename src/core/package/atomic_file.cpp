/*
 * Replaces a file in steps that depend on their order: resolve symbolic links, create the folder,
 * remove leftovers, write a temporary file, rename it. The temporary path is handed back by
 * reference as soon as it is chosen, so the outer function can remove the file when a later step
 * throws. On POSIX, a lock on the temporary file tells a running write from one that was killed;
 * the Windows branch does no cleanup of leftovers.
 */
#include "core/package/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/util/error.h"

namespace moxal::package {

namespace fs = std::filesystem;

namespace {

// For demo.moxalproj this gives .demo.moxalproj.tmp-, and the cleanup finds leftovers by the same
// prefix.
std::string temp_prefix(const fs::path& target) {
    return "." + target.filename().string() + ".tmp-";
}

fs::path temp_name_beside(const fs::path& target) {
    // Each thread has its own generator, so no lock is needed. The suffix is digits only, which
    // remove_stale_temps relies on to recognise these files.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    return target.parent_path() / (temp_prefix(target) + std::to_string(rng() % 1000000007));
}

// The file a write to `path` must change: the end of a chain of symbolic
// links (a link is replaced by nothing but what it points to).
fs::path final_target(const fs::path& path) {
    fs::path current = path;
    std::error_code ec;
    // The hop count ends a loop of links that point at each other.
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(current, ec)); ++hop) {
        fs::path next = fs::read_symlink(current, ec);
        if (ec) {
            break;
        }
        // A relative link counts from the folder that holds it: /a/link pointing to b/f gives
        // /a/b/f.
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current.lexically_normal();
}

[[noreturn]] void fail(const fs::path& path, int error) {
    throw FileError("Cannot write file: " + path.string() + ": " + std::strerror(error));
}

#ifndef _WIN32
// Removes the temporary files that earlier writes of `target` left behind
// when they were killed. A write holds a lock on its temporary file while it
// runs, so one that is still running keeps its file.
void remove_stale_temps(const fs::path& target) {
    const std::string prefix = temp_prefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path().empty() ? "." : target.parent_path(), ec),
         end;
         !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The min keeps substr from throwing for a name shorter than the prefix.
        std::string_view rest = std::string_view(name).substr(std::min(name.size(), prefix.size()));
        if (!name.starts_with(prefix) || rest.empty() ||
            rest.find_first_not_of("0123456789") != std::string_view::npos) {
            continue;
        }
        int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            continue;
        }
        // LOCK_NB makes this fail at once, instead of waiting, when another writer holds the lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
        ::close(fd);
    }
}

// Opens a new file exclusively, so two writers never share a temporary name.
int create_exclusive(const fs::path& target, fs::path& temp) {
    for (int attempt = 0;; ++attempt) {
        temp = temp_name_beside(target);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name that is already taken is tried again, up to 21 attempts in all; other errors
        // are reported at once.
        if (fd >= 0 || errno != EEXIST || attempt == 20) {
            if (fd < 0) {
                fail(temp, errno);
            }
            ::flock(fd, LOCK_EX);  // held until the file is closed: see remove_stale_temps
            return fd;
        }
    }
}

void write_all(int fd, std::string_view bytes, const fs::path& temp) {
    while (!bytes.empty()) {
        // write may take only part of the data: if 4 of 10 bytes go out, the loop continues with
        // the other 6.
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A result of zero sets no errno, so it is reported as a full disk.
            fail(temp, n < 0 ? errno : ENOSPC);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void write_temp(const fs::path& target, fs::path& temp, std::string_view head,
                std::string_view body) {
    int fd = create_exclusive(target, temp);
    try {
        // A file that is replaced keeps its permission bits.
        struct stat existing;
        // stat fails when there is no target yet, and the new file then keeps the mode it was
        // created with.
        if (::stat(target.c_str(), &existing) == 0 && ::fchmod(fd, existing.st_mode & 07777) != 0) {
            fail(temp, errno);
        }
        write_all(fd, head, temp);
        write_all(fd, body, temp);
        // The data has to reach the disk before the rename, or a crash could leave the target's
        // name on incomplete content.
        if (::fsync(fd) != 0) {
            fail(temp, errno);
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) {
        fail(temp, errno);
    }
}
#else
void remove_stale_temps(const fs::path&) {}

void write_temp(const fs::path& target, fs::path& temp, std::string_view head,
                std::string_view body) {
    temp = temp_name_beside(target);
    // The x in the mode makes the open fail if the name already exists.
    std::FILE* file = _wfopen(temp.c_str(), L"wbx");
    if (file == nullptr) {
        fail(temp, errno);
    }
    bool ok = std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
              std::fwrite(body.data(), 1, body.size(), file) == body.size() &&
              std::fflush(file) == 0;
    // Saved before fclose, which may change errno.
    int error = errno;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        fail(temp, error);
    }
}
#endif

}  // namespace

void replace_file_atomically(const fs::path& path, std::string_view head, std::string_view body) {
    const fs::path target = final_target(path);
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            throw FileError("Cannot create folder " + target.parent_path().string() + ": " +
                            ec.message());
        }
    }
    remove_stale_temps(target);
    fs::path temp;
    try {
        write_temp(target, temp, head, body);
        fs::rename(temp, target, ec);
        if (ec) {
            throw FileError("Cannot replace file " + target.string() + ": " + ec.message());
        }
    } catch (...) {
        if (!temp.empty()) {
            // This form of remove reports through ec instead of throwing, so the caller sees the
            // original exception.
            fs::remove(temp, ec);
        }
        throw;
    }
}

}  // namespace moxal::package
