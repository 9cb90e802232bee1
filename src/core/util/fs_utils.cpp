#include "core/util/fs_utils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include "core/util/error.h"
#include "core/util/text.h"
#include "core/util/written_files.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace moxal::fs_utils {

namespace {

std::string describe(const fs::path& path) {
    return path.string();
}

std::string random_suffix() {
    // One generator per thread: conversions and checks run on worker threads.
    thread_local std::mt19937_64 rng{std::random_device{}()};
    static constexpr const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string s;
    for (int i = 0; i < 10; ++i) {
        s += digits[rng() % 36];
    }
    return s;
}

void ensure_parent(const fs::path& path) {
    fs::path parent = path.parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            throw FileError("Cannot create folder " + describe(parent) + ": " + ec.message());
        }
    }
}

[[noreturn]] void fail_write(const fs::path& path, int error) {
    throw FileError("Cannot write file: " + describe(path) + ": " +
                    std::strerror(error != 0 ? error : EIO));
}

}  // namespace

#ifdef _WIN32

std::string read_file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    if (!in || fs::is_directory(path, ec)) {
        throw FileError("Cannot read file: " + describe(path));
    }
    std::string bytes;
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        in.seekg(0);
        in.read(bytes.data(), size);
    }
    if (!in && !in.eof()) {
        throw FileError("Cannot read file: " + describe(path));
    }
    return bytes;
}

#else

namespace {

// Closes the descriptor when the read or write is done, however it ends.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

}  // namespace

// One open, one fstat and reads straight into the result: a conversion reads
// every page and writes every template, so the calls per file count.
std::string read_file_bytes(const fs::path& path) {
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        throw FileError("Cannot read file: " + describe(path));
    }
    std::string bytes;
    // A plain file that gave as many bytes as fstat said is read whole: no
    // further read to find its end. The byte more is room to see that it grew.
    const bool plain = S_ISREG(st.st_mode);
    bytes.resize(plain ? static_cast<size_t>(st.st_size) + 1 : 65536);
    size_t got = 0;
    for (;;) {
        if (plain && got == static_cast<size_t>(st.st_size) && got > 0) {
            break;
        }
        if (got == bytes.size()) {
            bytes.resize(bytes.size() * 2);  // grew while being read, or not a plain file
        }
        ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw FileError("Cannot read file: " + describe(path));
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

#endif

std::string read_utf8_file(const fs::path& path) {
    std::string bytes = read_file_bytes(path);
    if (!text::is_valid_utf8(bytes)) {
        throw Utf8Error("File is not valid UTF-8: " + describe(path));
    }
    return bytes;
}

#ifdef _WIN32

namespace {

void write_bytes(const fs::path& path, std::string_view bytes) {
    ensure_parent(path);
    // C streams keep the system's reason in errno, which the message passes on.
    errno = 0;
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    if (file == nullptr) {
        fail_write(path, errno);
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int error = errno;
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        fail_write(path, error);
    }
}

}  // namespace

#else

namespace {

void write_bytes(const fs::path& path, std::string_view bytes) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    // The folder is made only when the file cannot be opened without it: most
    // files of a theme go to folders that already exist.
    FileDescriptor file{::open(path.c_str(), kFlags, 0666)};
    if (file.fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        ensure_parent(path);
        file.fd = ::open(path.c_str(), kFlags, 0666);
    }
    if (file.fd < 0) {
        fail_write(path, errno);
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(file.fd, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            fail_write(path, n < 0 ? errno : EIO);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0) {
        fail_write(path, errno);
    }
}

}  // namespace

#endif

void write_file_bytes(const fs::path& path, std::string_view bytes) {
    write_bytes(path, bytes);
    WrittenFiles::note_written(path, bytes);
}

std::string_view native_line_end() {
#ifdef _WIN32
    return "\r\n";
#else
    return "\n";
#endif
}

void write_text_file(const fs::path& path, std::string_view content, LineEnds ends) {
    if (ends == LineEnds::Native && native_line_end() != "\n") {
        write_file_bytes(path, text::replace_all(content, "\n", native_line_end()));
    } else {
        write_file_bytes(path, content);
    }
}

void replace_own_file(const fs::path& path, std::string_view text, LineEnds ends) {
    std::error_code ec;
    fs::remove(path, ec);  // a failure shows when writing
    write_text_file(path, text, ends);
}

void write_file_atomic(const fs::path& path, std::string_view bytes) {
    ensure_parent(path);
    fs::path temp = path;
    temp += ".tmp-" + random_suffix();
    try {
        write_bytes(temp, bytes);
        std::error_code ec;
        fs::rename(temp, path, ec);
        if (ec) {
            throw FileError("Cannot replace file " + describe(path) + ": " + ec.message());
        }
        WrittenFiles::note_written(path, bytes);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
}

#ifdef _WIN32

void copy_file_with_times(const fs::path& src, const fs::path& dst) {
    std::error_code ec;
    ensure_parent(dst);
    // A read-only file left by an earlier copy must not block the overwrite.
    if (fs::exists(fs::symlink_status(dst, ec))) {
        fs::remove(dst, ec);
    }
    fs::copy_file(src, dst, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        throw FileError("Cannot copy " + describe(src) + " to " + describe(dst) + ": " +
                        ec.message());
    }
    WrittenFiles::note_copied(dst);
    auto perms = fs::status(src, ec).permissions();
    if (!ec) {
        fs::permissions(dst, perms, fs::perm_options::replace, ec);
    }
    auto mtime = fs::last_write_time(src, ec);
    if (!ec) {
        fs::last_write_time(dst, mtime, ec);
    }
}

#else

namespace {

// Copies the `size` bytes of `from` into `to`, in the kernel where it can; a
// file that shrank meanwhile ends the copy early.
bool copy_contents(int from, int to, off_t size) {
    off_t copied = 0;
    while (copied < size) {
        const ssize_t n = ::sendfile(to, from, nullptr, static_cast<std::size_t>(size - copied));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EINVAL || errno == ENOSYS)) {
            break;  // not for these files: by hand below
        }
        if (n <= 0) {
            return n == 0;
        }
        copied += n;
    }
    if (copied >= size) {
        return true;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n == 0;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) {
                continue;
            }
            if (w <= 0) {
                return false;
            }
            done += w;
        }
    }
}

}  // namespace

