// Where the tests find their data, the source tree and the built CLI.
#pragma once

#include <filesystem>

namespace moxal::test {

inline std::filesystem::path test_data_dir() {
    return MOXAL_TEST_DATA_DIR;
}
inline std::filesystem::path source_dir() {
    return MOXAL_SOURCE_DIR;
}
inline std::filesystem::path build_dir() {
    return MOXAL_BUILD_DIR;
}
inline std::filesystem::path cli_path() {
    return MOXAL_CLI_PATH;
}

}  // namespace moxal::test
