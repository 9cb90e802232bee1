/*
 * Finds the data folder by trying candidates in order, and an engine's templates folder within
 * them. The candidates are rebuilt on each call from the environment, the program's own location
 * and a path fixed at compile time. Nothing is cached or created, and a returned folder may not
 * exist.
 */
#include "core/templates_root.h"

#include <cstdlib>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#elif defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

#ifndef MOXAL_SOURCE_DATA_DIR
#define MOXAL_SOURCE_DATA_DIR ""
#endif

namespace moxal {

namespace fs = std::filesystem;

fs::path executable_path() {
    std::error_code ec;
#ifdef _WIN32
    std::wstring buffer(32768, L'\0');
    DWORD size = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // Cuts the buffer to the reported length; a failed call reports 0, which gives an empty path.
    buffer.resize(size);
    return fs::path(buffer);
#elif defined(__APPLE__)
    uint32_t size = 0;
    // The call with a null buffer only fetches the needed size.
    _NSGetExecutablePath(nullptr, &size);
    std::string buffer(size, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0) {
        return {};
    }
    return fs::weakly_canonical(fs::path(buffer.c_str()), ec);
#else
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
#endif
}

namespace {

// The data folders in the order they are tried; the override alone when set.
std::vector<fs::path> candidate_data_dirs() {
    const char* env = std::getenv("MOXAL_DATA_DIR");
    // A variable that is set but empty counts as unset.
    if (env != nullptr && *env != '\0') {
        return {fs::path(env)};
    }
    std::vector<fs::path> dirs;
    fs::path exe = executable_path();
    if (!exe.empty()) {
        // /opt/app/bin/moxal gives /opt/app/share/moxal.
        dirs.push_back((exe.parent_path() / ".." / "share" / "moxal").lexically_normal());
    }
    dirs.emplace_back(MOXAL_SOURCE_DATA_DIR);
    return dirs;
}

bool is_dir(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

fs::path data_dir() {
    std::vector<fs::path> dirs = candidate_data_dirs();
    for (const fs::path& dir : dirs) {
        if (is_dir(dir / "templates")) {
            return dir;
        }
    }
    // The list is never empty; with the override set, its last entry is the override.
    return dirs.back();
}

fs::path engine_templates_root(std::string_view engine_key) {
    // Searches by engine, since the first folder with templates may lack this one.
    for (const fs::path& dir : candidate_data_dirs()) {
        fs::path root = dir / "templates" / std::string(engine_key);
        if (is_dir(root / "theme_skeleton")) {
            return root;
        }
    }
    return data_dir() / "templates" / std::string(engine_key);
}

}  // namespace moxal
