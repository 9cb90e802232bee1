// Shared helpers of the Publii tests: temporary themes made from the real
// skeleton or from a small one written by the test.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "support/test_paths.h"

namespace moxal::test {

inline std::filesystem::path publii_templates() {
    return source_dir() / "data/templates/publii";
}

inline std::string read(const std::filesystem::path& path) {
    return fs_utils::read_utf8_file(path);
}

inline void write(const std::filesystem::path& path, const std::string& text) {
    fs_utils::write_text_file(path, text);
}

// Writes the files (relative path, text) under `root`.
inline void write_files(const std::filesystem::path& root,
                        const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [relative, text] : files) {
        write(root / relative, text);
    }
}

// Every file below `root`, relative, "/"-separated, sorted.
inline std::vector<std::string> tree(const std::filesystem::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path().lexically_relative(root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The error text of `action`, or "" when it succeeds.
template <typename Action>
std::string error_of(Action&& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

}  // namespace moxal::test
