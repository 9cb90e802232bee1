// Compares the output for ordinary pages (data/pages/*.html) with what
// BeautifulSoup's html.parser makes of them (bs4_reference.py), an
// independent reading of the same rules. Skipped when python3-bs4 is absent.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/html/node.h"

namespace moxal::html {
namespace {

namespace fs = std::filesystem;

const fs::path kHere = fs::path(MOXAL_SOURCE_DIR) / "tests/core/html";

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// bs4's output for `page`, or nothing when no interpreter here has bs4.
std::optional<std::string> bs4_output(const fs::path& page) {
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const std::string command = std::string(python) + " '" +
                                    (kHere / "bs4_reference.py").string() + "' '" + page.string() +
                                    "' 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            continue;
        }
        std::string out;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) {
            out.append(buf, n);
        }
        const int status = pclose(pipe);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            return out;
        }
    }
    return std::nullopt;
}

TEST(Bs4Reference, OrdinaryPagesWrittenAlike) {
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(kHere / "data/pages")) {
        const std::optional<std::string> expected = bs4_output(entry.path());
        if (!expected) {
            GTEST_SKIP() << "python3 with bs4 (python3-bs4) not available";
        }
        EXPECT_EQ(reserialize(read_file(entry.path())), *expected) << entry.path();
        ++compared;
    }
    EXPECT_GE(compared, 2);
}

}  // namespace
}  // namespace moxal::html
