#include "core/theme_output.h"

#include <random>
#include <string>
#include <system_error>

#ifdef __linux__
#include <fcntl.h>
#include <stdio.h>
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

// A name beside `theme_dir` that nothing uses yet: hidden, and telling what
// it is when a killed conversion leaves it behind.
fs::path unused_sibling(const fs::path& theme_dir, std::string_view kind) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (;;) {
        std::string name =
            "." + theme_dir.filename().string() + ".moxal-" + std::string(kind) + "-";
        for (int i = 0; i < 8; ++i) {
            name += digits[rng() % 36];
        }
        fs::path candidate = theme_dir.parent_path() / name;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec))) {
            return candidate;
        }
    }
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

ThemeBuild::ThemeBuild(fs::path theme_dir)
    : theme_dir_(std::move(theme_dir)),
      build_root_(unused_sibling(theme_dir_, "build")),
      build_dir_(build_root_ / theme_dir_.filename()) {}

ThemeBuild::~ThemeBuild() {
    // After a commit it holds nothing, or the previous theme.
    remove_previous(build_root_);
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
        return;
    }
    if (exchange(build_dir_, theme_dir_)) {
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
}

}  // namespace moxal
