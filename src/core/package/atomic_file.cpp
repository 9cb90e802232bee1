#include "core/package/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "core/util/error.h"

namespace moxal::package {

namespace fs = std::filesystem;

namespace {

fs::path temp_name_beside(const fs::path& target) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    std::string name(".");
    name += target.filename().string();
    name += ".tmp-";
    name += std::to_string(rng() % 1000000007);
    return target.parent_path() / name;
}

[[noreturn]] void fail(const fs::path& path, int error) {
    throw FileError("Cannot write file: " + path.string() + ": " + std::strerror(error));
}

#ifndef _WIN32
// Opens a new file exclusively, so two writers never share a temporary name.
int create_exclusive(const fs::path& target, fs::path& temp) {
    for (int attempt = 0;; ++attempt) {
        temp = temp_name_beside(target);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST || attempt == 20) {
            if (fd < 0) {
                fail(temp, errno);
            }
            return fd;
        }
    }
}

void write_all(int fd, std::string_view bytes, const fs::path& temp) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            fail(temp, n < 0 ? errno : ENOSPC);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void write_temp(const fs::path& target, fs::path& temp, std::string_view head,
                std::string_view body) {
    int fd = create_exclusive(target, temp);
    try {
        write_all(fd, head, temp);
        write_all(fd, body, temp);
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
void write_temp(const fs::path& target, fs::path& temp, std::string_view head,
                std::string_view body) {
    temp = temp_name_beside(target);
    std::FILE* file = _wfopen(temp.c_str(), L"wbx");
    if (file == nullptr) {
        fail(temp, errno);
    }
    bool ok = std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
              std::fwrite(body.data(), 1, body.size(), file) == body.size() &&
              std::fflush(file) == 0;
    int error = errno;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        fail(temp, error);
    }
}
#endif

}  // namespace

void replace_file_atomically(const fs::path& target, std::string_view head, std::string_view body) {
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            throw FileError("Cannot create folder " + target.parent_path().string() + ": " +
                            ec.message());
        }
    }
    fs::path temp;
    try {
        write_temp(target, temp, head, body);
        fs::rename(temp, target, ec);
        if (ec) {
            throw FileError("Cannot replace file " + target.string() + ": " + ec.message());
        }
    } catch (...) {
        if (!temp.empty()) {
            fs::remove(temp, ec);
        }
        throw;
    }
}

}  // namespace moxal::package
