// Golden-file comparison of a generated folder tree with the expected tree.
//
// With MOXAL_UPDATE_GOLDEN=1 in the environment the expected tree is replaced
// by the actual one instead; read `git diff` before committing the result.
#pragma once

#include <filesystem>
#include <string>

namespace moxal::test {

bool update_golden_requested();

// Compares every file of both trees byte for byte. Returns an empty string
// when they match, otherwise a report naming the missing, extra and differing
// files (with the first differing line of each).
std::string compare_trees(const std::filesystem::path& expected,
                          const std::filesystem::path& actual);

// In update mode rewrites `expected` from `actual` and succeeds; otherwise
// the same as compare_trees. Use as EXPECT_EQ(check_golden_tree(...), "").
std::string check_golden_tree(const std::filesystem::path& expected,
                              const std::filesystem::path& actual);

// The same for one text.
std::string check_golden_text(const std::filesystem::path& expected_file,
                              const std::string& actual);

}  // namespace moxal::test
