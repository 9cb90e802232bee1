#include "core/theme_output.h"

#include <algorithm>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#ifdef __linux__
#include <fcntl.h>
#include <stdio.h>
#endif
#if defined(__unix__) || defined(__APPLE__)
#define MOXAL_BUILD_LOCKS 1
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/path_within.h"

namespace moxal {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarkerText =
    "This theme folder was written by Moxal. The next conversion of the project\n"
    "replaces the whole folder; keep your own files elsewhere.\n";

constexpr std::string_view kBuildMarkerText =
    "Moxal builds a theme in this folder. A conversion that finds it while no\n"
    "conversion builds here any more removes it.\n";

// The hidden name of a theme under construction: "." + the theme folder's
// name + ".moxal-build-" + eight random letters or digits. Telling, when a
// killed conversion leaves it behind.
constexpr std::string_view kBuildTag = ".moxal-build-";
constexpr size_t kBuildSuffixLength = 8;
constexpr char kSuffixDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

bool is_build_folder_name(const std::string& name) {
    size_t tag = name.rfind(kBuildTag);
    if (name.empty() || name[0] != '.' || tag == std::string::npos || tag < 2 ||
        name.size() != tag + kBuildTag.size() + kBuildSuffixLength) {
        return false;
    }
    return std::all_of(name.end() - kBuildSuffixLength, name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// Creates a new hidden folder beside `theme_dir` under a name nothing uses.
fs::path create_build_folder(const fs::path& theme_dir) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "." + theme_dir.filename().string() + std::string(kBuildTag);
        for (size_t i = 0; i < kBuildSuffixLength; ++i) {
            name += kSuffixDigits[rng() % 36];
        }
        fs::path candidate = theme_dir.parent_path() / name;
        std::error_code ec;
        if (fs::create_directory(candidate, ec)) {
            return candidate;
        }
        if (ec && ec != std::errc::file_exists) {
            throw FileError("Cannot create folder " + candidate.string() + ": " + ec.message());
        }
    }
    throw FileError("Cannot create a folder beside " + theme_dir.string());
}

#ifdef MOXAL_BUILD_LOCKS
[[noreturn]] void fail_marker(const fs::path& path, int error) {
    throw FileError("Cannot write file: " + path.string() + ": " + std::strerror(error));
}
#endif

// Writes the marker into a new build folder and locks it for as long as the
// build runs (the system drops the lock when the process ends, however it
// ends). It is written and locked under another name first, so no other
// conversion ever finds the marker of a running build unlocked. Answers the
// descriptor that holds the lock (-1 where there are no such locks).
int write_locked_marker(const fs::path& build_root) {
    const fs::path marker = build_root / kThemeMarkerName;
#ifdef MOXAL_BUILD_LOCKS
    const fs::path draft = build_root / (std::string(kThemeMarkerName) + ".new");
    int fd = ::open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        fail_marker(draft, errno);
    }
    if (::flock(fd, LOCK_EX) != 0 ||
        ::write(fd, kBuildMarkerText.data(), kBuildMarkerText.size()) !=
            static_cast<ssize_t>(kBuildMarkerText.size()) ||
        ::rename(draft.c_str(), marker.c_str()) != 0) {
        int error = errno != 0 ? errno : EIO;
        ::close(fd);
        fail_marker(marker, error);
    }
    return fd;
#else
    fs_utils::write_file_bytes(marker, kBuildMarkerText);
    return -1;
#endif
}

// Removes the hidden build folders in `output_dir` that a conversion left
// when it was killed: Moxal's hidden name, a folder (not a link), the marker
// inside and nobody holding its lock. Anything else stays, and so does what
// cannot be removed.
void remove_abandoned_builds(const fs::path& output_dir) {
#ifdef MOXAL_BUILD_LOCKS
    std::error_code ec;
    std::vector<fs::path> candidates;
    for (auto it = fs::directory_iterator(output_dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (is_build_folder_name(it->path().filename().string()) &&
            fs::is_directory(it->symlink_status(ec))) {
            candidates.push_back(it->path());
        }
    }
    for (const fs::path& dir : candidates) {
        int fd = ::open((dir / kThemeMarkerName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            continue;
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            try {
                fs_utils::remove_tree(dir);
            } catch (const Error&) {
            }
        }
        ::close(fd);
    }
#else
    (void)output_dir;  // without locks a running build cannot be told apart
#endif
}

// The outermost of `dir` and its parents that does not exist yet (empty when
// `dir` exists).
fs::path outermost_missing(const fs::path& dir) {
    fs::path missing;
    std::error_code ec;
    for (fs::path p = dir; !p.empty() && !fs::exists(fs::symlink_status(p, ec));
         p = p.parent_path()) {
        missing = p;
        if (p == p.parent_path()) {
            break;
        }
    }
    return missing;
}

// True when the folder holds no entry, or holds the marker file.
bool moxal_may_replace(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(dir / kThemeMarkerName, ec))) {
        return true;
    }
    fs::directory_iterator it(dir, ec);
    return !ec && it == fs::directory_iterator();
}