// Works on open descriptors: half the calls of path-based copying, which a
// template of many images and stylesheets feels.
void copy_file_with_times(const fs::path& src, const fs::path& dst) {
    auto fail = [&](int error) {
        throw FileError("Cannot copy " + describe(src) + " to " + describe(dst) + ": " +
                        std::strerror(error != 0 ? error : EIO));
    };
    FileDescriptor from{::open(src.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st {};
    if (from.fd < 0 || ::fstat(from.fd, &st) != 0) {
        fail(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    }
    // Always a new file: whatever stands at `dst` (a read-only file left by an
    // earlier copy, a link, a second name of another file) is unlinked rather
    // than written through.
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    FileDescriptor to{::open(dst.c_str(), kFlags, 0600)};
    if (to.fd < 0 && errno == ENOENT) {
        ensure_parent(dst);
        to.fd = ::open(dst.c_str(), kFlags, 0600);
    }
    if (to.fd < 0 && errno == EEXIST) {
        std::error_code ec;
        fs::remove(dst, ec);
        to.fd = ::open(dst.c_str(), kFlags, 0600);
    }
    if (to.fd < 0 || !copy_contents(from.fd, to.fd, st.st_size)) {
        fail(errno);
    }
    // The permission bits and modification time of the source, as a copy that
    // keeps them; failing to set them does not fail the copy.
    (void)::fchmod(to.fd, st.st_mode & 07777);
    const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    (void)::futimens(to.fd, times);
    const int fd = to.fd;
    to.fd = -1;
    if (::close(fd) != 0) {
        fail(errno);
    }
    WrittenFiles::note_copied(dst);
}

#endif

void copy_tree(const fs::path& src, const fs::path& dst) {
    std::error_code ec;
    if (!fs::is_directory(src, ec)) {
        throw FileError("Not a folder: " + describe(src));
    }
    fs::create_directories(dst, ec);
    if (ec) {
        throw FileError("Cannot create folder " + describe(dst) + ": " + ec.message());
    }
    auto options = fs::directory_options::follow_directory_symlink;
    for (auto it = fs::recursive_directory_iterator(src, options, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        fs::path target = dst / it->path().lexically_relative(src);
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
        } else if (it->is_regular_file(ec)) {
            copy_file_with_times(it->path(), target);
        }
        // Dangling links and special files are skipped.
        ec.clear();
    }
    if (ec) {
        throw FileError("Cannot copy folder " + describe(src) + ": " + ec.message());
    }
    // Folder times last: copying into a folder changes its time.
    for (auto it = fs::recursive_directory_iterator(src, options, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec)) {
            fs::path target = dst / it->path().lexically_relative(src);
            fs::last_write_time(target, fs::last_write_time(it->path(), ec), ec);
            fs::permissions(target, fs::status(it->path(), ec).permissions(),
                            fs::perm_options::replace, ec);
        }
        ec.clear();
    }
    fs::last_write_time(dst, fs::last_write_time(src, ec), ec);
}

namespace {

void make_writable(const fs::path& path) {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow,
                    ec);
    fs::path parent = path.parent_path();
    if (!parent.empty()) {
        fs::permissions(parent, fs::perms::owner_all, fs::perm_options::add, ec);
    }
}

// `type` tells a folder (not a link to one) from anything else, as the
// listing of its parent gave it (none: not known yet). A theme holds thousands
// of files, and asking again for each one's type cost as much as deleting it.
void remove_entry(const fs::path& path, fs::file_type type) {
    std::error_code ec;
    if (type == fs::file_type::none) {
        type = fs::symlink_status(path, ec).type();
    }
    if (ec || type == fs::file_type::not_found) {
        return;
    }
    if (type == fs::file_type::directory) {
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        std::vector<std::pair<fs::path, fs::file_type>> entries;
        for (auto it = fs::directory_iterator(path, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            // Both answer from the listing where the file system gives types.
            std::error_code type_ec;
            const bool folder = !it->is_symlink(type_ec) && it->is_directory(type_ec);
            entries.emplace_back(it->path(),
                                 folder ? fs::file_type::directory : fs::file_type::regular);
        }
        for (const auto& [entry, entry_type] : entries) {
            remove_entry(entry, entry_type);
        }
    }
    if (!fs::remove(path, ec) || ec) {
        make_writable(path);
        ec.clear();
        fs::remove(path, ec);
        if (ec) {
            throw FileError("Cannot delete " + describe(path) + ": " + ec.message());
        }
    }
}

}  // namespace

void remove_tree(const fs::path& path) {
    remove_entry(path, fs::file_type::none);
}

fs::path contained_path(const fs::path& root, std::string_view relative) {
    fs::path rel = fs::path(text::replace_all(relative, "\\", "/")).lexically_normal();
    bool escapes = rel.empty() || rel == "." || rel.has_root_path();
    for (const fs::path& part : rel) {
        escapes = escapes || part == "..";
    }
    if (escapes) {
        throw FileError("Refusing to write outside " + describe(root) + ": " +
                        std::string(relative));
    }
    return root / rel;
}

fs::path make_temp_dir(const fs::path& parent, std::string_view prefix) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = parent / (std::string(prefix) + random_suffix());
        std::error_code ec;
        if (fs::create_directories(candidate, ec)) {
            return candidate;
        }
    }
    throw FileError("Cannot create a temporary folder under " + describe(parent));
}

TempDir::TempDir(std::string_view prefix)
    : path_(make_temp_dir(fs::temp_directory_path(), prefix)) {}

TempDir::~TempDir() {
    if (!released_) {
        try {
            remove_tree(path_);
        } catch (const Error&) {
        }
    }
}

}  // namespace moxal::fs_utils