// Swaps two existing paths in one step where the system can (Linux); answers
// false when it cannot, leaving both as they were.
bool exchange(const fs::path& a, const fs::path& b) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
#else
    (void)a;
    (void)b;
    return false;
#endif
}

// The previous theme, once out of the way. A folder that cannot be removed
// stays under its hidden name: the new theme is in place all the same.
void remove_previous(const fs::path& previous) {
    try {
        fs_utils::remove_tree(previous);
    } catch (const Error&) {
    }
}

[[noreturn]] void cannot_replace(const fs::path& theme_dir, const std::error_code& ec) {
    throw FileError("Cannot replace the theme folder " + theme_dir.string() + ": " + ec.message());
}

}  // namespace

void check_theme_folder_replaceable(const fs::path& theme_dir, const fs::path& input_dir,
                                    const fs::path& manifest, const fs::path& templates_root) {
    std::error_code ec;
    fs::file_status status = fs::symlink_status(theme_dir, ec);
    if (fs::exists(status) && (!fs::is_directory(status) || !moxal_may_replace(theme_dir))) {
        throw Error("The output folder already holds '" + theme_dir.string() +
                    "', which Moxal did not create.");
    }
    struct Guarded {
        const fs::path& path;
        const char* what;
    };
    for (const Guarded& guarded :
         {Guarded{input_dir, "the input folder"}, Guarded{manifest, "the manifest"},
          Guarded{templates_root, "the engine templates"}}) {
        if (!guarded.path.empty() && fs_utils::is_within(guarded.path, theme_dir)) {
            throw Error("The theme folder " + theme_dir.string() + " would replace " +
                        guarded.what + "; choose another output folder or project name.");
        }
    }
}

ThemeBuild::ThemeBuild(fs::path theme_dir) : theme_dir_(std::move(theme_dir)) {
    const fs::path output_dir = theme_dir_.parent_path();
    remove_abandoned_builds(output_dir.empty() ? fs::path(".") : output_dir);
    created_ = outermost_missing(output_dir);
    if (!created_.empty()) {
        std::error_code ec;
        fs::create_directories(output_dir, ec);
        if (ec) {
            throw FileError("Cannot create folder " + output_dir.string() + ": " + ec.message());
        }
    }
    try {
        build_root_ = create_build_folder(theme_dir_);
        build_dir_ = build_root_ / theme_dir_.filename();
        lock_fd_ = write_locked_marker(build_root_);
    } catch (...) {
        remove_previous(build_root_);
        remove_created_folders();
        throw;
    }
}

ThemeBuild::~ThemeBuild() {
    // After a commit it holds the marker and nothing else, or the previous
    // theme.
    remove_previous(build_root_);
#ifdef MOXAL_BUILD_LOCKS
    if (lock_fd_ >= 0) {
        ::close(lock_fd_);
    }
#endif
    if (!committed_) {
        remove_created_folders();
    }
}

// A build that committed nothing leaves no output folder it had to create.
void ThemeBuild::remove_created_folders() {
    if (created_.empty()) {
        return;
    }
    std::error_code ec;
    for (fs::path p = theme_dir_.parent_path(); !p.empty(); p = p.parent_path()) {
        if (!fs::remove(p, ec) || ec || p == created_) {
            break;  // not empty (something else is in it), or the last one made here
        }
    }
}

void ThemeBuild::commit(const fs::path& input_dir, const fs::path& manifest,
                        const fs::path& templates_root) {
    std::error_code ec;
    fs::create_directories(build_dir_, ec);
    if (ec) {
        throw FileError("Cannot create folder " + build_dir_.string() + ": " + ec.message());
    }
    fs_utils::write_file_bytes(build_dir_ / kThemeMarkerName, kMarkerText);
    // The user may have put something there while the theme was built.
    check_theme_folder_replaceable(theme_dir_, input_dir, manifest, templates_root);

    if (!fs::exists(fs::symlink_status(theme_dir_, ec))) {
        fs::rename(build_dir_, theme_dir_, ec);
        if (ec) {
            cannot_replace(theme_dir_, ec);
        }
        committed_ = true;
        return;
    }
    if (exchange(build_dir_, theme_dir_)) {
        committed_ = true;
        return;  // build_dir_ now holds the previous theme
    }
    fs::path previous = build_root_ / "previous";
    fs::rename(theme_dir_, previous, ec);
    if (ec) {
        cannot_replace(theme_dir_, ec);
    }
    fs::rename(build_dir_, theme_dir_, ec);
    if (ec) {
        std::error_code ignored;
        fs::rename(previous, theme_dir_, ignored);
        cannot_replace(theme_dir_, ec);
    }
    committed_ = true;
}

}  // namespace moxal
